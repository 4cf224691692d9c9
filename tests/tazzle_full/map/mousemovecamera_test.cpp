// The map camera on a hand-driven clock: edge scrolling (the speed reached at
// the window edge and inside a band, the fall outside, the 16 ms pacing, the
// clamp to the camera rectangle), glides that hold scrolling back until they
// end, and the camera manager choosing island settings, following the ball
// and resting while disabled. Where the camera comes to rest it frames the
// boxes: a hand-made row of boxes, and the shipped islands with the ball on
// each box, their views against box rectangles worked out from the shipped
// map data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using tazzle::CCamera;
using tazzle::CCameraManager;
using tazzle::CMouseMoveCamera;
using Vec = vemo::CVector2<float>;

void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

std::string CameraFile(float scale, float lowX, float highX) {
  return "<MouseMoveCamera><CameraRectLow x=\"" + std::to_string(lowX) +
         "\" y=\"0\"/><CameraRectHigh x=\"" + std::to_string(highX) +
         "\" y=\"768\"/><CameraScale>" + std::to_string(scale) + "</CameraScale></MouseMoveCamera>\n";
}

class MapCameraTest : public ::testing::Test {
 protected:
  MapCameraTest() : clock(vemo::testing::InstallFakeClock(1000)) {
    WriteFile("data/level_list.xml", "<LevelList version=\"2\"/>\n");
    WriteFile("data/map/cam_a.xml", CameraFile(0.5f, 100.0f, 900.0f));
    WriteFile("data/map/cam_b.xml", CameraFile(2.0f, 0.0f, 1024.0f));
    WriteFile("data/map/cam_2.xml", CameraFile(1.0f, 2000.0f, 3000.0f));
    WriteFile("data/map/islands_and_cameras.xml",
              "<IslandsAndCameras>"
              "<IslandCameraData island_id=\"1\" camera_filename=\"data/map/cam_a.xml\"/>"
              "<IslandCameraData island_id=\"1\" camera_filename=\"data/map/cam_b.xml\"/>"
              "<IslandCameraData island_id=\"2\" camera_filename=\"data/map/cam_2.xml\"/>"
              "</IslandsAndCameras>\n");
  }
  ~MapCameraTest() override {
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::CGlobalAppTimer::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  void Step(CMouseMoveCamera* camera, unsigned int milliseconds = 16) {
    clock->Advance(milliseconds);
    camera->Update();
  }
  static Vec Position() { return CCamera::GetSingletonPtr()->GetPosition(); }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
};

TEST_F(MapCameraTest, EdgeScrollingTable) {
  struct Case {
    const char* what;
    int x;
    int y;
    int steps;
    Vec velocity;
  };
  const Case cases[] = {
      {"at the left edge: -3 after ten steps", 0, 384, 10, {-3.0f, 0.0f}},
      {"halfway into the left band: settles at -0.85", 40, 384, 60, {-0.85f, 0.0f}},
      {"at the right edge", 1024, 384, 10, {3.0f, 0.0f}},
      {"left and top bands at once", 0, 0, 10, {-3.0f, -3.0f}},
      {"bottom band, 65 high", 512, 768, 10, {0.0f, 3.0f}},
      {"outside the bands", 512, 384, 10, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    CMouseMoveCamera camera;
    CCamera::GetSingletonPtr()->SetPosition(Vec(512.0f, 384.0f));
    camera.SetState(CMouseMoveCamera::Scrolling);
    camera.OnMouseMove(c.x, c.y);
    for (int i = 0; i < c.steps; ++i) Step(&camera);
    EXPECT_NEAR(camera.GetVelocity().x, c.velocity.x, 1e-4) << c.what;
    EXPECT_NEAR(camera.GetVelocity().y, c.velocity.y, 1e-4) << c.what;
    // The next step moves the camera against the velocity.
    const Vec before = Position();
    Step(&camera);
    EXPECT_NEAR(Position().x, before.x - camera.GetVelocity().x, 1e-3) << c.what;
    EXPECT_NEAR(Position().y, before.y - camera.GetVelocity().y, 1e-3) << c.what;
  }
}

TEST_F(MapCameraTest, SpeedFallsByAQuarterOutsideAndShortStepsDoNothing) {
  CMouseMoveCamera camera;
  camera.SetState(CMouseMoveCamera::Scrolling);
  camera.OnMouseMove(0, 384);
  for (int i = 0; i < 10; ++i) Step(&camera);
  ASSERT_NEAR(camera.GetVelocity().x, -3.0f, 1e-5);
  camera.OnMouseMove(512, 384);
  Step(&camera, 15);  // too early: nothing at all
  EXPECT_NEAR(camera.GetVelocity().x, -3.0f, 1e-5);
  const Vec before = Position();
  Step(&camera, 1);
  EXPECT_NEAR(camera.GetVelocity().x, -0.75f, 1e-5);
  EXPECT_NEAR(Position().x, before.x + 0.75f, 1e-3);
  Step(&camera);
  EXPECT_NEAR(camera.GetVelocity().x, -0.1875f, 1e-5);
}

TEST_F(MapCameraTest, TheCameraStaysInItsRectangle) {
  CMouseMoveCamera camera;
  camera.CameraRectHigh = Vec(520.0f, 768.0f);
  camera.SetState(CMouseMoveCamera::Scrolling);
  CCamera::GetSingletonPtr()->SetPosition(Vec(512.0f, 384.0f));
  camera.OnMouseMove(0, 384);
  for (int i = 0; i < 30; ++i) Step(&camera);
  EXPECT_FLOAT_EQ(Position().x, 520.0f);
  camera.SetCameraPosition(-50.0f, 9000.0f);
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  EXPECT_FLOAT_EQ(Position().y, 768.0f);
  // Inactive until settings are loaded: no step moves anything.
  CMouseMoveCamera idle;
  idle.OnMouseMove(0, 0);
  for (int i = 0; i < 5; ++i) Step(&idle);
  EXPECT_FLOAT_EQ(idle.GetVelocity().x, 0.0f);
}

TEST_F(MapCameraTest, TargetsCentreABoxByTheCameraScale) {
  CMouseMoveCamera camera;
  camera.CameraRectLow = Vec(0.0f, 0.0f);
  camera.CameraRectHigh = Vec(2000.0f, 1000.0f);
  struct Case {
    float scale;
    Vec p;
    Vec target;
  };
  const Case cases[] = {{1.0f, {100.0f, 200.0f}, {924.0f, 568.0f}},
                        {0.0f, {100.0f, 200.0f}, {1000.0f, 500.0f}},
                        {0.5f, {100.0f, 200.0f}, {962.0f, 534.0f}},
                        {1.0f, {-3000.0f, 200.0f}, {2000.0f, 568.0f}}};
  for (const Case& c : cases) {
    camera.CameraScale = c.scale;
    const Vec target = camera.GetTargetFor(c.p);
    EXPECT_FLOAT_EQ(target.x, c.target.x) << c.scale;
    EXPECT_FLOAT_EQ(target.y, c.target.y) << c.scale;
  }
}

// A row of 88 pixel boxes at the height of the window's middle; the camera
// moves along x only, in [0, 400], so the view's left edge (512 - x at zoom
// 1) lies in [112, 512] and its right edge 1024 further.
TEST_F(MapCameraTest, FramingMovesTheLeastThatKeepsTheBoxesWholeInTheirOrder) {
  CMouseMoveCamera camera;
  camera.CameraRectLow = Vec(0.0f, 384.0f);
  camera.CameraRectHigh = Vec(400.0f, 384.0f);
  using Rect = vemo::CRect<float>;
  const auto box = [](float left) { return Rect(left, 340.0f, 88.0f, 88.0f); };
  struct Case {
    const char* name;
    float preferred;
    std::vector<Rect> keep;
    std::vector<Rect> boxes;
    float x;
  };
  const Case cases[] = {
      // A box cut at the left edge (312): 12 more pixels show it, 76 fewer
      // would hide it.
      {"cut box shown", 200.0f, {}, {box(300.0f)}, 212.0f},
      // The ball's box and the next one fit: the right edge goes out to 1388.
      {"next box shown", 400.0f, {box(600.0f), box(1300.0f)}, {}, 148.0f},
      // They do not fit (1188 pixels): the ball's box stays whole, from the
      // preferred view (left edge 262) the least way, and the next box is
      // wholly outside, so not cut.
      {"ball first", 250.0f, {box(200.0f), box(1300.0f)}, {box(200.0f), box(1300.0f)}, 312.0f},
      // Two next boxes that do not fit together: the earlier one wins.
      {"earlier next box", 300.0f, {box(500.0f), box(1200.0f), box(150.0f)}, {}, 248.0f},
      {"earlier next box, swapped", 300.0f, {box(500.0f), box(150.0f), box(1200.0f)}, {}, 362.0f},
      // Nothing cut: the preferred position stands.
      {"nothing to do", 300.0f, {box(500.0f)}, {box(500.0f), box(1400.0f)}, 300.0f},
      // Outside the rectangle: clamped first.
      {"clamped", -80.0f, {}, {box(600.0f)}, 0.0f},
  };
  for (const Case& c : cases) {
    const Vec at = camera.FrameBoxes(Vec(c.preferred, 384.0f), c.keep, c.boxes);
    EXPECT_FLOAT_EQ(at.x, c.x) << c.name;
    EXPECT_FLOAT_EQ(at.y, 384.0f) << c.name;
  }
  // The view at zoom 2 is half as wide, about the same middle.
  camera.CameraScale = 2.0f;
  const Rect view = camera.GetViewAt(Vec(512.0f, 384.0f));
  EXPECT_FLOAT_EQ(view.x, 256.0f);
  EXPECT_FLOAT_EQ(view.w, 512.0f);
  EXPECT_FLOAT_EQ(view.y, 192.0f);
  EXPECT_FLOAT_EQ(view.h, 384.0f);
}

// The shipped islands: every box can be scrolled wholly into view; with the
// ball on a box, where the map opens (and the camera comes to rest), each box of the island (72 x
// 72 about its map position) lies wholly inside the 1024 x 768 view or wholly outside it, the
// ball's box inside, and so is the box to play next with its arrow (40 x 48,
// bobbing from 26 to 125 pixels above the box's centre) where the two fit.
// The views were worked out by hand from the map data (map_data.xml) and the
// camera files: on island 1 (x 86..512 before five stars, -64..512 after,
// y 102..384) the view shows x 512 - cx .. 1536 - cx of the map.
// The shipped map's data and camera files, copied into the test's data/map/,
// and its levels read.
void LoadTheShippedMap(tazzle::CLevelMapData* data) {
  for (const char* file : {"map_data.xml", "camera_island01_stars00.xml",
                           "camera_island01_stars05.xml", "camera_island02.xml"}) {
    std::filesystem::copy_file(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/map/" + file,
                               std::string("data/map/") + file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  tazzle::LoadLevelMapData(data, "data/map/map_data.xml");
}

// The shipped map with its levels won up to `completed`, in play order (the
// sixth box is island 1's harbour, not a level); the other boxes count as won.
void WinUpTo(tazzle::CLevelMapData* data, int completed) {
  for (size_t i = 0; i < data->levels.size(); ++i) {
    tazzle::CLevelEntry& entry = data->levels[i];
    const int order = static_cast<int>(i) < 6 ? static_cast<int>(i) : static_cast<int>(i) - 1;
    entry.completed = entry.type != 0 || order <= completed;
  }
}

// The camera manager with the ball at box `ball`, on its island, and the
// camera settings of `cameraFile`.
void PlaceTheBall(CCameraManager* manager, const vemo::CSmartPtr<tazzle::CBallRoller>& roller,
                  const tazzle::CLevelMapData& data, int ball, const char* cameraFile) {
  manager->ballRoller = roller;
  manager->currentIsland = data.levels[ball].island_id;
  manager->camera.LoadSettings(cameraFile);
}

TEST_F(MapCameraTest, TheShippedIslandsOpenWithNoBoxCutAtTheEdge) {
  tazzle::CLevelMapData data;
  LoadTheShippedMap(&data);
  ASSERT_EQ(data.levels.size(), 12u);
  struct Case {
    const char* name;
    int completed;  // levels won, in play order (map boxes 1-5, 7-11)
    int ball;       // the ball's box
    const char* cameraFile;
    int next;  // the open box whose arrow shows with the ball, or -1
    Vec camera;
  };
  const Case cases[] = {
      // Box 1 centred gives x 512 (view 0..1024), which cuts box 4 (1024..1096
      // with its room to 1104): x 432 shows it.
      {"new player", 1, 1, "data/map/camera_island01_stars00.xml", 2, {432.0f, 102.0f}},
      // Box 2 centred: x 464 (view 48..1072) cuts box 4.
      {"level 2 won", 2, 2, "data/map/camera_island01_stars00.xml", 3, {432.0f, 208.0f}},
      // Box 3 centred: x 204 (view 308..1332) cuts box 1 (294..366) and box
      // 5 (1264..1336, and at the top). Island 1's harbour has an arrow too
      // (the way to the sea), and it fits beside box 4: x 376 (view
      // 136..1160) shows it, box 1 whole and leaves box 5 out.
      {"level 3 won", 3, 3, "data/map/camera_island01_stars00.xml", 4, {376.0f, 108.0f}},
      {"level 4 won", 4, 4, "data/map/camera_island01_stars00.xml", 5, {86.0f, 288.0f}},
      // Box 5 at the rectangle's end, x -64 (view 576..1600), cuts box 2
      // (524..596); the harbour (its arrow) is too far to come along.
      {"island 1 won", 5, 5, "data/map/camera_island01_stars05.xml", -1, {-4.0f, 384.0f}},
      {"island 2 harbour", 5, 6, "data/map/camera_island02.xml", 7, {-1488.0f, 102.0f}},
      // Box 9 centred: x -1826 (view 2338..3362) cuts box 7 (2324..2396) and
      // box 11 (3324..3396); x -1780 shows box 7 and leaves box 11 out.
      {"level 8 won", 8, 9, "data/map/camera_island02.xml", 10, {-1780.0f, 148.0f}},
  };
  // Each box, with an arrow over it, can be scrolled wholly into view
  // within its island's rectangle: the view's left edge reaches from
  // 512 - high.x to 512 - low.x, its top from 384 - high.y to 384 - low.y.
  for (const char* file :
       {"data/map/camera_island01_stars00.xml", "data/map/camera_island01_stars05.xml",
        "data/map/camera_island02.xml"}) {
    SCOPED_TRACE(file);
    CMouseMoveCamera camera;
    camera.LoadSettings(file);
    const int island = std::string(file).find("island02") != std::string::npos ? 2 : 1;
    for (const tazzle::CLevelEntry& entry : data.levels) {
      if (entry.island_id != island) continue;
      const float x = static_cast<float>(entry.GfxPosition.x);
      const float y = static_cast<float>(entry.GfxPosition.y);
      EXPECT_GE(x - 36.0f, 512.0f - camera.CameraRectHigh.x) << entry.id;
      EXPECT_LE(x + 36.0f, 1536.0f - camera.CameraRectLow.x) << entry.id;
      EXPECT_GE(y - 125.0f, 384.0f - camera.CameraRectHigh.y) << entry.id;
      EXPECT_LE(y + 36.0f, 1152.0f - camera.CameraRectLow.y) << entry.id;
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinUpTo(&data, c.completed);
    vemo::CSmartPtr<tazzle::CBallRoller> roller(new tazzle::CBallRoller(data, c.ball));
    CCameraManager manager(&data.levels, false);
    PlaceTheBall(&manager, roller, data, c.ball, c.cameraFile);
    const Vec at = manager.GetTargetForBox(c.ball);
    EXPECT_FLOAT_EQ(at.x, c.camera.x);
    EXPECT_FLOAT_EQ(at.y, c.camera.y);
    const float left = 512.0f - at.x, top = 384.0f - at.y;
    const float right = left + 1024.0f, bottom = top + 768.0f;
    for (size_t i = 0; i < data.levels.size(); ++i) {
      const tazzle::CLevelEntry& entry = data.levels[i];
      if (entry.island_id != manager.currentIsland) continue;
      const float x = static_cast<float>(entry.GfxPosition.x);
      const float y = static_cast<float>(entry.GfxPosition.y);
      const float above = static_cast<int>(i) == c.next ? 125.0f : 36.0f;
      const bool inside =
          x - 36.0f >= left && x + 36.0f <= right && y - above >= top && y + 36.0f <= bottom;
      const bool outside =
          x + 36.0f <= left || x - 36.0f >= right || y + 36.0f <= top || y - 36.0f >= bottom;
      EXPECT_TRUE(inside || outside) << "box " << i;
      if (static_cast<int>(i) == c.ball || static_cast<int>(i) == c.next) {
        EXPECT_TRUE(inside) << "box " << i;
      }
    }
  }
}

// Where the camera comes to rest once the map has opened: where the ball's
// box and the box to play next show together, the framed target of the
// ball's box; where they lie too far apart (a won island's last box and its
// harbour, whose arrow then shows the way to the sea), a view that shows
// the harbour whole with its arrow. Worked out by hand as above: on island 1
// (x -64..512, y 102..384) the harbour (180, 860) centred is x 844, y -92,
// clamped to (512, 102): view 0..1024, 282..1050, which cuts box 4 (1016..
// 1104); x 432 (view 80..1104) shows it and keeps the harbour (136..224). On
// island 2 (x -2064..-1488) the harbour (2180, 860) gives x -1488, y 102
// (view 2000..3024, 282..1050), which holds the harbour (2136..2224, 730..904)
// and leaves box 10 (3036..3124 with its room) out.
TEST_F(MapCameraTest, AWonIslandComesToRestOnItsHarbour) {
  tazzle::CLevelMapData data;
  LoadTheShippedMap(&data);
  ASSERT_EQ(data.levels.size(), 12u);
  struct Case {
    const char* name;
    int completed;
    int ball;
    const char* cameraFile;
    int shown;  // the box whole in view, with its arrow
    Vec camera;
  };
  const Case cases[] = {
      // As GetTargetForBox: the ball and the next box show together.
      {"level 2 won", 2, 2, "data/map/camera_island01_stars00.xml", 3, {432.0f, 208.0f}},
      {"level 8 won", 8, 9, "data/map/camera_island02.xml", 10, {-1780.0f, 148.0f}},
      {"island 1 won", 5, 5, "data/map/camera_island01_stars05.xml", 0, {432.0f, 102.0f}},
      {"both islands won", 10, 11, "data/map/camera_island02.xml", 6, {-1488.0f, 102.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WinUpTo(&data, c.completed);
    vemo::CSmartPtr<tazzle::CBallRoller> roller(new tazzle::CBallRoller(data, c.ball));
    CCameraManager manager(&data.levels, false);
    PlaceTheBall(&manager, roller, data, c.ball, c.cameraFile);
    const Vec at = manager.GetRestingTargetForBox(c.ball);
    EXPECT_FLOAT_EQ(at.x, c.camera.x);
    EXPECT_FLOAT_EQ(at.y, c.camera.y);
    const float left = 512.0f - at.x, top = 384.0f - at.y;
    const float x = static_cast<float>(data.levels[c.shown].GfxPosition.x);
    const float y = static_cast<float>(data.levels[c.shown].GfxPosition.y);
    EXPECT_TRUE(x - 36.0f >= left && x + 36.0f <= left + 1024.0f && y - 125.0f >= top &&
                y + 36.0f <= top + 768.0f);
  }
}

TEST_F(MapCameraTest, AGlideHoldsScrollingBackUntilItEnds) {
  CMouseMoveCamera camera;
  camera.OnMouseMove(0, 384);
  camera.GlideTo(Vec(600.0f, 400.0f), 100);
  EXPECT_EQ(camera.GetState(), CMouseMoveCamera::Animating);
  int steps = 0;
  while (camera.GetState() == CMouseMoveCamera::Animating && steps < 50) {
    EXPECT_FLOAT_EQ(camera.GetVelocity().x, 0.0f);
    Step(&camera, 17);
    ++steps;
  }
  EXPECT_GE(steps, 6);
  EXPECT_LT(steps, 50);
  // The step that saw the glide end scrolled at once.
  EXPECT_NEAR(camera.GetVelocity().x, -0.3f, 1e-5);
}

TEST_F(MapCameraTest, IslandsTakeTheEarlierMatchingFileAndTheSameIslandStartsNoGlide) {
  tazzle::CXmlResourceManager resources;
  CCameraManager manager(nullptr, false);
  manager.ReadIslandCameras(&resources);
  ASSERT_EQ(manager.islandCameras.size(), 3u);
  manager.SetIsland(1, 100);
  EXPECT_EQ(manager.currentIsland, 1);
  EXPECT_FLOAT_EQ(manager.camera.CameraScale, 0.5f);  // cam_a, not the overlapping cam_b
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Animating);
  for (int i = 0; i < 20; ++i) Step(&manager.camera, 17);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Scrolling);
  // The glide ended on the rectangle's centre at the island's zoom.
  EXPECT_FLOAT_EQ(Position().x, 500.0f);
  EXPECT_FLOAT_EQ(CCamera::GetSingletonPtr()->GetZoom(), 0.5f);
  manager.SetIsland(1, 100);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Scrolling);
  EXPECT_TRUE(manager.camera.GetAnimator().IsFinished());
  // No entry for the island: the settings stay, the glide still runs.
  manager.SetIsland(7, 100);
  EXPECT_FLOAT_EQ(manager.camera.CameraScale, 0.5f);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Animating);
}

TEST_F(MapCameraTest, TheManagerFollowsTheBallWhileEnabled) {
  tazzle::CLevelMapData data;
  data.levels.resize(3);
  data.levels[0].island_id = 1;
  data.levels[0].GfxPosition = vemo::CVector2<int>(300, 300);
  data.levels[1].island_id = 1;
  data.levels[1].GfxPosition = vemo::CVector2<int>(700, 400);
  data.levels[2].island_id = 2;
  data.levels[2].GfxPosition = vemo::CVector2<int>(2500, 400);
  vemo::CSmartPtr<tazzle::CBallRoller> roller(new tazzle::CBallRoller(data, 0));
  tazzle::CXmlResourceManager resources;
  vemo::CSmartPtr<CCameraManager> manager;
  tazzle::UpdateCameraManager(&manager, &data.levels, roller, -1, &resources, false);
  ASSERT_NE(manager.Get(), nullptr);
  // The island came from the ball's box; the camera stands on its target at once.
  EXPECT_EQ(manager->currentIsland, 1);
  EXPECT_EQ(manager->lastLevel, 0);
  EXPECT_EQ(manager->camera.GetState(), CMouseMoveCamera::Scrolling);
  const Vec target = manager->camera.GetTargetFor(Vec(300.0f, 300.0f));
  EXPECT_FLOAT_EQ(Position().x, target.x);

  // Blocked input: the ball's move is not followed until unblocked.
  manager->SetInputBlocked(true);
  roller->currentIndex = 1;
  clock->Advance(17);
  manager->Update();
  EXPECT_EQ(manager->lastLevel, 0);
  manager->SetInputBlocked(false);
  clock->Advance(17);
  manager->Update();
  EXPECT_EQ(manager->lastLevel, 1);
  EXPECT_EQ(manager->camera.GetState(), CMouseMoveCamera::Animating);

  // A box on another island switches the island's settings too.
  roller->currentIndex = 2;
  clock->Advance(17);
  manager->Update();
  EXPECT_EQ(manager->currentIsland, 2);
  EXPECT_FLOAT_EQ(manager->camera.CameraRectLow.x, 2000.0f);
  for (int i = 0; i < 120; ++i) {
    clock->Advance(17);
    manager->Update();
  }
  EXPECT_FLOAT_EQ(Position().x, manager->camera.GetTargetFor(Vec(2500.0f, 400.0f)).x);

  // An index outside the boxes is remembered and moves nothing.
  roller->currentIndex = 9;
  const Vec before = Position();
  clock->Advance(17);
  manager->Update();
  EXPECT_EQ(manager->lastLevel, 9);
  EXPECT_FLOAT_EQ(Position().x, before.x);

  // Later calls switch the island with a glide, whatever the enabled flag.
  manager->SetInputBlocked(true);
  tazzle::UpdateCameraManager(&manager, &data.levels, roller, 1, &resources, false);
  EXPECT_EQ(manager->currentIsland, 1);
  EXPECT_EQ(manager->camera.GetState(), CMouseMoveCamera::Animating);
}

TEST_F(MapCameraTest, MapEditingLeavesTheCameraAlone) {
  tazzle::CLevelMapData data;
  data.levels.resize(1);
  data.levels[0].island_id = 1;
  vemo::CSmartPtr<tazzle::CBallRoller> roller(new tazzle::CBallRoller(data, 0));
  tazzle::CXmlResourceManager resources;
  vemo::CSmartPtr<CCameraManager> manager;
  tazzle::UpdateCameraManager(&manager, &data.levels, roller, -1, &resources, true);
  ASSERT_NE(manager.Get(), nullptr);
  EXPECT_FALSE(manager->enabled);
  EXPECT_EQ(manager->currentIsland, -1);
  EXPECT_EQ(manager->camera.GetState(), CMouseMoveCamera::Inactive);
  EXPECT_EQ(manager->ballRoller.Get(), roller.Get());
}

}  // namespace
