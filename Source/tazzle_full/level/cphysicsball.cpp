// The ball, the stars, level completion, the ball kick and the watch that
// notices a player lifting the ball with shapes drawn under it.
#include <cmath>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

constexpr float kBallRadius = 0.75f;
constexpr float kStarRadius = 1.0f;
// The lifting watch samples the ball at every update but reaches a verdict only once per window of
// this many updates.
constexpr int kWatchWindow = 60;
// How many updates back a drawn shape still counts. At update 600 the records numbered 300 and
// later are weighed.
constexpr int kWatchLookBack = 300;

vemo::CVector2<int> ToScreen(const rbVec2& point) {
  const vemo::CVector2<float> screen =
      CCamera::GetSingletonPtr()->WorldToScreen(vemo::CVector2<float>(point.x, point.y));
  return vemo::CVector2<int>(TruncToInt(screen.x), TruncToInt(screen.y));
}

}  // namespace

void CPhysicsTask::CPhysicsTaskImpl::AddTheBall(const rbVec2& point) {
  if (!world) return;
  rbCircleDef circle;
  circle.radius = kBallRadius;
  circle.density = 1.0f;
  circle.friction = defaultFriction;
  circle.restitution = 0.0f;
  rbBodyDef def;
  def.position = point;
  def.AddShape(&circle);
  rbBody* body = world->CreateBody(&def);
  // Nothing but stack definitions exists up to here, so a refused body needs no cleanup; the
  // sprite and bridge are made only once there is a body to carry them.
  if (!body) return;

  vemo::CSmartPtr<vemo::CSprite> sprite(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("data/gfx/the_ball.xml"));
  auto* bridge = new CTazzleGraphicsBridge(sprite);
  bridge->SetShapeType(-1);
  bridge->SetBody(body);
  bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
  bridge->SetBody(body);
  bridge->SetShapeType(1);
  // NotifyBoundaryViolated compares against this exact string to recognise the ball, so the two
  // must change together.
  bridge->name = "da_ball";
  SetResetPose(bridge, CResetPose());
  SetBridge(body, bridge);
}

void CPhysicsTask::CPhysicsTaskImpl::AddCollectable(const rbVec2& point) {
  CCollectable star;
  star.collected = false;
  // The size before the push is the place the star is about to take: the first star gets 0.
  star.index = static_cast<int>(collectables.size());
  star.sprite = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("data/gfx/collectable.xml");
  star.position = vemo::CVector2<float>(point.x, point.y);
  star.radius = kStarRadius;
  // A star whose sprite failed to load is still added, so it can be collected and counts for
  // completion.
  if (star.sprite.Get()) {
    const vemo::CVector2<int> screen = ToScreen(point);
    star.sprite->SetCenterPositionXY(screen.x, screen.y);
  }
  collectables.push_back(star);
}

// Refreshes ballPosition, which KickBall, RecordDrawnObject and the lifting watch read later, then
// tests the ball against the stars not yet collected.
void CPhysicsTask::CPhysicsTaskImpl::BallPass(rbBody* ball) {
  const rbShape* shape = ball->m_shapeList;
  if (!shape) return;
  rbVec2 p;
  float r = 0.0f;
  if (shape->GetType() == e_circleShape) {
    p = ball->m_position;
    ballPosition = p;
    r = static_cast<const rbCircleShape*>(shape)->m_radius;
  }
  for (CCollectable& star : collectables) {
    if (star.collected) continue;
    const float dx = star.position.x - p.x;
    const float dy = star.position.y - p.y;
    const float reach = r + star.radius;
    // Circles overlap when the squared distance is below the squared sum of the radii, which
    // avoids a root. A ball of 0.75 and a star of 1.0 reach 1.75, squared 3.0625: a star 1.7 away
    // (2.89) is taken, one exactly 1.75 away is not.
    if (!(reach * reach > dx * dx + dy * dy)) continue;
    if (star.sprite.Get()) star.sprite = vemo::CSmartPtr<vemo::CSprite>();
    if (ICollectableListener* listener = GetCollectableListener()) {
      // The point is worked out from the star's world position, since its sprite has just been let
      // go.
      const vemo::CVector2<int> screen = ToScreen(rbVec2(star.position.x, star.position.y));
      listener->OnCollected(star.index, static_cast<float>(screen.x), static_cast<float>(screen.y));
    }
    star.collected = true;
  }
}

void CPhysicsTask::CPhysicsTaskImpl::UpdateLevelCompletion() {
  // Once SetLevelEnd has been called, with true or false, the stars no longer decide whether the
  // level is done.
  if (levelEndSetByCommand) return;
  levelDone = false;
  // Without this test a level with no stars would pass the loop below and count as done at once.
  if (collectables.empty()) return;
  for (const CCollectable& star : collectables) {
    if (!star.collected) return;
  }
  levelDone = true;
  // At every update while the level stays done: a level's script that must
  // act once keeps its own count (or clears the event with ClearEvent).
  scriptedEvents.OnLevelEnd();
}

void CPhysicsTask::CPhysicsTaskImpl::SetLevelEnd(bool done) {
  levelDone = done;
  levelEndSetByCommand = true;
}

// Tops the ball up towards the wanted push instead of adding the full kick each time, so repeated
// kicks do not speed it up without limit.
void CPhysicsTask::CPhysicsTaskImpl::KickBall(const rbVec2& kick, float spin) {
  rbBody* ball = FindBallBody(world);
  if (ball) {
    float q = 0.5f;
    if (ball->IsSleeping()) {
      ball->WakeUp();
      q = 1.0f;
    }
    // The force that would give the ball its present horizontal velocity within one time step,
    // which makes it comparable with kick.x.
    const float linear = ball->m_linearVelocity.x * ball->m_mass / timeStep;
    const float angular = ball->m_angularVelocity;
    bool counts = false;
    float d = kick.x;
    // A kick counts only if it exceeds the present motion in its own direction. A kick of 10
    // against a linear value of 4 leaves 6, halved to 3 for a ball that was awake; against -5 it
    // becomes 15, so reversing pushes harder.
    if ((kick.x > 0.0f && kick.x > linear) || (kick.x < 0.0f && kick.x < linear)) {
      d = kick.x - linear;
      counts = true;
    }
    float g = spin;
    if ((spin > 0.0f && spin > angular) || (spin < 0.0f && spin < angular)) {
      g = spin - angular;
      counts = true;
    }
    if (counts) {
      d *= q;
      g *= q;
      ball->m_force += rbVec2(d, 0.0f);
      // The second term is the torque of force d acting at ballPosition rather than at the body's
      // centre; it vanishes while the stored position still equals the current one.
      ball->m_torque += g - (ballPosition.y - ball->m_position.y) * d;
    }
  }
  // Outside the editor the script hears of the click even when the kick added no force. A positive
  // x is reported as a left click, a negative one as right, and zero as neither.
  if (!editorMode_) {
    if (kick.x > 0.0f) {
      scriptedEvents.OnBallClickLeft();
    } else if (kick.x < 0.0f) {
      scriptedEvents.OnBallClickRight();
    }
  }
}

// Only checks and logs: exactly one ball is expected, and neither none nor several changes the
// world.
void CPhysicsTask::CPhysicsTaskImpl::RecheckBallPosition() {
  if (!world) return;
  int balls = 0;
  for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
    if (IsBallBody(body)) ++balls;
  }
  if (balls == 0) {
    vemo::CLog::GetSingletonPtr()->Error() << "CPhysicsTask::RecheckBallPosition() - couldn't find "
                                              "any reference to the ball in this level."
                                           << std::endl;
  } else if (balls > 1) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, couldn't "
           "figure out which to use."
        << std::endl;
  }
}

bool CPhysicsTask::CPhysicsTaskImpl::EraseCollectableAt(const rbVec2& point) {
  for (size_t i = 0; i < collectables.size(); ++i) {
    const CCollectable& star = collectables[i];
    if (star.collected) continue;
    const float dx = star.position.x - point.x;
    const float dy = star.position.y - point.y;
    if (!(star.radius * star.radius > dx * dx + dy * dy)) continue;
    // The last star fills the gap, so the order changes and the indexes must be renumbered.
    // Erasing star 1 of 0 to 3 puts star 3 in its place, where it becomes number 1.
    collectables[i] = collectables.back();
    collectables.pop_back();
    for (size_t j = 0; j < collectables.size(); ++j) collectables[j].index = static_cast<int>(j);
    return true;
  }
  return false;
}

void CPhysicsTask::CPhysicsTaskImpl::ResetBall() {
  ResetBody(FindBallBody(world));
}

// Must run once per update, after ballPosition is refreshed, because updateCounter is its only
// clock. Windows raise or lower liftLevel, and a level above 2 triggers the response at the end.
void CPhysicsTask::CPhysicsTaskImpl::RunShapeLiftingWatch() {
  CShapeLiftingWatch& w = watch;
  const rbVec2 p = ballPosition;
  if (p.y > w.highestSample.y) w.highestSample = p;
  if (p.y < w.lowestSample.y) w.lowestSample = p;
  w.summedDy += p.y - w.previousBall.y;
  w.summedDx += p.x - w.previousBall.x;
  w.previousBall = p;
  const int n = ++w.updateCounter;

  if (n % kWatchWindow == 0) {
    const float d = (w.highestSample - w.lowestSample).Length();
    // The summed steps give the net change of y over the window; rising means that y became
    // smaller.
    const bool rising = w.summedDy < 0.0f;
    float e = 0.0f;
    // Records are appended with a growing updateNumber, so walking from the newest lets the loop
    // stop at the first one that is too old.
    for (auto it = w.drawnObjects.rbegin(); it != w.drawnObjects.rend(); ++it) {
      if (it->updateNumber < n - kWatchLookBack) break;
      if (it->distance < 20.0f) {
        // Nearer shapes weigh more. A shape drawn 5 from the ball gives g = 0.75 and adds 0.75 +
        // 0.5625 = 1.3125; one at distance 0 adds 2, and from 20 on nothing.
        const float g = (20.0f - it->distance) / 20.0f;
        e += g + g * g;
      }
    }
    const float threshold = w.liftLevel >= 2 ? 5.0f : 7.5f;
    if (e > 20.0f) {
      ++w.crowdedWindows;
    } else if (w.crowdedWindows > 0) {
      --w.crowdedWindows;
    }
    bool windowCounts = false;
    float f = 0.0f;
    if (rising) {
      f = e;
      windowCounts = true;
    } else if (w.crowdedWindows > 2 && e > 20.0f && d > -0.75f) {
      // A ball that is not rising still counts when shapes crowd it for several windows, scaled by
      // how far it moved. With e = 24 and d = 0.5, f is 12: enough to count, but not above 12 for
      // the extra level.
      const float c = d >= 0.99f ? 0.99f : (d <= 0.01f ? 0.01f : d);
      f = e * c;
      windowCounts = f > 10.0f;
    }
    // A rising window with e = 13 adds two levels, so two such windows in a row reach 4 and
    // trigger the response; a window that does not qualify takes one level back.
    if (windowCounts && e > threshold) {
      ++w.liftLevel;
      if (f > 12.0f) ++w.liftLevel;
    } else if (w.liftLevel > 0) {
      --w.liftLevel;
    }
    // Out-of-range extremes make the first sample of the next window replace both.
    w.highestSample = rbVec2(0.0f, -1000.0f);
    w.lowestSample = rbVec2(0.0f, 1000.0f);
    w.summedDx = 0.0f;
    w.summedDy = 0.0f;
  }

  if (w.liftLevel > 2) {
    if (CGlobalOptions::GetSingletonPtr()->gameplayOptions->resetBallIfShapeLifting) ResetBall();
    // Starts the count afresh, so one lifting is counted once in the level statistics, whether or
    // not the option resets the ball.
    w.liftLevel = 0;
    ++scriptedEvents.GetLevelStats()->drawing_under_the_ball;
  }
}

}  // namespace tazzle
