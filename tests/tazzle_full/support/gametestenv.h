// The surroundings of a game test: a fresh temporary folder that is both HOME
// and the working folder (the option defaults are read from and written to
// "data/dev/" of the working folder, so no test touches the source tree), a
// recorder of every log line, and a clean end: the options object (which
// writes its settings files) and the camera are deleted before the folder
// goes, so that the next test starts from nothing.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"

namespace tazzle_test {

class CLogRecorder : public vemo::ILogListener {
 public:
  CLogRecorder() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLogRecorder() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }

  void OnLog(const std::string& text, int type) override { lines.emplace_back(text, type); }

  // How many lines are exactly `text` (without the line end).
  int Count(const std::string& text) const {
    int count = 0;
    for (const auto& line : lines)
      if (line.first == text + "\n") ++count;
    return count;
  }
  std::vector<std::string> OfType(int type) const {
    std::vector<std::string> texts;
    for (const auto& line : lines)
      if (line.second == type) texts.push_back(line.first);
    return texts;
  }
  void Clear() { lines.clear(); }

  std::vector<std::pair<std::string, int>> lines;
};

class CGameTestEnvironment {
 public:
  CGameTestEnvironment() {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) m_previous = here;
    if (chdir(m_home.Path().c_str()) != 0) ADD_FAILURE() << "chdir failed";
  }
  ~CGameTestEnvironment() {
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    tazzle::CCamera::SetSingletonPtr(nullptr);
    tazzle::COptionsGame::SetFullscreenProvider(nullptr);
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }
  CGameTestEnvironment(const CGameTestEnvironment&) = delete;
  CGameTestEnvironment& operator=(const CGameTestEnvironment&) = delete;

  const std::string& Path() const { return m_home.Path(); }
  std::string UserFile(const std::string& relative) const {
    return m_home.Path() + "/.Tazzle/" + relative;
  }

 private:
  vemo_test::CTempHome m_home;
  std::string m_previous;
};

}  // namespace tazzle_test
