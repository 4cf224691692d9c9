// CLogLines: collects the log's lines while it lives (a test's log listener).
// Lines keep their type; Texts() gives the texts without their line ends.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"

namespace vemo_test {

class CLogLines : public vemo::ILogListener {
 public:
  CLogLines() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLogLines() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }

  void OnLog(const std::string& text, int type) override {
    if (type < 0) return;  // group markers
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines.emplace_back(line, type);
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& l : lines) texts.push_back(l.first);
    return texts;
  }
  int CountOf(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines) n += l.first == text ? 1 : 0;
    return n;
  }

  std::vector<std::pair<std::string, int>> lines;
};

}  // namespace vemo_test
