// The map camera on a hand-driven clock: edge scrolling (the speed reached at
// the window edge and inside a band, the fall outside, the 16 ms pacing, the
// clamp to the camera rectangle), glides that hold scrolling back until they
// end, and the camera manager choosing island settings, following the ball
// and resting while disabled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tazzle_full/presentation/ccamera.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/ui/cballroller.h"
#include "tazzle_full/ui/cmousemovecamera.h"
#include "tazzle_full/utils/ctazzlelevellist.h"
#include "tazzle_full/utils/cxmlresourcemanager.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using tazzle::CCamera;
using tazzle::CCameraManager;
using tazzle::CMouseMoveCamera;
using Vec = vemo::CVector2<float>;

// Drives map cameras through mouse positions, glides and island choices, then reads the outcome
// from the shared CCamera singleton. Velocity and state belong to each CMouseMoveCamera, while the
// position outlives it in the singleton, so tests set the position wherever the starting point
// matters. A CCameraManager holds one such camera, loads its settings from the files the fixture
// writes, and steers it by the ball roller's index. Scrolling and glides progress only when the
// clock is advanced first and an update follows.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << text;
}

// Settings for one camera rectangle, with y fixed at 0 to 768 so that the files differ only in
// their x range and scale.
std::string CameraFile(float scale, float lowX, float highX) {
  return "<MouseMoveCamera><CameraRectLow x=\"" + std::to_string(lowX) +
         "\" y=\"0\"/><CameraRectHigh x=\"" + std::to_string(highX) +
         "\" y=\"768\"/><CameraScale>" + std::to_string(scale) + "</CameraScale></MouseMoveCamera>\n";
}

// The member env is declared before clock, so the game environment exists before the fake clock is
// installed and the files are written, and it is destroyed last, after the destructor body has
// cleared the singletons.
class MapCameraTest : public ::testing::Test {
 protected:
  MapCameraTest() : clock(vemo::testing::InstallFakeClock(1000)) {
    WriteFile("data/level_list.xml", "<LevelList version=\"2\"/>\n");
    WriteFile("data/map/cam_a.xml", CameraFile(0.5f, 100.0f, 900.0f));
    WriteFile("data/map/cam_b.xml", CameraFile(2.0f, 0.0f, 1024.0f));
    WriteFile("data/map/cam_2.xml", CameraFile(1.0f, 2000.0f, 3000.0f));
    // Island 1 is listed twice on purpose: the order of these entries decides between cam_a and
    // cam_b. Island 7, used later, has no entry at all.
    WriteFile("data/map/islands_and_cameras.xml",
              "<IslandsAndCameras>"
              "<IslandCameraData island_id=\"1\" camera_filename=\"data/map/cam_a.xml\"/>"
              "<IslandCameraData island_id=\"1\" camera_filename=\"data/map/cam_b.xml\"/>"
              "<IslandCameraData island_id=\"2\" camera_filename=\"data/map/cam_2.xml\"/>"
              "</IslandsAndCameras>\n");
  }
  ~MapCameraTest() override {
    // The level list and the timers are global, so they are dropped here; otherwise the next test
    // would meet this test's level list and clock.
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::CGlobalAppTimer::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Advances the clock before the update, because the camera measures the time since its last
  // accepted step. The default of 16 ms is the shortest interval that counts as a step.
  void Step(CMouseMoveCamera* camera, unsigned int milliseconds = 16) {
    clock->Advance(milliseconds);
    camera->Update();
  }
  static Vec Position() { return CCamera::GetSingletonPtr()->GetPosition(); }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
};

// Each row runs a new camera from rest. At an edge the speed grows by 0.3 a step, so ten steps
// give 3; the row at x = 40 needs many more, since it must settle to within 0.0001 of its lower
// limit.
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
    // The singleton keeps the position the previous row left behind, so each row starts again from
    // the middle.
    CCamera::GetSingletonPtr()->SetPosition(Vec(512.0f, 384.0f));
    camera.SetState(CMouseMoveCamera::Scrolling);
    camera.OnMouseMove(c.x, c.y);
    for (int i = 0; i < c.steps; ++i) Step(&camera);
    EXPECT_NEAR(camera.GetVelocity().x, c.velocity.x, 1e-4) << c.what;
    EXPECT_NEAR(camera.GetVelocity().y, c.velocity.y, 1e-4) << c.what;
    // The next step moves the camera against the velocity.
    const Vec before = Position();
    // The velocity is read after this step, because the step first updates the speed and then
    // moves by the new value. With -3 on x the camera position grows by 3.
    Step(&camera);
    EXPECT_NEAR(Position().x, before.x - camera.GetVelocity().x, 1e-3) << c.what;
    EXPECT_NEAR(Position().y, before.y - camera.GetVelocity().y, 1e-3) << c.what;
  }
}

// Outside the bands each step keeps a quarter of the speed: -3 becomes -0.75, then -0.1875.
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
  // A refused update must not restart the interval: the 15 ms before and this 1 ms add up to 16,
  // so this call is a full step.
  Step(&camera, 1);
  EXPECT_NEAR(camera.GetVelocity().x, -0.75f, 1e-5);
  EXPECT_NEAR(Position().x, before.x + 0.75f, 1e-3);
  Step(&camera);
  EXPECT_NEAR(camera.GetVelocity().x, -0.1875f, 1e-5);
}

TEST_F(MapCameraTest, TheCameraStaysInItsRectangle) {
  CMouseMoveCamera camera;
  // Only 8 units are left between the start at 512 and this limit, so thirty steps at the left
  // edge would carry the camera well past it without the clamp.
  camera.CameraRectHigh = Vec(520.0f, 768.0f);
  camera.SetState(CMouseMoveCamera::Scrolling);
  CCamera::GetSingletonPtr()->SetPosition(Vec(512.0f, 384.0f));
  camera.OnMouseMove(0, 384);
  for (int i = 0; i < 30; ++i) Step(&camera);
  EXPECT_FLOAT_EQ(Position().x, 520.0f);
  // Setting a position directly is clamped as well, on each axis by itself: -50 rises to 0 and
  // 9000 drops to 768.
  camera.SetCameraPosition(-50.0f, 9000.0f);
  EXPECT_FLOAT_EQ(Position().x, 0.0f);
  EXPECT_FLOAT_EQ(Position().y, 768.0f);
  // Inactive until settings are loaded: no step moves anything.
  CMouseMoveCamera idle;
  idle.OnMouseMove(0, 0);
  for (int i = 0; i < 5; ++i) Step(&idle);
  EXPECT_FLOAT_EQ(idle.GetVelocity().x, 0.0f);
}

// The target blends the rectangle's centre with the point (1024 - x, 768 - y), weighted by the
// scale. For x = 100 the two values are 1000 and 924, so scale 0 gives 1000, scale 1 gives 924 and
// scale 0.5 gives 962. The result is then clamped: x = -3000 would give 4024 and ends at 2000.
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

TEST_F(MapCameraTest, AGlideHoldsScrollingBackUntilItEnds) {
  CMouseMoveCamera camera;
  // The mouse already rests on the left edge before the glide starts, so a scroll is waiting and
  // would show in the velocity if the glide let it through.
  camera.OnMouseMove(0, 384);
  camera.GlideTo(Vec(600.0f, 400.0f), 100);
  EXPECT_EQ(camera.GetState(), CMouseMoveCamera::Animating);
  int steps = 0;
  // The bound of 50 keeps a glide that never ends from hanging the test. Five steps of 17 ms reach
  // only 85 of the 100 ms, so at least six are needed.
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
  // Twenty steps make 340 ms, well beyond the 100 ms glide.
  for (int i = 0; i < 20; ++i) Step(&manager.camera, 17);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Scrolling);
  // The glide ended on the rectangle's centre at the island's zoom.
  EXPECT_FLOAT_EQ(Position().x, 500.0f);
  EXPECT_FLOAT_EQ(CCamera::GetSingletonPtr()->GetZoom(), 0.5f);
  // Asking for the current island again must leave the finished animator alone, or the map would
  // glide each time the same island is set.
  manager.SetIsland(1, 100);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Scrolling);
  EXPECT_TRUE(manager.camera.GetAnimator().IsFinished());
  // No entry for the island: the settings stay, the glide still runs.
  manager.SetIsland(7, 100);
  EXPECT_FLOAT_EQ(manager.camera.CameraScale, 0.5f);
  EXPECT_EQ(manager.camera.GetState(), CMouseMoveCamera::Animating);
}

// Follows one manager through its whole life, so the order matters: each part starts from the
// island, level and glide the part before left.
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
  // With an empty manager pointer this call creates the manager. The island -1 leaves the choice
  // to the ball, whose index 0 is a level on island 1.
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
  // Changing the index by hand stands for a ball that has reached another level; the manager
  // notices it by comparing with lastLevel in its next update.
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
  // These steps cover 2040 ms, enough for the glide to finish. Island 2 has scale 1, so the box at
  // x = 2500 gives 1024 - 2500 = -1476, which is clamped to 2000.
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
  // The manager exists now, so the same call takes the island it is given instead of asking the
  // ball.
  tazzle::UpdateCameraManager(&manager, &data.levels, roller, 1, &resources, false);
  EXPECT_EQ(manager->currentIsland, 1);
  EXPECT_EQ(manager->camera.GetState(), CMouseMoveCamera::Animating);
}

// With the last argument true the manager is still created and given the ball roller, but it is
// disabled, takes no island and leaves its camera inactive.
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
