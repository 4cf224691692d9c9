// The shipped levels played without a display, as the game task plays them
// on a hand-set clock: each level's mouse recording (recordings/, made by
// make_recordings.py) wins it, and the levels that teach a tool cannot be won
// without it: 30 seconds of doing nothing, or of only clicking the ball, win
// neither the first level (it needs a drawn box), nor the pin and rope
// levels; the lift of level 8 stands still until the player acts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

// One line of a mouse recording: "<ms> mm <x> <y>", "<ms> md <mask>" or
// "<ms> mu <mask>".
struct MouseEvent {
  unsigned int time;
  std::string kind;
  int a;
  int b;
};

struct Recording {
  double seed = 0.0;
  std::vector<MouseEvent> events;
};

Recording ReadRecording(const std::string& path) {
  Recording recording;
  std::ifstream in(path);
  std::string line;
  if (std::getline(in, line)) recording.seed = std::stod(line);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    MouseEvent event{0, "", 0, 0};
    if (words >> event.time >> event.kind >> event.a) {
      words >> event.b;
      recording.events.push_back(event);
    }
  }
  return recording;
}

std::string Numbered(int number) {
  return (number < 10 ? "0" : "") + std::to_string(number);
}

// The level files as the level list names them.
std::string LevelFile(int number) {
  return number == 1 ? "data/levels/tutorial_draw_a_box.xml"
                     : "data/levels/level_" + Numbered(number) + ".xml";
}

// In the game a recording starts with the program, and the level is loaded
// about this long after the start.
constexpr unsigned int kLevelLoadedAt = 1500;
constexpr unsigned int kFrame = 16;

class ShippedLevelsTest : public ::testing::Test {
 protected:
  ShippedLevelsTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    // The installed data as the game sees it from its folder.
    std::filesystem::create_directory_symlink(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data",
                                              "data");
  }
  ~ShippedLevelsTest() override {
    impl.reset();
    for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) Frame();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  void Frame() {
    clock->Advance(kFrame);
    vemo::CFakeThread::UpdateAll(0);
    if (impl) impl->Update();
  }
  unsigned int Now() const { return vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds(); }

  // Plays the level for `seconds` with the recording's events (times on the
  // program's clock); with `kickMask` set the pointer also clicks the ball
  // with that button every 1.5 s once the recording is over. The game time
  // of the win, or -1.
  double Play(int level, const Recording& recording, double seconds, int kickMask = 0) {
    vemo::SetRandomSeed(recording.seed);
    // The level's drawings appear at once: without the graphics their
    // progressive drawing only costs time.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->drawingAnimationDuration = 0;
    impl.reset(new Impl(LevelFile(level)));
    const unsigned int start = Now();
    std::size_t next = 0;
    unsigned int lastKick = 0;
    while (Now() - start < static_cast<unsigned int>(seconds * 1000.0)) {
      const unsigned int programTime = Now() - start + kLevelLoadedAt;
      while (next < recording.events.size() && recording.events[next].time <= programTime) {
        const MouseEvent& e = recording.events[next++];
        if (e.kind == "mm") impl->OnMouseMove(e.a, e.b);
        if (e.kind == "md") impl->OnMouseButtonDown(e.a);
        if (e.kind == "mu") impl->OnMouseButtonUp(e.a);
      }
      if (kickMask != 0 && next == recording.events.size() && Now() - lastKick > 1500) {
        lastKick = Now();
        const vemo::CVector2<float> ball = tazzle::CCamera::GetSingletonPtr()->WorldToScreen(
            vemo::CVector2<float>(Ball().x, Ball().y));
        impl->OnMouseMove(static_cast<int>(ball.x), static_cast<int>(ball.y));
        impl->OnMouseButtonDown(kickMask);
        impl->OnMouseButtonUp(kickMask);
      }
      Frame();
      if (impl->IsLevelDone()) return (Now() - start) / 1000.0;
    }
    return -1.0;
  }
  rbVec2 Ball() { return impl->GetPhysicsTask()->GetBallPosition(); }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<Impl> impl;
};

TEST_F(ShippedLevelsTest, EachRecordingWinsItsLevel) {
  for (int level = 1; level <= 10; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const Recording recording = ReadRecording(std::string(TAZZLE_RECORDINGS_DIR) + "/" +
                                              (level == 1 ? std::string("tutorial_draw_a_box")
                                                          : "level_" + Numbered(level)) +
                                              ".txt");
    ASSERT_FALSE(recording.events.empty());
    const double won = Play(level, recording, 60.0);
    EXPECT_GT(won, 0.0) << "ball at " << Ball().x << ", " << Ball().y;
    impl.reset();
  }
}

// Doing nothing, or only clicking the ball (left clicks push it right, right
// clicks left), for 30 s wins none of the levels that teach a tool.
TEST_F(ShippedLevelsTest, TheToolLevelsAreNotWonWithoutTheirTool) {
  for (const int level : {1, 6, 7}) {
    for (const int kick : {0, 1, 4}) {
      SCOPED_TRACE("level " + std::to_string(level) + ", kicks " + std::to_string(kick));
      EXPECT_LT(Play(level, Recording(), 30.0, kick), 0.0)
          << "ball at " << Ball().x << ", " << Ball().y;
      impl.reset();
    }
  }
}

// Level 6 needs its pins: a box drawn into the pit under the star falls
// away, and a line laid out over the edge without pins tips even with the
// heaviest weight the roof leaves room for; pushes either way do not help.
TEST_F(ShippedLevelsTest, ThePinLevelIsNotWonWithABoxOrAnUnpinnedLine) {
  for (const char* attempt : {"level_06_box_in_the_pit", "level_06_line_and_weight"}) {
    const Recording recording =
        ReadRecording(std::string(TAZZLE_RECORDINGS_DIR) + "/" + attempt + ".txt");
    ASSERT_FALSE(recording.events.empty()) << attempt;
    for (const int kick : {0, 1, 4}) {
      SCOPED_TRACE(std::string(attempt) + ", kicks " + std::to_string(kick));
      EXPECT_LT(Play(6, recording, 30.0, kick), 0.0) << "ball at " << Ball().x << ", " << Ball().y;
      impl.reset();
    }
  }
}

// The lift of level 8 hangs level and still on its rope until the player
// erases the rope: after 20 s of waiting it has neither tipped nor moved,
// and the ball still rides on it.
TEST_F(ShippedLevelsTest, TheLiftStandsStillUntilThePlayerActs) {
  ASSERT_LT(Play(8, Recording(), 20.0), 0.0);
  rbBody* lift = impl->GetPhysicsTask()->FindBodyByName("lift");
  ASSERT_NE(lift, nullptr);
  EXPECT_NEAR(lift->m_rotation, 0.0f, 0.02f);
  EXPECT_NEAR(lift->m_position.x, 0.0f, 0.05f);
  EXPECT_NEAR(Ball().x, 0.0f, 0.05f);
  EXPECT_LT(Ball().y, lift->m_position.y);
}

}  // namespace
