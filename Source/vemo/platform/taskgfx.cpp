/*
 * Hands the time of the animation timer to the installed step and then has the screen layer
 * update, so that the layer works from the animation state of the same pass.
 */
#include "vemo/platform/taskgfx.h"

#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace vemo {

namespace {

void StepAnimationUpdator(unsigned int now) {
  CAnimationUpdator::GetSingletonPtr()->Update(now);
}

CTaskGfx::AnimationStep g_animationStep = &StepAnimationUpdator;

}  // namespace

CTaskGfx::CTaskGfx() : myAnimationTimer(CGlobalAppTimer::GetSingletonPtr()) {
  myAnimationTimer.Pause();
}

CTaskGfx::~CTaskGfx() = default;

bool CTaskGfx::Init() {
  // The constructor left the timer paused: animation time counts from here, not from when the task
  // was made.
  myAnimationTimer.Reset();
  myAnimationTimer.Resume();
  return true;
}

void CTaskGfx::Update() {
  const unsigned int now = myAnimationTimer.GetMilliseconds();
  if (g_animationStep != nullptr) g_animationStep(now);
  CScreenLayer::GetSingletonPtr()->Update();
}

void CTaskGfx::Exit() {
  myAnimationTimer.Pause();
  ReleaseDyingSprites();
  // Asked first, so that the exit does not reach for a layer when there is none.
  if (CScreenLayer::HasInstance()) delete CScreenLayer::GetSingletonPtr();
}

void CTaskGfx::SetAnimationStep(AnimationStep step) {
  g_animationStep = step != nullptr ? step : &StepAnimationUpdator;
}

CTaskGfx::AnimationStep CTaskGfx::GetAnimationStep() {
  return g_animationStep;
}

}  // namespace vemo
