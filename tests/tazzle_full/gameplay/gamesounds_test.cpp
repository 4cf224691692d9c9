// The game's own sounds as the audio task hears them (a task standing in for
// it under the name "Audio" notes every effect line): a collected star plays
// the star sound, a button of the in-game menu the click, and Esc, which
// closes the menu without a button, no click.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/blackfader.h"
#include "tazzle_full/ctazzletask.h"
#include "tazzle_full/ctazzletaskimpl.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/ui/cmainmenuwidget.h"
#include "tazzle_full/utils/ctazzlelevellist.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

// The list outlives each fixture because it is static, so the fixture constructor has to clear it
// before a test counts sounds.
std::vector<std::string>& Played() {
  static std::vector<std::string> played;
  return played;
}

// Notes the file of every effect line routed to it.
class CRecordingMixer : public vemo::CTask {
 public:
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    // For PlayEffect("a.wav") the quotes are at 11 and 17, so 5 characters from 12 are kept. With
    // no quote at all, open + 1 wraps to 0, the second search also fails and the line is skipped.
    const std::size_t open = line.find('"');
    const std::size_t close = line.find('"', open + 1);
    if (line.rfind("PlayEffect(", 0) == 0 && close != std::string::npos)
      Played().push_back(line.substr(open + 1, close - open - 1));
    // Lines that are not effects also count as handled; they just leave no entry.
    return true;
  }
};

// The ball rests on the level's only star, or the star lies far away.
std::string LevelText(float starX) {
  // The ball of radius 0.75 sits at the origin and the star has radius 1: starX 0 makes them
  // overlap from the start, while 10 leaves a gap of 8.25.
  return "<Level version=\"1.8.0\"><Collectables><Collectable gfx_file=\"\">"
         "<Position x=\"" +
         std::to_string(starX) +
         "\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables>"
         "<World><Bodies>"
         "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
         "<Radius>0.75</Radius></Shape></Shapes>"
         "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
         "</Bodies></World></Level>\n";
}

class GameSoundsTest : public ::testing::Test {
 protected:
  GameSoundsTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/levels/star.xml") << LevelText(0.0f);
    std::ofstream("data/levels/far.xml") << LevelText(10.0f);
    std::ofstream("data/level_list.xml")
        << "<LevelList version=\"2\">"
           "<Level position=\"1\" filename=\"data/levels/star.xml\"/>"
           "<Level position=\"2\" filename=\"data/levels/far.xml\"/></LevelList>\n";
    auto* factory = vemo::CTaskFactory::GetSingletonPtr();
    factory->AddMaker("recording_mixer", vemo::CTaskPlugFactory::NewMaker<CRecordingMixer>());
    EXPECT_TRUE(factory->StartTask("recording_mixer", "Audio", 10, nullptr));
    Played().clear();
  }
  ~GameSoundsTest() override {
    // The game goes first, while the singletons and the clock still exist. Frame then skips the
    // null impl and only drives a running fader to its end, for at most 1000 * 8 ms of clock time.
    impl.reset();
    for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) Frame(8);
    if (vemo::ui::CDesktopWidget::HasInstance())
      delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    delete vemo::CTaskFactory::GetSingletonPtr();
    delete vemo::CKernel::GetSingletonPtr();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  void Frame(unsigned int milliseconds) {
    // Time moves before the tasks and the game update, so both see the new time in the same frame.
    clock->Advance(milliseconds);
    vemo::CFakeThread::UpdateAll(0);
    if (impl) impl->Update();
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<Impl> impl;
};

TEST_F(GameSoundsTest, ACollectedStarPlaysTheStarSound) {
  impl.reset(new Impl("data/levels/far.xml"));
  for (int i = 0; i < 10; ++i) Frame(20);
  // 200 ms without contact must stay silent, which shows that the sound below comes from the star
  // and not from starting a level.
  EXPECT_TRUE(Played().empty());
  impl.reset(new Impl("data/levels/star.xml"));
  Frame(20);
  // Comparing the whole list also fails on a repeated or additional sound.
  EXPECT_EQ(Played(), std::vector<std::string>{"data/sfx/star_pick.wav"});
}

TEST_F(GameSoundsTest, MenuButtonsClickAndEscDoesNot) {
  impl.reset(new Impl("data/levels/far.xml"));
  impl->ExecuteCommand("EscPressed()");
  ASSERT_TRUE(impl->HasMenu());
  impl->ExecuteCommand("EscPressed()");
  // Closing may take several frames; the limit of 60 keeps a menu that never closes from hanging
  // the test.
  for (int i = 0; i < 60 && impl->HasMenu(); ++i) Frame(20);
  EXPECT_TRUE(Played().empty());

  impl->ExecuteCommand("EscPressed()");
  ASSERT_NE(impl->GetMenuWidget(), nullptr);
  vemo::ui::CButtonWidget* close = impl->GetMenuWidget()->GetCloseButton();
  ASSERT_NE(close, nullptr);
  // No Frame follows, so the click has to reach the list during Emit itself.
  close->onClick.Emit();
  EXPECT_EQ(Played(), std::vector<std::string>{"data/sfx/menu_click.wav"});
}

}  // namespace
