// The game camera: the world-to-scene scale, the view transform and its
// inverse (exact also for turned and moved views), the angle cache, and the
// engine's current camera while the camera lives and after it is gone.
#include "vemo/gfx/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"

namespace {

using tazzle::CCamera;
using Vec = vemo::CVector2<float>;
using IVec = vemo::CVector2<int>;

// A quarter turn in radians. Rounded to float, its cosine comes out near 0 but not exactly 0, so
// the checks on the turned view use tolerances.
constexpr float kHalfPi = 1.57079633f;

// Sends a rectangle of zero size and zero rotation through the view, so x and y of the result are
// where the point itself is shown and rotation is the view's own angle, with nothing added by the
// caller.
vemo::ICamera::CTransformResult TransformPoint(const CCamera& camera, const Vec& p) {
  return camera.GetTransformer()->Transform(vemo::CRect<float>(p.x, p.y, 0.0f, 0.0f), 0.0f);
}

TEST(Camera, WorldAndScenePointsConvertThroughTheFixedScale) {
  // The environment is built before the singleton is fetched and lives to the end of the test, so
  // the raw camera pointer is used only while the environment stands.
  tazzle_test::CGameTestEnvironment env;
  const CCamera* camera = CCamera::GetSingletonPtr();
  // The rows fix a scale of 32 pixels a unit and a scene origin of (512, 584): world (1, 1) gives
  // 512 + 32 = 544 and 584 + 32 = 616, and -18.25 * 32 = -584 brings y to 0.
  const struct {
    Vec world;
    Vec scene;
  } cases[] = {
      {{1.0f, 1.0f}, {544.0f, 616.0f}},
      {{-16.0f, -18.25f}, {0.0f, 0.0f}},
      {{0.0f, 0.0f}, {512.0f, 584.0f}},
  };
  for (const auto& c : cases) {
    const Vec scene = camera->WorldToScreen(c.world);
    EXPECT_FLOAT_EQ(scene.x, c.scene.x);
    EXPECT_FLOAT_EQ(scene.y, c.scene.y);
    // The way back starts from the table's scene point, not from the value just computed, so two
    // errors that cancel out cannot pass.
    const Vec world = camera->ScreenToWorld(c.scene);
    EXPECT_FLOAT_EQ(world.x, c.world.x);
    EXPECT_FLOAT_EQ(world.y, c.world.y);
  }
  // Each term is cut toward zero before the sum.
  const Vec cut = camera->WorldToScreen(Vec(-0.99f, 1.01f));
  // -0.99 * 32 = -31.68 is cut to -31, giving 481. Cutting after the sum would turn 480.32 into
  // 480.
  EXPECT_FLOAT_EQ(cut.x, 512.0f - 31.0f);
  EXPECT_FLOAT_EQ(cut.y, 584.0f + 32.0f);
}

// One camera goes through all the steps, so each step inherits what the one before has set. Zoom
// is put back to 1 before the view is moved, while the moved position is kept on purpose for the
// turned step.
TEST(Camera, ViewTransformTable) {
  tazzle_test::CGameTestEnvironment env;
  CCamera* camera = CCamera::GetSingletonPtr();

  // Defaults: the identity both ways.
  vemo::ICamera::CTransformResult r =
      camera->GetTransformer()->Transform(vemo::CRect<float>(10.0f, 20.0f, 30.0f, 40.0f), 0.25f);
  EXPECT_FLOAT_EQ(r.x, 10.0f);
  EXPECT_FLOAT_EQ(r.y, 20.0f);
  EXPECT_FLOAT_EQ(r.w, 30.0f);
  EXPECT_FLOAT_EQ(r.h, 40.0f);
  EXPECT_FLOAT_EQ(r.rotation, 0.25f);
  EXPECT_EQ(r.flag, 1);
  EXPECT_EQ(camera->GetTransformer()->InverseTransform(IVec(100, 200)), IVec(100, 200));
  EXPECT_FALSE(camera->GetTransformer()->IsNull());

  // Zoom 2 about the view centre (512, 384).
  camera->SetZoom(2.0f);
  // The view centre is the fixed point of the zoom: only the size doubles here. The way back
  // halves the distance from the centre, so screen 522 gives 512 + 10 / 2 = 517 and 394 gives 384
  // + 10 / 2 = 389.
  r = camera->GetTransformer()->Transform(vemo::CRect<float>(512.0f, 384.0f, 10.0f, 10.0f), 0.0f);
  EXPECT_FLOAT_EQ(r.x, 512.0f);
  EXPECT_FLOAT_EQ(r.y, 384.0f);
  EXPECT_FLOAT_EQ(r.w, 20.0f);
  EXPECT_FLOAT_EQ(r.h, 20.0f);
  Vec back = camera->InverseTransform(IVec(522, 394));
  EXPECT_FLOAT_EQ(back.x, 517.0f);
  EXPECT_FLOAT_EQ(back.y, 389.0f);
  camera->SetZoom(1.0f);

  // Moved view: the scene shifts 100 pixels right.
  camera->SetPosition(Vec(612.0f, 384.0f));
  // The position is the screen point at which scene point (512, 384) appears in an unturned view,
  // so looking up that screen point must return the scene centre.
  back = camera->InverseTransform(IVec(612, 384));
  EXPECT_FLOAT_EQ(back.x, 512.0f);
  EXPECT_FLOAT_EQ(back.y, 384.0f);

  // Turned and moved: the inverse lands on the scene point that was shown.
  camera->SetAngle(kHalfPi);
  // The move is turned along with the scene: the offset (100, 0) becomes (0, 100) after a quarter
  // turn, so the scene centre shows at y 384 + 100 = 484. Turning first and moving afterwards
  // would show it at (612, 384).
  r = TransformPoint(*camera, Vec(512.0f, 384.0f));
  EXPECT_NEAR(r.x, 512.0f, 1e-3);
  EXPECT_NEAR(r.y, 484.0f, 1e-3);
  EXPECT_NEAR(r.rotation, kHalfPi, 1e-6);
  back = camera->InverseTransform(IVec(512, 484));
  EXPECT_NEAR(back.x, 512.0f, 1e-3);
  EXPECT_NEAR(back.y, 384.0f, 1e-3);
  // The whole-pixel inverse gives exact integers here, because the added half absorbs the small
  // float error that the float inverse above is allowed.
  EXPECT_EQ(camera->GetTransformer()->InverseTransform(IVec(512, 484)), IVec(512, 384));
}

TEST(Camera, WholePixelInverseAddsAHalfAndCutsTowardZero) {
  tazzle_test::CGameTestEnvironment env;
  CCamera* camera = CCamera::GetSingletonPtr();
  // With zoom 1 and no angle, screen x 0 shows scene x 512 - position.x.
  camera->SetPosition(Vec(513.7f, 384.0f));
  // 512 - 513.7 = -1.7, and with the half added -1.2, which is cut to -1. Rounding down would give
  // -2.
  EXPECT_EQ(camera->GetTransformer()->InverseTransform(IVec(0, 384)).x, -1);
  camera->SetPosition(Vec(509.5f, 384.0f));
  // 512 - 509.5 = 2.5, and with the half added 3. Cutting without the half would give 2, so the
  // two cases together pin down both steps.
  EXPECT_EQ(camera->GetTransformer()->InverseTransform(IVec(0, 384)).x, 3);
}

TEST(Camera, AngleCacheSkipsTrigonometryForTheSameAngle) {
  tazzle_test::CGameTestEnvironment env;
  CCamera* camera = CCamera::GetSingletonPtr();
  const CCamera::CCameraTransformer* t = camera->GetTransformer();
  camera->SetAngle(-0.0f);
  // The cache compares angles by value: -0.0 equals the starting angle 0, so no sine or cosine is
  // worked out.
  EXPECT_EQ(t->GetTrigonometryCount(), 0u);
  camera->SetAngle(0.5f);
  camera->SetAngle(0.5f);
  EXPECT_EQ(t->GetTrigonometryCount(), 1u);
  EXPECT_FLOAT_EQ(camera->GetAngle(), 0.5f);
  camera->SetAngle(std::nanf(""));
  camera->SetAngle(std::nanf(""));
  // NaN is not equal even to itself, so the cache never matches it and both calls compute again: 1
  // + 2 = 3.
  EXPECT_EQ(t->GetTrigonometryCount(), 3u);
}

TEST(Camera, TransformNoRotationIgnoresTheAngle) {
  tazzle_test::CGameTestEnvironment env;
  CCamera* camera = CCamera::GetSingletonPtr();
  camera->SetPosition(Vec(600.0f, 300.0f));
  // With this position, x is 100 + 512 - 600 = 12 and y is 50 + 384 - 300 = 134, whatever the
  // angle.
  const Vec before = camera->TransformNoRotation(Vec(100.0f, 50.0f));
  camera->SetAngle(1.0f);
  const Vec after = camera->TransformNoRotation(Vec(100.0f, 50.0f));
  EXPECT_FLOAT_EQ(before.x, after.x);
  EXPECT_FLOAT_EQ(before.y, after.y);
  // With zoom 1 it equals the inverse of the unrotated view.
  camera->SetAngle(0.0f);
  const Vec inverse = camera->InverseTransform(IVec(100, 50));
  EXPECT_FLOAT_EQ(before.x, inverse.x);
  EXPECT_FLOAT_EQ(before.y, inverse.y);
}

TEST(Camera, InverseUndoesTransformForTurnedZoomedAndMovedViews) {
  tazzle_test::CGameTestEnvironment env;
  CCamera* camera = CCamera::GetSingletonPtr();
  // The fixed seed repeats the same cases on each run of the same build, so the index printed with
  // a failure leads back to the same view.
  std::mt19937 random(20261216);
  std::uniform_real_distribution<float> angle(-6.3f, 6.3f);
  std::uniform_real_distribution<float> zoom(0.25f, 4.0f);
  std::uniform_real_distribution<float> coordinate(-500.0f, 1500.0f);
  for (int i = 0; i < 500; ++i) {
    camera->SetAngle(angle(random));
    camera->SetZoom(zoom(random));
    camera->SetPosition(Vec(coordinate(random), coordinate(random)));
    // The inverse takes whole pixels, so the random point is cut before use. The range reaches
    // below 0, which covers points off the screen as well.
    const IVec screen(static_cast<int>(coordinate(random)), static_cast<int>(coordinate(random)));
    const Vec scene = camera->InverseTransform(screen);
    const vemo::ICamera::CTransformResult r = TransformPoint(*camera, scene);
    ASSERT_NEAR(r.x, static_cast<float>(screen.x), 0.01f) << i;
    ASSERT_NEAR(r.y, static_cast<float>(screen.y), 0.01f) << i;
    // The transformed point may miss its pixel by up to 0.01, so it is rounded, not cut: 99.996
    // must become 100 again. The second inverse then starts from the same pixel and has to land on
    // the same scene point.
    const Vec again = camera->InverseTransform(
        IVec(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y))));
    ASSERT_NEAR(again.x, scene.x, 0.01f) << i;
    ASSERT_NEAR(again.y, scene.y, 0.01f) << i;
  }
}

TEST(Camera, IsTheEngineCameraUntilDestroyed) {
  tazzle_test::CGameTestEnvironment env;
  EXPECT_TRUE(Gfx::GetCamera()->IsNull());
  // Fetching the singleton is what installs the camera: the engine had its null camera just
  // before, and has this camera's transformer right after.
  CCamera* camera = CCamera::GetSingletonPtr();
  EXPECT_EQ(Gfx::GetCamera(), camera->GetTransformer());
  CCamera::SetSingletonPtr(nullptr);
  // The local camera pointer is not used after the singleton has been cleared. The engine falls
  // back to the shared null camera and not to a null pointer, so GetCamera() can still be called
  // through.
  EXPECT_TRUE(Gfx::GetCamera()->IsNull());
  EXPECT_EQ(Gfx::GetCamera(), &vemo::CCameraNull::GetInstance());
}

}  // namespace
