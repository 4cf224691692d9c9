/*
 * Loads the sprites of the menu picture, swings some of them and drifts four clouds in steps of
 * fixed length. The constructor loads the sprites, lists the swings and starts the task; Update
 * then waits for its timer, advances the swings and hands each cloud to MoveCloud, which moves it
 * and sends it back to the right once it has drifted out.
 */
#include "tazzle_full/menus/cmainmenuanimation.h"

#include <string>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

// Every step is this much motion, in milliseconds and seconds.
constexpr unsigned int kStepMs = 15;
// The same step as kStepMs: the swings are advanced with the one and the clouds with the other, so
// both must change together.
constexpr float kStepSeconds = 0.015f;
// The screen width in thirds, where the clouds start.
constexpr float kThird = 341.33334f;

vemo::CSmartPtr<vemo::CSprite> Load(const std::string& fileName) {
  return vemo::CSmartPtr<vemo::CSprite>(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
}

// Cuts the centre to whole pixels for the sprite alone. The clouds keep their fractions in
// positionX and positionY, as a step may be only 0.3 pixel (20 x 0.015).
void PlaceCentre(const vemo::CSmartPtr<vemo::CSprite>& sprite, float x, float y) {
  if (sprite) sprite->SetCenterPositionXY(static_cast<int>(x), static_cast<int>(y));
}

void AddSwing(SimpleUpdatableList& list, const vemo::CSmartPtr<vemo::CSprite>& sprite, float from,
              float to, int duration) {
  auto* entry = new CSimpleUpdatable(sprite);
  entry->SetAnimation(new animations::CRotator(from, to, GetNumericFilter(1)), duration);
  entry->pingPong = true;
  list.push_back(entry);
}

}  // namespace

int CMainMenuAnimation::stepCounter = 0;

CMainMenuAnimation::CMainMenuAnimation() : timer(vemo::CGlobalAppTimer::GetSingletonPtr()) {
  CreateSprites();
}

CMainMenuAnimation::~CMainMenuAnimation() {
  blackHole = nullptr;
  apple = nullptr;
  rippedEdges.clear();
  clouds.clear();
  branches.clear();
  logo = nullptr;
  background = nullptr;
  DeleteSimpleUpdatables(animations);
}

void CMainMenuAnimation::CreateSprites() {
  background = Load("data/gfx/ui/main_menu_background.xml");
  logo = Load("data/gfx/ui/main_menu_logo.xml");
  branches.resize(4);
  for (int n = 1; n <= 4; ++n)
    branches[n - 1] = Load("data/gfx/ui/main_menu_branch_0" + std::to_string(n) + ".xml");

  clouds.resize(4);
  CCloud& tux = clouds[0];
  tux.sprite = Load("data/gfx/ui/main_menu_cloud_tux.xml");
  // These fixed values hold for the first crossing only; after a respawn this cloud gets random
  // ones like the others.
  tux.positionX = 600.0f;
  tux.positionY = 100.0f;
  tux.velocityX = -20.0f;
  tux.velocityY = 0.0f;
  PlaceCentre(tux.sprite, 600.0f, 100.0f);
  for (int n = 2; n <= 4; ++n) {
    CCloud& cloud = clouds[n - 1];
    const int i = n - 1;
    const int r = vemo::RandomInt(0, 50);
    cloud.sprite = Load("data/gfx/ui/main_menu_cloud_0" + std::to_string(n) + ".xml");
    cloud.positionY = vemo::RandomFloat(10.0f, 135.0f);
    // Cloud 2 starts between x 341 and 683, cloud 3 between 683 and 1024, and cloud 4 beyond the
    // right edge, up to 1365.
    cloud.positionX = vemo::RandomFloat(static_cast<float>(i) * kThird,
                                        static_cast<float>(i + 1) * kThird);
    PlaceCentre(cloud.sprite, cloud.positionX, cloud.positionY);
    // r + 50 is the time in seconds to cross the 1024 pixels: 50 gives -20.48 pixels per second,
    // 100 gives -10.24. Dividing the vertical speed by the same time limits the drift to 20 pixels
    // per crossing.
    cloud.velocityX = -(1024.0f / static_cast<float>(r + 50));
    cloud.velocityY = vemo::RandomFloat(-20.0f, 20.0f) / static_cast<float>(r + 50);
    cloud.respawn = false;
  }

  rippedEdges.push_back(Load("data/gfx/ui/main_menu_ripped_left.xml"));
  rippedEdges.push_back(Load("data/gfx/ui/main_menu_ripped_right.xml"));
  apple = Load("data/gfx/ui/main_menu_apple.xml");
  blackHole = Load("data/gfx/ui/main_menu_blackhole.xml");

  AddSwing(animations, apple, -0.25f, 0.25f, 1000);
  for (int n = 2; n <= 4; ++n) {
    // The random extra time keeps the branches from swaying in step.
    const int d = vemo::RandomInt(0, 3000);
    AddSwing(animations, branches[n - 1], 0.0f, n == 2 ? 0.1f : -0.1f, 2000 + d);
  }
  // Started last, because Update works on the sprites and swings made above.
  Start();
}

void CMainMenuAnimation::Update() {
  const bool stopMotion = CGlobalOptions::GetSingletonPtr()->gameplayOptions->mainMenuStopMotion;
  // Leaving before MarkUpdate lets short frames add up: with frames of 10 ms, every second call
  // makes a step.
  if (timer.GetDeltaMilliseconds() <= kStepMs) return;
  timer.MarkUpdate();
  UpdateSimpleUpdatables(animations, kStepMs);

  ++stepCounter;
  // Only the clouds wait; the swings above have already moved. Without stop motion the counter
  // returns to 0 at each step, so switching the option on starts a full count of 20.
  if (stopMotion && stepCounter <= 19) return;
  stepCounter = 0;
  for (CCloud& cloud : clouds) MoveCloud(cloud, stopMotion);
}

void CMainMenuAnimation::MoveCloud(CCloud& cloud, bool stopMotion) {
  if (!stopMotion) {
    cloud.positionX += cloud.velocityX * kStepSeconds;
    cloud.positionY += cloud.velocityY * kStepSeconds;
    PlaceCentre(cloud.sprite, cloud.positionX, cloud.positionY);
  } else {
    // At -20 pixels per second a jump is -24 pixels. With one jump in 20 steps, the clouds drift
    // four times as fast as in smooth motion.
    cloud.positionX += cloud.velocityX * kStepSeconds * 80.0f;
    cloud.positionY += cloud.velocityY * kStepSeconds * 80.0f;
    // The shake, at most 2 pixels each way, goes to the sprite and not into the stored position,
    // so it cannot add up from jump to jump.
    const float oy = vemo::RandomFloat(-20.0f, 20.0f);
    const float ox = vemo::RandomFloat(-20.0f, 20.0f);
    const float a = vemo::RandomFloat(-0.2f, 0.2f);
    if (cloud.sprite) cloud.sprite->SetAngle(a * 0.1f);
    PlaceCentre(cloud.sprite, cloud.positionX + ox * 0.1f, cloud.positionY + oy * 0.1f);
  }
  const float width = cloud.sprite ? static_cast<float>(cloud.sprite->GetRect().w) : 0.0f;
  // The position is the centre, so half the width would just hide the cloud and the rest is
  // margin: at width 200 it respawns left of -130, its right edge beyond -30.
  if (cloud.positionX < -(0.65f * width)) cloud.respawn = true;
  if (!cloud.respawn) return;
  const int s = vemo::RandomInt(0, 50) + 50;
  cloud.respawn = false;
  cloud.positionY = vemo::RandomFloat(0.0f, 135.0f);
  // The random part spreads the returns over another screen width, so clouds that leave together
  // do not come back together.
  cloud.positionX = 1127.0f + static_cast<float>(vemo::RandomInt(0, 1024));
  PlaceCentre(cloud.sprite, cloud.positionX, cloud.positionY);
  cloud.velocityY = vemo::RandomFloat(-20.0f, 20.0f) / static_cast<float>(s);
  cloud.velocityX = -(1024.0f / static_cast<float>(s));
}

}  // namespace tazzle
