// The level map on the shipped map data, with recording surfaces for the
// shipped pictures and a hand-set clock: the island view after a won level
// (box looks, ball, big star), clicks on the boxes (a level starts 1400 ms
// after the fade began, a completed level opens its solutions, a harbour box
// opens the sea view), stars recorded under their keys, the ball's rolling,
// the island camera report, the colour scheme kept from one opening to the
// next, and the popup handler's own popup.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/map/itazzlelevelcallback.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/clevelsolutionswidget.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/shippedmapscene.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/spritecollection.h"
#include "vemo/input/mouse.h"
#include "vemo/io/temphome.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CLevelEntry;
using tazzle::CTazzleLevelList;
using tazzle::CTazzleLevelMap;
using Screen = tazzle::CTazzleLevelMap::CTazzleLevelMapImpl;

const char kFirst[] = "data/levels/tutorial_draw_a_box.xml";
const char kSecond[] = "data/levels/level_02.xml";

using tazzle_test::PngSize;

class RecordingCallback : public tazzle::ITazzleLevelCallback {
 public:
  void LoadLevel(const std::string& levelFile) override { loaded.push_back(levelFile); }
  void PlaySolution(const std::string& solutionFile, const std::string& levelFile) override {
    played.push_back(levelFile + " | " + solutionFile);
  }
  std::vector<std::string> loaded;
  std::vector<std::string> played;
};

// A temporary HOME, the shipped game folder as the working folder, a
// recording surface for every shipped picture and a clock at 10 s.
class LevelMapTest : public ::testing::Test {
 protected:
  LevelMapTest() : factory(&drawLog), clock(vemo::testing::InstallFakeClock(10000)) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    EXPECT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
    for (const char* folder : {"data/gfx/ui", "data/fonts", "data/map", "data/gui", "data/gfx"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        int w = 0;
        int h = 0;
        if (entry.path().extension() == ".png" && PngSize(entry.path(), &w, &h))
          factory.AddImage(entry.path().generic_string(), w, h);
      }
    }
    Gfx::SetFactory(&factory);
    tazzle::COptionsGameplay* gameplay = tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
    gameplay->showStarCounter = true;
    gameplay->drawingAnimationDuration = 0;
  }
  ~LevelMapTest() override {
    map.reset();
    // A fade the map started outlives the map: its overlay's picture belongs
    // to this test's surfaces, so the fader stops before they go, and the
    // cursor it hid goes with it.
    tazzle::StopBlackFader();
    if (tazzle::CMouseCursor::HasInstance()) delete tazzle::CMouseCursor::GetSingletonPtr();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    // A map made under map editing switched the desktop to scene coordinates.
    vemo::ui::SetUseScreenCoordinates(true);
    CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    tazzle::CCamera::SetSingletonPtr(nullptr);
    Gfx::SetFactory(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
  }

  void OpenAt(const std::string& level, bool won) {
    if (!map) {
      map.reset(new CTazzleLevelMap);
      map->levelCallback = &callback;
    }
    map->SetCurrentLevel(level);
    map->Open(won);
  }
  // Frames of 20 ms.
  void Frames(int count) {
    for (int i = 0; i < count && map; ++i) {
      clock->Advance(20);
      map->Update();
      // The game task closes the map when the level callback is called.
      if (!callback.loaded.empty() || !callback.played.empty()) map->Close();
    }
  }
  Screen& MapScreen() { return *map->GetScreen(); }
  tazzle::CLevelMapWidget& Widget() { return *MapScreen().levelMapWidget; }
  tazzle::CCheapWidget* Box(int index) {
    for (tazzle::CCheapWidget* box : Widget().boxes.widgets)
      if (box->sprite && box->id == index) return box;
    return nullptr;
  }

  vemo_test::CTempHome home;
  vemo_test::CDrawLog drawLog;
  vemo_test::CRecordingGfxFactory factory;
  vemo::testing::CFakeClock* clock;
  tazzle_test::CLogRecorder log;
  std::string previous;
  RecordingCallback callback;
  std::unique_ptr<CTazzleLevelMap> map;
};

TEST_F(LevelMapTest, AfterAWonLevelTheIslandShowsTheBoxesTheBallAndTheBigStar) {
  CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  OpenAt(kFirst, true);
  ASSERT_TRUE(map->IsShown());
  EXPECT_EQ(log.Count("CLevelMapWidget::DoStarAnimation - called"), 1);
  // Island 1: its harbour and five levels, each box with its look.
  EXPECT_EQ(Widget().currentIsland, 1);
  EXPECT_EQ(Widget().boxes.widgets.size(), 6u);
  struct Look {
    int index;
    const char* sprite;
  } looks[] = {
      {0, tazzle::kBoxSeaStuffSprite},
      {1, tazzle::kBoxCompletedSprite},
      {2, tazzle::kBoxOpenSprite},
      {3, tazzle::kBoxUnreachableSprite},
      {5, tazzle::kBoxUnreachableSprite},
  };
  for (const Look& look : looks) {
    tazzle::CCheapWidget* box = Box(look.index);
    ASSERT_NE(box, nullptr) << look.index;
    EXPECT_EQ(box->sprite->GetName(), look.sprite) << look.index;
    // Completed and open boxes show a thumbnail and the level's name.
    const bool named = look.index <= 2;
    EXPECT_EQ(box->hoverSprite.Get() != nullptr, named) << look.index;
  }
  // Arrows over the open box and the harbour (island 1's harbour is its exit).
  int arrows = 0;
  for (const auto& sprite : Widget().mapSprites)
    if (sprite->GetName() == tazzle::kMapArrowSprite) ++arrows;
  EXPECT_EQ(arrows, 2);
  // The ball stands on box 1; the paths and the new path's overlay exist.
  ASSERT_TRUE(MapScreen().ballRoller);
  EXPECT_EQ(MapScreen().ballRoller->currentIndex, 1);
  EXPECT_FLOAT_EQ(MapScreen().ballRoller->position.x, 330.0f);
  EXPECT_TRUE(Widget().pathsSprite);
  EXPECT_FALSE(Widget().newPath->IsEmpty());
  // The map's counter shows the stars.
  ASSERT_NE(tazzle::GetMapStarCounter(), nullptr);
  EXPECT_TRUE(tazzle::GetMapStarCounter()->IsShown());

  // The big star grows and rises over 1500 ms.
  vemo::CSprite* star = nullptr;
  for (tazzle::CSimpleUpdatable* entry : Widget().animations)
    if (entry->sprite->GetName() == tazzle::kMapBigStarSprite) star = entry->sprite.Get();
  ASSERT_NE(star, nullptr);
  Frames(60);
  EXPECT_LT(star->GetCenterPosition().y, 700.0f - 100.0f);
  EXPECT_GT(star->GetRect().w * star->GetScale().x, 160.0f);
  EXPECT_TRUE(callback.loaded.empty());
}

TEST_F(LevelMapTest, OpeningWithoutAWinPlaysNoStarAndAnEmptyLevelStandsOnTheFirst) {
  OpenAt("", false);
  EXPECT_EQ(log.Count("CLevelMapWidget::DoStarAnimation - called"), 0);
  ASSERT_TRUE(MapScreen().ballRoller);
  EXPECT_EQ(MapScreen().currentLevelFile, kFirst);
  // A level file in another letter case is not on the map: no ball.
  OpenAt("DATA/levels/tutorial_draw_a_box.xml", true);
  EXPECT_FALSE(MapScreen().ballRoller);
  EXPECT_EQ(log.Count("CLevelMapWidget::DoStarAnimation - called"), 0);
  map->Close();
  map->Close();
  EXPECT_FALSE(map->IsShown());
}

TEST_F(LevelMapTest, ClicksOnTheBoxes) {
  CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  struct Case {
    const char* what;
    int box;
    const char* loaded;      // the level handed over, or null
    bool solutions;          // the solutions popup opens
    bool seaView;            // the sea view shows
  } cases[] = {
      {"the open box starts its level", 2, kSecond, false, false},
      {"the ball's own completed box opens its solutions", 1, nullptr, true, false},
      {"the harbour takes the ball to the sea", 0, nullptr, false, true},
      {"a box out of reach does nothing", 3, nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    callback.loaded.clear();
    log.Clear();
    OpenAt(kFirst, false);
    Widget().OnLevelBoxClicked(c.box);
    if (c.solutions) {
      ASSERT_NE(tazzle::GetMapPopUpHandler(), nullptr);
      auto* popup = dynamic_cast<tazzle::CLevelSolutionsWidget*>(
          tazzle::GetMapPopUpHandler()->GetCurrentPopUp());
      ASSERT_NE(popup, nullptr);
      EXPECT_EQ(popup->GetLevelFile(), kFirst);
      EXPECT_EQ(log.Count(std::string("Solutions for << ") + kFirst), 1);
      EXPECT_EQ(log.Count("  Single Object: 0"), 1);
    }
    // A second click while the map acts on the first is not taken.
    if (c.loaded != nullptr) Widget().OnLevelBoxClicked(1);
    Frames(80);
    if (c.loaded != nullptr) {
      ASSERT_EQ(callback.loaded.size(), 1u);
      EXPECT_EQ(callback.loaded[0], c.loaded);
      continue;
    }
    EXPECT_TRUE(callback.loaded.empty());
    ASSERT_TRUE(map->IsShown());
    EXPECT_EQ(!MapScreen().islandSelector->hidden, c.seaView);
    if (c.seaView) {
      EXPECT_TRUE(MapScreen().islandSelector->boat);
      EXPECT_TRUE(Widget().fadingOut);
    }
    tazzle::SetMapPopUpHandler(nullptr);
  }
}

TEST_F(LevelMapTest, ThePlayLevelButtonStartsTheLevelAfterTheFadeAndASolutionPlays) {
  CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  for (bool solution : {false, true}) {
    SCOPED_TRACE(solution);
    callback.loaded.clear();
    callback.played.clear();
    OpenAt(kFirst, false);
    Widget().PlaySolution(kFirst, "first.xml");
    if (!solution) Widget().LoadLevel(kFirst);
    // The fade lasts 1400 ms: nothing before it ends.
    Frames(69);
    EXPECT_TRUE(callback.loaded.empty() && callback.played.empty());
    Frames(3);
    if (solution) {
      EXPECT_EQ(callback.played, std::vector<std::string>{std::string(kFirst) + " | first.xml"});
    } else {
      EXPECT_EQ(callback.loaded, std::vector<std::string>{kFirst});
      EXPECT_TRUE(callback.played.empty());
    }
  }
}

// Each row: whether the counter shows, the played level, the star, how often
// it is collected, and the key and count the star manager then holds.
TEST_F(LevelMapTest, CollectedStarsAreRecordedUnderTheirKeys) {
  struct Case {
    bool counter;
    const char* level;
    int star;
    int times;
    const char* key;
    int count;
  } cases[] = {
      {true, "data/levels/Level_Two.xml", 2, 1, "data/levels/level_two.xml_s2", 1},
      {true, "data/levels/a.xml", 0, 2, "data/levels/a.xml_s0", 1},
      {false, "data/levels/a.xml", 1, 1, "data/levels/a.xml_s1", 1},
      {true, "?playback?", 0, 1, nullptr, 0},
      {true, "", 0, 1, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    map.reset();
    CTazzleLevelList::SetSingletonPtr(nullptr);
    fs::remove_all(home.Path() + "/.Tazzle/data");
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showStarCounter = c.counter;
    map.reset(new CTazzleLevelMap);
    map->starRecordingLevel = c.level;
    for (int i = 0; i < c.times; ++i) map->OnCollected(c.star, 300.0f, 200.0f);
    tazzle::CStarManager& stars = CTazzleLevelList::GetSingletonPtr()->GetStarManager();
    EXPECT_EQ(stars.GetStarCount(false), c.count);
    if (c.key != nullptr) {
      vemo::CXmlNode* element = stars.Write();
      ASSERT_EQ(element->GetChildCount(), 1u);
      EXPECT_EQ(element->GetChild(0)->GetAttribute("id")->Get<std::string>(), c.key);
      vemo::CXmlNode::DeleteNode(element);
    }
    // Only the counter animates, and the game waits for it.
    EXPECT_EQ(map->IsStarCounterBusy(), c.counter);
    if (c.counter) {
      EXPECT_EQ(map->GetStarCounter()->GetCount(), c.count);
    }
  }
}

TEST_F(LevelMapTest, TheStarCounterShowsWhileThePointerIsInTheCorner) {
  map.reset(new CTazzleLevelMap);
  tazzle::CStarCounter* counter = map->GetStarCounter();
  ASSERT_NE(counter, nullptr);
  struct Move {
    int x, y;
    bool shown;
  } moves[] = {{199, 79, true}, {200, 79, false}, {10, 10, true}, {199, 80, false}};
  for (const Move& m : moves) {
    map->OnMouseMove(vemo::CVector2<int>(m.x, m.y));
    EXPECT_EQ(counter->IsShown(), m.shown) << m.x << ", " << m.y;
  }
}

TEST_F(LevelMapTest, TheBallRollsAlongItsPathAndArrivesWithinThreeAndAHalfPixels) {
  tazzle::CLevelMapData data;
  data.levels.resize(3);
  data.levels[1].GfxPosition = vemo::CVector2<int>(100, 0);
  data.levels[2].GfxPosition = vemo::CVector2<int>(200, 0);
  for (int i = 0; i < 3; ++i) data.levels[i].GfxPosition.y = 0;
  data.levels[0].GfxPosition.x = 0;
  tazzle::CBallRoller ball(data, 0);
  // No path and no speed: it stays.
  ball.moving = true;
  ball.target = vemo::CVector2<float>(100.0f, 0.0f);
  clock->Advance(100);
  Screen::RollBall(&ball);
  EXPECT_FLOAT_EQ(ball.position.x, 0.0f);
  // With a path it speeds up by the elapsed time each frame, up to 1.
  ball.path = {1, 2};
  float last = ball.speedFactor;
  for (int i = 0; i < 5; ++i) {
    clock->Advance(100);
    Screen::RollBall(&ball);
    EXPECT_GT(ball.speedFactor, last);
    last = ball.speedFactor;
  }
  for (int i = 0; i < 400 && !ball.arrived; ++i) {
    clock->Advance(20);
    Screen::RollBall(&ball);
  }
  EXPECT_TRUE(ball.arrived);
  EXPECT_EQ(ball.currentIndex, 2);
  EXPECT_LT(std::abs(ball.position.x - 200.0f), 3.5f);
  // A ball 3.4 pixels off its last box has arrived, one 3.6 off has not.
  for (float off : {3.4f, 3.6f}) {
    tazzle::CBallRoller near(data, 2);
    near.moving = true;
    near.position = vemo::CVector2<float>(200.0f - off, 0.0f);
    near.target = vemo::CVector2<float>(200.0f, 0.0f);
    near.path = {2};
    clock->Advance(0);
    Screen::RollBall(&near);
    EXPECT_EQ(near.arrived, off < 3.5f) << off;
  }
}

TEST(IslandCameraReport, NineIslandsOfFiveLinesWithABoxOnIslandTwo) {
  CLevelEntry entry;
  entry.GfxPosition = vemo::CVector2<int>(0, 0);
  entry.island_id = 2;
  CLevelEntry elsewhere;
  elsewhere.island_id = 12;
  std::ostringstream out;
  Screen::WriteIslandCameraReport({entry, elsewhere}, out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 45u);
  EXPECT_EQ(lines[10], "island: 2");
  EXPECT_EQ(lines[11], "camera_offset_min: x=\"1386\" y=\"1037\"");
  EXPECT_EQ(lines[12], "camera_offset_max: x=\"662\" y=\"499\"");
  EXPECT_EQ(lines[13], "background_pos_min: x=\"-200\" y=\"-150\"");
  EXPECT_EQ(lines[14], "background_pos_max: size_x=\"1424\" size_y=\"1068\"");
  // An island without boxes keeps the start values.
  EXPECT_EQ(lines[1], "camera_offset_min: x=\"101024\" y=\"100768\"");
}

TEST_F(LevelMapTest, TheReportGoesToThePerUserTemporaryFolder) {
  OpenAt(kFirst, false);
  std::ifstream report(home.Path() + "/.Tazzle/temp/map_camerastuff.txt");
  ASSERT_TRUE(report.good());
  EXPECT_FALSE(fs::exists("temp/map_camerastuff.txt"));
}

TEST_F(LevelMapTest, AColourChangeOnTheMapIsKeptWhenItOpensAgain) {
  OpenAt(kFirst, false);
  ASSERT_GT(MapScreen().colorScheme.colors.size(), 1u);
  MapScreen().colorScheme.current = 1;
  map->Close();
  OpenAt(kFirst, false);
  EXPECT_EQ(MapScreen().colorScheme.current, 1);
  // A reload writes the scheme out and reads it back.
  map->ReloadMapDrawings();
  ASSERT_TRUE(map->IsShown());
  EXPECT_EQ(MapScreen().colorScheme.current, 1);
  EXPECT_EQ(log.Count("WE DID IT! Map Drawings"), 1);
}

// Under the sanitizers: fifty openings and closings, each with a few frames
// and a click, leave nothing behind that is used after it went.
TEST_F(LevelMapTest, FiftyOpeningsAndClosings) {
  CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  for (int i = 0; i < 50; ++i) {
    OpenAt(kFirst, i % 2 == 0);
    Frames(2);
    Widget().OnLevelBoxClicked(i % 3);
    Frames(2);
    map->Close();
  }
  EXPECT_FALSE(map->IsShown());
  EXPECT_EQ(tazzle::GetMapStarCounter(), nullptr);
}

TEST_F(LevelMapTest, AFadeInDuringAFadeOutReversesIt) {
  OpenAt(kFirst, false);
  tazzle::CLevelMapWidget& widget = Widget();
  vemo::CSmartPtr<vemo::CSprite> sprite = widget.backgroundSprites.at(0);
  const size_t before = widget.animations.size();
  widget.FadeSprite(sprite, true, 1000, 255);
  ASSERT_EQ(widget.animations.size(), before + 1);
  tazzle::CSimpleUpdatable* fade = widget.animations.back();
  widget.FadeSprite(sprite, false, 1000, 255);
  EXPECT_EQ(widget.animations.size(), before + 1);
  EXPECT_TRUE(fade->reversing);
}

// A box's thumbnail card is a collection of a frame and a picture; it shows
// while one of them is in a layer.
bool CardShows(const vemo::CSmartPtr<vemo::CSprite>& card) {
  const auto* parts = dynamic_cast<const vemo::CSpriteCollection*>(card.Get());
  if (parts == nullptr) return card->GetLayer() != nullptr;
  for (const auto& entry : parts->GetEntries())
    if (entry.sprite->GetLayer() != nullptr) return true;
  return false;
}

// However the pointer leaves a hovered box - a click that opens the sea
// view, the fade before a level, input blocked while a stroke is drawn - its
// thumbnail card goes at once; nothing steps a slide-out once the view that
// owned it is gone.
TEST_F(LevelMapTest, LeavingAHoveredBoxHidesItsThumbnailAtOnce) {
  CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  enum Way { kClickHarbour, kFadeOut, kBlockInput, kNewController };
  const struct {
    const char* what;
    Way way;
  } cases[] = {
      {"the harbour box is clicked and the sea view opens", kClickHarbour},
      {"the map fades out", kFadeOut},
      {"input is blocked for a stroke", kBlockInput},
      {"the mouse controller is replaced", kNewController},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAt(kFirst, false);
    Frames(2);
    tazzle::CCheapWidget* harbour = Box(0);
    ASSERT_NE(harbour, nullptr);
    vemo::CSmartPtr<vemo::CSprite> card = harbour->hoverSprite;
    ASSERT_TRUE(card);
    Widget().boxes.hovered = harbour;
    harbour->SetMouseState(true);
    ASSERT_TRUE(CardShows(card));  // the card slides in
    switch (c.way) {
      case kClickHarbour:
        Widget().OnLevelBoxClicked(0);
        Frames(80);
        ASSERT_FALSE(MapScreen().islandSelector->hidden);
        break;
      case kFadeOut:
        Widget().FadeOutAll(500);
        break;
      case kBlockInput:
        tazzle::SetMapInputBlocked(Widget().mouseController, Widget().cameraManager, true);
        break;
      case kNewController:
        Widget().MakeMouseController();
        break;
    }
    EXPECT_FALSE(CardShows(card));
    EXPECT_EQ(Widget().boxes.hovered, nullptr);
    map->Close();
  }
}

// Under map editing the island's background stays behind the editing
// thumbnails.
TEST_F(LevelMapTest, MapEditingKeepsTheIslandBackground) {
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditing = true;
  OpenAt(kFirst, false);
  const std::vector<vemo::CSmartPtr<vemo::CSprite>>& sprites = Widget().backgroundSprites;
  ASSERT_FALSE(sprites.empty());
  // The island's picture comes last, after the thumbnails.
  vemo::CSmartPtr<vemo::CSprite> island =
      tazzle::LoadSpriteFile(tazzle::GetIslandBackgroundFileName(Widget().currentIsland));
  ASSERT_TRUE(island);
  const vemo::CRect<int> last = sprites.back()->GetRect();
  EXPECT_EQ(last.w, island->GetRect().w);
  EXPECT_EQ(last.h, island->GetRect().h);
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditing = false;
}

// Both islands of the shipped map show without an error line, with every
// path kept, and a stroke drawn on island 2 is kept quietly too; a stroke
// with a point that is not a number is still reported.
TEST_F(LevelMapTest, BothShippedIslandsShowWithoutErrorLines) {
  const struct {
    const char* level;
    int island;
    float strokeX;
  } cases[] = {{kFirst, 1, 400.0f}, {"data/levels/level_06.xml", 2, 2900.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    log.Clear();
    OpenAt(c.level, false);
    Frames(5);
    tazzle::CLevelMapWidget& widget = Widget();
    ASSERT_EQ(widget.currentIsland, c.island);
    ASSERT_TRUE(widget.paths);
    EXPECT_EQ(widget.paths->Children.size(), 5u);
    vemo::CSmartPtr<vemo::CSprite> sprite = widget.pathsSprite;
    ASSERT_TRUE(sprite);
    widget.AddIslandDrawing(sprite, new tazzle::CTazzleDrawingData(
                                        {{c.strokeX, 500.0f}, {c.strokeX + 40.0f, 520.0f}},
                                        vemo::CColor<unsigned char>(0, 0, 0, 255),
                                        vemo::CVector2<int>(0, 0)));
    EXPECT_EQ(log.OfType(3), std::vector<std::string>()) << "island " << c.island;
    ASSERT_NE(widget.islandDrawing, nullptr);
    EXPECT_FALSE(widget.islandDrawing->Children.empty());
    widget.AddIslandDrawing(sprite, new tazzle::CTazzleDrawingData(
                                        {{std::nanf(""), 500.0f}, {c.strokeX, 520.0f}},
                                        vemo::CColor<unsigned char>(0, 0, 0, 255),
                                        vemo::CVector2<int>(0, 0)));
    EXPECT_EQ(log.Count("Level structure corrupted contains #ind elements"), 1);
    EXPECT_EQ(log.Count("Skipping this drawing for safty"), 1);
    map->Close();
  }
}

// A popup opened before the map (a file dropped at start-up) stays in reach:
// the island view's widget, which covers the whole desktop, lets the pointer
// through outside map editing.
TEST_F(LevelMapTest, APopupOpenedBeforeTheMapStillGetsThePointer) {
  class CClickCounter : public vemo::ui::CWidget {
   public:
    CClickCounter()
        : CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(), vemo::CRect<int>(100, 100, 50, 50),
                  false, "popup", "") {}
    void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
      if (event.type == vemo::ui::IEvent::event_mouse_button_down) ++presses;
    }
    int presses = 0;
  };
  vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
  auto* popup = new CClickCounter;
  OpenAt(kFirst, false);
  vemo::ui::CMouseEvent press(vemo::ui::IEvent::event_mouse_button_down, 120, 120, 1, nullptr);
  vemo::ui::CDesktopWidget::GetSingletonPtr()->HandleEvent(press);
  EXPECT_EQ(popup->presses, 1);
  delete popup;
}

// The sea view shows both islands: a stroke drawn on it beside island 2 is
// kept without an error line, a corrupt one is still reported and dropped.
TEST_F(LevelMapTest, AStrokeOnTheSeaBesideIslandTwoIsKeptWithoutAnErrorLine) {
  OpenAt(kFirst, false);
  tazzle::CIslandSelector& sea = *MapScreen().islandSelector;
  ASSERT_FALSE(sea.seaSprites.empty());
  const vemo::CSmartPtr<vemo::CSprite> sprite = sea.seaSprites.front();
  ASSERT_NE(sea.seaDrawing, nullptr);
  const size_t strokes = sea.seaDrawing->Children.size();
  log.Clear();
  sea.AddSeaDrawing(sprite, new tazzle::CTazzleDrawingData({{2900.0f, 1300.0f}, {2940.0f, 1320.0f}},
                                                           vemo::CColor<unsigned char>(0, 0, 0, 255),
                                                           vemo::CVector2<int>(0, 0)));
  EXPECT_EQ(log.OfType(3), std::vector<std::string>());
  EXPECT_EQ(sea.seaDrawing->Children.size(), strokes + 1);
  sea.AddSeaDrawing(sprite, new tazzle::CTazzleDrawingData({{std::nanf(""), 1300.0f}, {2940.0f, 1320.0f}},
                                                           vemo::CColor<unsigned char>(0, 0, 0, 255),
                                                           vemo::CVector2<int>(0, 0)));
  EXPECT_EQ(log.Count("Level structure corrupted contains #ind elements"), 1);
  EXPECT_EQ(sea.seaDrawing->Children.size(), strokes + 1);
}

}  // namespace
