// The game task's movie bars and tutorial start, on a hand-set clock with a
// recording graphics factory and the shipped bar description: the bars slide
// in over 2000 ms, slide out again and are let go 2500 ms after the close; a
// level load drops them at once; "TutorialStart" starts the draw-a-box or a
// file's tutorial; a finished tutorial is let go by the game and the level's
// events together, and a reset neither starts it again nor turns the page of
// a running one; the load-level screen hides the tutorial's picture while
// it shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "support/recordingpixel.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/support/animationstep.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/tutorials/ctutorialgeneric.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spriteattachment.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

const char kLevel[] =
    "<Level version=\"1.8.0\"><Collectables><Collectable gfx_file=\"\">"
    "<Position x=\"10\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables>"
    "<World><Bodies>"
    "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
    "<Radius>0.75</Radius></Shape></Shapes>"
    "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
    "</Bodies></World></Level>\n";

// Notes when the sprite it is attached to dies.
class CDeathWatch : public vemo::ISpriteAttachment {
 public:
  void OnSpriteDestroyed(vemo::CSprite*) override { died = true; }
  bool died = false;
};

class MovieBarsTest : public ::testing::Test {
 protected:
  MovieBarsTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    std::filesystem::create_directories("data/levels");
    std::filesystem::create_directories("data/gfx");
    std::filesystem::copy_file(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/gfx/movie_bar.xml",
                               "data/gfx/movie_bar.xml");
    gfx.factory.AddImage("data/gfx/movie_bar.png", 1030, 81);
    std::ofstream("data/levels/one.xml") << kLevel;
    std::ofstream("data/level_list.xml") << "<LevelList version=\"2\"><Level position=\"1\" "
                                            "filename=\"data/levels/one.xml\"/></LevelList>\n";
    impl.reset(new Impl("data/levels/one.xml"));
    Animate();
  }
  ~MovieBarsTest() override {
    impl.reset();
    for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) Advance(8);
    Advance(3000);
    Advance(16);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // The animations and the cooperative jobs at the clock's time.
  void Animate() { tazzle_test::RunAnimationsNow(); }
  void Advance(unsigned int ms) {
    clock->Advance(ms);
    Animate();
  }
  static std::pair<int, int> At(const vemo::CSprite* sprite) {
    return {sprite->GetX(), sprite->GetY()};
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<Impl> impl;
};

TEST_F(MovieBarsTest, BarsSlideInTwoSecondsAndGoTwoAndAHalfSecondsAfterTheClose) {
  impl->ExecuteCommand("MovieBarsClose()");  // nothing shown: nothing happens
  EXPECT_EQ(impl->GetMovieBar(0), nullptr);

  impl->ExecuteCommand("MovieBarsOpen()");
  vemo::CSprite* top = impl->GetMovieBar(0);
  vemo::CSprite* bottom = impl->GetMovieBar(1);
  ASSERT_NE(top, nullptr);
  ASSERT_NE(bottom, nullptr);
  EXPECT_EQ(top->GetRect().w, 1030);
  EXPECT_EQ(top->GetRect().h, 81);
  EXPECT_FALSE(top->GetUseCamera());
  EXPECT_EQ(At(top), std::make_pair(-3, -81));
  EXPECT_EQ(At(bottom), std::make_pair(-3, 768));
  CDeathWatch topWatch;
  CDeathWatch bottomWatch;
  top->AddMasker(&topWatch);
  bottom->AddMasker(&bottomWatch);

  // Eased: more than half the way after half the time. The formula ends just
  // under 1, so the truncated move stops a pixel short of the shown place.
  Advance(1000);
  EXPECT_GT(top->GetY(), -81 + 39);
  EXPECT_LT(top->GetY(), -4);
  Advance(1016);
  EXPECT_EQ(At(top), std::make_pair(-3, -4));
  EXPECT_EQ(At(bottom), std::make_pair(-3, 694));

  impl->ExecuteCommand("MovieBarsClose()");
  EXPECT_EQ(impl->GetMovieBar(0), nullptr);
  EXPECT_EQ(impl->GetMovieBar(1), nullptr);
  impl->ExecuteCommand("MovieBarsClose()");  // the second close does nothing
  for (int ms = 16; ms <= 2480; ms += 16) Advance(16);
  EXPECT_FALSE(topWatch.died);
  EXPECT_FALSE(bottomWatch.died);
  EXPECT_EQ(At(top), std::make_pair(-3, -85));
  EXPECT_EQ(At(bottom), std::make_pair(-3, 778));
  Advance(32);
  Advance(16);
  EXPECT_TRUE(topWatch.died);
  EXPECT_TRUE(bottomWatch.died);
  EXPECT_TRUE(vemo::CAnimationUpdator::GetSingletonPtr()->GetAnimators().empty());
}

TEST_F(MovieBarsTest, ALevelLoadDropsTheBarsAtOnceAndTheirSlidesEndWithThem) {
  impl->ExecuteCommand("MovieBarsOpen()");
  CDeathWatch watch;
  ASSERT_NE(impl->GetMovieBar(0), nullptr);
  impl->GetMovieBar(0)->AddMasker(&watch);
  Advance(500);
  impl->LoadLevel("data/levels/one.xml");
  EXPECT_TRUE(watch.died);
  EXPECT_EQ(impl->GetMovieBar(0), nullptr);
  EXPECT_EQ(impl->GetMovieBar(1), nullptr);
  Advance(2000);  // no slide touches the freed sprites
  EXPECT_TRUE(vemo::CAnimationUpdator::GetSingletonPtr()->GetAnimators().empty());
}

TEST_F(MovieBarsTest, TutorialStartStartsTheDrawABoxOrAFileTutorial) {
  // Without an argument the draw-a-box tutorial, kept while it runs; with a
  // file a generic one in its place; a file the confined-name check refuses
  // changes nothing. The level's events hold the same runner.
  std::filesystem::create_directories("data/tutorials");
  std::ofstream("data/tutorials/first.xml") << "<TutorialGeneric/>\n";
  const struct {
    const char* line;
    int type;
    bool sameAsBefore;
  } kLines[] = {{"TutorialStart()", 0, false},
                {"TutorialStart", 0, true},
                {"TutorialStart(data/tutorials/first.xml)", 1, false},
                {"TutorialStart(\"../../outside.xml\")", 1, true}};
  tazzle::ITutorialRunner* before = nullptr;
  for (const auto& c : kLines) {
    SCOPED_TRACE(c.line);
    impl->ExecuteCommand(c.line);
    tazzle::ITutorialRunner* runner = impl->GetTutorialRunner();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetType(), c.type);
    EXPECT_EQ(runner == before, c.sameAsBefore);
    ASSERT_NE(impl->GetScriptedEvents(), nullptr);
    EXPECT_EQ(impl->GetScriptedEvents()->tutorialRunner.Get(), runner);
    before = runner;
  }
  // The file has no pages: the game lets the runner go at its first step,
  // and the level goes on.
  for (int i = 0; i < 5; ++i) {
    Advance(20);
    impl->Update();
  }
  EXPECT_EQ(impl->GetTutorialRunner(), nullptr);
  ASSERT_NE(impl->GetPhysicsTask(), nullptr);
  EXPECT_NE(impl->GetPhysicsTask()->FindBodyByName("da_ball"), nullptr);
  EXPECT_EQ(log.Count("Unknown command - TutorialStart()"), 0);
}

// A tutorial that is done at the frame after its first update.
class CEndingTutorial : public tazzle::ITutorialRunner {
 public:
  explicit CEndingTutorial(bool* deleted) : m_deleted(deleted) {}
  ~CEndingTutorial() override { *m_deleted = true; }
  int GetType() override { return 1; }
  void NextPage() override {}
  void LoadFromFile(const std::string&) override {}
  void Update() override { done = true; }
  bool IsDone() override { return done; }
  void OnResetLevel() override {}
  void OnAccessMenu() override {}
  void OnEvent(int) override { ++heard; }
  bool done = false;
  int heard = 0;

 private:
  bool* m_deleted;
};

TEST_F(MovieBarsTest, AFinishedTutorialIsLetGoByTheGameAndTheLevelTogether) {
  bool deleted = false;
  auto* tutorial = new CEndingTutorial(&deleted);
  impl->SetTutorialRunner(vemo::CSmartPtr<tazzle::ITutorialRunner>(tutorial));
  ASSERT_EQ(impl->GetScriptedEvents()->tutorialRunner.Get(), tutorial);
  impl->GetScriptedEvents()->OnRopeDrawn();
  EXPECT_EQ(tutorial->heard, 1);
  Advance(20);
  impl->Update();
  EXPECT_EQ(impl->GetTutorialRunner(), nullptr);
  EXPECT_EQ(impl->GetScriptedEvents()->tutorialRunner.Get(), nullptr);
  EXPECT_TRUE(deleted);
  impl->GetScriptedEvents()->OnRopeDrawn();  // nothing is told of it
}

TEST_F(MovieBarsTest, ATutorialStaysForAResetAndGoesWithItsLevel) {
  bool deleted = false;
  auto* tutorial = new CEndingTutorial(&deleted);
  impl->SetTutorialRunner(vemo::CSmartPtr<tazzle::ITutorialRunner>(tutorial));
  impl->ExecuteCommand("Reset()");
  EXPECT_EQ(impl->GetTutorialRunner(), tutorial);
  EXPECT_FALSE(deleted);

  std::ofstream("data/levels/two.xml") << kLevel;
  impl->LoadLevel("data/levels/two.xml");
  EXPECT_EQ(impl->GetTutorialRunner(), nullptr);
  EXPECT_TRUE(deleted);
}

// The level's start-up script runs "TutorialStart" again at every reset
// (the shipped levels start their tutorials so): a running tutorial keeps
// its page across the reset, a finished one does not start again in the
// same play of the level, and a new play of the level starts it afresh.
TEST_F(MovieBarsTest, AResetKeepsARunningTutorialAndDoesNotRestartAFinishedOne) {
  std::filesystem::create_directories("data/tutorials");
  for (const char* page : {"text_draw_a_box", "text_use_right_click", "text_use_esc_to",
                           "text_use_spacebar_to", "rope"}) {
    const std::string image = std::string("data/tutorials/") + page + ".png";
    gfx.factory.AddImage(image, 64, 32);
    std::ofstream(std::string("data/tutorials/") + page + ".xml")
        << "<Sprite type=\"sprite_base\"><ImageFilename>" << image
        << "</ImageFilename><ImageRect x=\"0\" y=\"0\" w=\"64\" h=\"32\"/></Sprite>\n";
  }
  std::ofstream("data/tutorials/ropes.xml")
      << "<TutorialGeneric><TutorialPage image_filename=\"data/tutorials/rope.xml\" "
         "event_trigger=\"event_draw_rope\"/></TutorialGeneric>\n";
  auto frame = [&] {
    Advance(15);
    impl->Update();
  };
  for (const char* start : {"TutorialStart()", "TutorialStart(data/tutorials/ropes.xml)"}) {
    SCOPED_TRACE(start);
    impl->StartLevel("data/levels/one.xml");
    impl->ExecuteCommand(start);
    tazzle::ITutorialRunner* runner = impl->GetTutorialRunner();
    ASSERT_NE(runner, nullptr);
    for (int i = 0; i < 400 && runner->GetPageSprite() == nullptr; ++i) frame();
    vemo::CSprite* page = runner->GetPageSprite();
    ASSERT_NE(page, nullptr);
    impl->ExecuteCommand("Reset()");
    impl->ExecuteCommand(start);
    ASSERT_EQ(impl->GetTutorialRunner(), runner);
    EXPECT_EQ(runner->GetPageSprite(), page);

    // Every page is asked to end as soon as it may.
    for (int i = 0; i < 2000 && impl->GetTutorialRunner() != nullptr; ++i) {
      impl->GetTutorialRunner()->NextPage();
      frame();
    }
    ASSERT_EQ(impl->GetTutorialRunner(), nullptr);
    impl->ExecuteCommand("Reset()");
    impl->ExecuteCommand(start);
    EXPECT_EQ(impl->GetTutorialRunner(), nullptr);
    EXPECT_EQ(impl->GetScriptedEvents()->tutorialRunner.Get(), nullptr);

    impl->StartLevel("data/levels/one.xml");
    impl->ExecuteCommand(start);
    EXPECT_NE(impl->GetTutorialRunner(), nullptr);
    impl->ReleaseTutorial();
  }
}

// A tutorial's picture lies in front of every widget: while the load-level
// screen shows, the picture is hidden and the tutorial waits; back in the
// level (Esc), the same picture shows again.
TEST_F(MovieBarsTest, TheLoadLevelScreenHidesTheTutorialPictureUntilItGoes) {
  std::filesystem::create_directories("data/tutorials");
  gfx.factory.AddImage("data/tutorials/page.png", 64, 32);
  std::ofstream("data/tutorials/page.xml")
      << "<Sprite type=\"sprite_base\"><ImageFilename>data/tutorials/page.png</ImageFilename>"
         "<ImageRect x=\"10\" y=\"20\" w=\"64\" h=\"32\"/></Sprite>\n";
  std::ofstream("data/tutorials/one.xml")
      << "<TutorialGeneric><TutorialPage image_filename=\"data/tutorials/page.xml\" "
         "event_trigger=\"event_draw_rope\"/></TutorialGeneric>\n";
  impl->ExecuteCommand("TutorialStart(data/tutorials/one.xml)");
  auto* tutorial = dynamic_cast<tazzle::CTutorialGeneric*>(impl->GetTutorialRunner());
  ASSERT_NE(tutorial, nullptr);
  auto frame = [&] {
    Advance(20);
    impl->Update();
  };
  for (int i = 0; i < 200 && tutorial->GetPageSprite() == nullptr; ++i) frame();
  vemo::CSprite* picture = tutorial->GetPageSprite();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->GetLayer(), nullptr);

  impl->ExecuteCommand("LoadLevelScreen()");
  for (int i = 0; i < 100 && impl->GetLoadLevelScreen() == nullptr; ++i) frame();
  ASSERT_NE(impl->GetLoadLevelScreen(), nullptr);
  EXPECT_EQ(picture->GetLayer(), nullptr);
  const unsigned int pageTime = tutorial->GetPageTime();
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(tutorial->GetPageTime(), pageTime);

  impl->ExecuteCommand("EscPressed()");
  for (int i = 0; i < 100 && impl->GetLoadLevelScreen() != nullptr; ++i) frame();
  ASSERT_EQ(impl->GetLoadLevelScreen(), nullptr);
  EXPECT_EQ(impl->GetTutorialRunner(), tutorial);
  EXPECT_EQ(tutorial->GetPageSprite(), picture);
  EXPECT_NE(picture->GetLayer(), nullptr);
}

}  // namespace
