// The surroundings of a popup test: the game test environment (a temporary
// HOME that is also the working folder, the log recorded), a fake clock
// under the application timer that Step advances by one handler step, widget
// sprites that keep their texts (CTextKeepingSprite, so that a box's texts
// can be read back), and recorder tasks named "Game" and "Audio" that keep
// the console lines routed to them ("Game::ApplyGameOptions()" reaches the
// "Game" recorder as "ApplyGameOptions()"). Everything is put back at the
// end: the desktop with its widgets, the application timer, the clock, the
// loaded locales and the URL opener.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle_test {

// A sprite that keeps its text, place and file name and draws nothing.
class CTextKeepingSprite : public vemo::CSprite {
 public:
  explicit CTextKeepingSprite(std::string file) : file(std::move(file)) {}
  void SetZ(int z) override { m_z = z; }
  int GetZ() const override { return m_z; }
  void SetPosition(int x, int y) override {
    m_rect.x = x;
    m_rect.y = y;
  }
  void Resize(int w, int h) override {
    m_rect.w = w;
    m_rect.h = h;
  }
  vemo::CRect<int> GetRect() const override { return m_rect; }
  void PlayAnimation(const std::string&) override {}
  void SetUseCamera(bool) override {}
  void SetText(const std::string& text) override { m_text = text; }
  std::string GetText() const override { return m_text; }
  std::string file;

 private:
  int m_z = 0;
  vemo::CRect<int> m_rect;
  std::string m_text;
};

// Installed while it lives: every widget gets a text-keeping sprite.
struct CTextSpriteSource : public vemo::ui::IWidgetSpriteSource {
  CTextSpriteSource() { vemo::ui::SetWidgetSpriteSource(this); }
  ~CTextSpriteSource() override { vemo::ui::SetWidgetSpriteSource(nullptr); }
  vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) override {
    return vemo::CSmartPtr<vemo::CSprite>(new CTextKeepingSprite(fileName));
  }
};

// The lines routed to the recorder tasks, by task name.
inline std::map<std::string, std::vector<std::string>>& RoutedLines() {
  static std::map<std::string, std::vector<std::string>> lines;
  return lines;
}

struct CLineRecorderTask : public vemo::CTask {
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    RoutedLines()[GetName()].push_back(line);
    return true;
  }
};
inline vemo::CTaskPlugFactory::RegisterMaker<CLineRecorderTask> s_lineRecorderMaker(
    "popup_line_recorder");

// A fake clock as the global time source while it lives. The application
// timer stays (process-wide objects keep timers on it); it counts from the
// fake clock's time on, from 0.
struct CFakeAppClock {
  CFakeAppClock() : clock(vemo::testing::InstallFakeClock(1000)) {
    vemo::CGlobalAppTimer* timer = vemo::CGlobalAppTimer::GetSingletonPtr();
    if (timer->IsPaused()) timer->Resume();
    timer->SetTime(0);
  }
  ~CFakeAppClock() { vemo::SetGlobalTimerImpl(nullptr); }
  CFakeAppClock(const CFakeAppClock&) = delete;
  CFakeAppClock& operator=(const CFakeAppClock&) = delete;
  vemo::testing::CFakeClock* clock;
};

class CPopUpScene {
 public:
  explicit CPopUpScene(std::vector<std::string> recorders = {"Game", "Audio"})
      : clock(m_appClock.clock), m_recorders(std::move(recorders)) {
    RoutedLines().clear();
    for (const std::string& name : m_recorders)
      vemo::CTaskFactory::GetSingletonPtr()->StartTask("popup_line_recorder", name, 10, nullptr);
    // The task factory leaves its line open.
    *vemo::CLog::GetSingletonPtr() << std::endl;
    log.Clear();
    tazzle::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
  }
  ~CPopUpScene() {
    for (const std::string& name : m_recorders) vemo::CTaskFactory::GetSingletonPtr()->StopTask(name);
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::SetUrlOpener(nullptr);
    tazzle::ResetLocalesForTesting();
    if (vemo::CGlobalAppTimer::GetSingletonPtr()->IsPaused())
      vemo::CGlobalAppTimer::GetSingletonPtr()->Resume();
  }
  CPopUpScene(const CPopUpScene&) = delete;
  CPopUpScene& operator=(const CPopUpScene&) = delete;

  // `count` handler steps, each one 17 ms after the one before.
  void Step(tazzle::CPopUpHandler* handler, int count = 1) {
    for (int i = 0; i < count; ++i) {
      clock->Advance(tazzle::CPopUpHandler::kStepMilliseconds);
      handler->Update();
    }
  }
  std::vector<std::string> Lines(const std::string& task) { return RoutedLines()[task]; }

  // A file below the working folder, its folders made.
  static void WriteFile(const std::string& path, const std::string& text) {
    const std::filesystem::path file(path);
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }

  CGameTestEnvironment env;
  CLogRecorder log;

 private:
  CFakeAppClock m_appClock;

 public:
  vemo::testing::CFakeClock* clock;
  CTextSpriteSource sprites;
  std::vector<std::string> opened;

 private:
  std::vector<std::string> m_recorders;
};

}  // namespace tazzle_test
