/*
 * Moves a sprite over time. The constructor fixes the start point and takes the updator's current
 * time, then Update lets myTiming turn the time into t and hands it to the virtual Apply.
 * Subclasses replace only Apply, so pausing and finishing stay in the base class. The updator
 * singleton must exist before a mover is made.
 */
#include "vemo/gfx/spritemovers.h"

#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritemaskers.h"

namespace vemo {

CMoveBasic::CMoveBasic(CSprite* sprite, const CVector2<int>& target, unsigned int duration)
    : IExternalAnimator(sprite),
      myTargetX(target.x),
      myTargetY(target.y),
      myTiming(CAnimationUpdator::GetSingletonPtr()->GetTime(), duration) {
  if (sprite != nullptr) {
    myStartX = sprite->GetX();
    myStartY = sprite->GetY();
  }
}

void CMoveBasic::Update(unsigned int now) {
  float t = 0.0f;
  bool finished = false;
  // When Step returns false, the sprite keeps its position for this update.
  if (!myTiming.Step(now, &t, &finished)) return;
  if (finished) SetFinished(true);
  // Last: applying may delete this mover together with its sprite.
  Apply(t);
}

void CMoveBasic::Pause() {
  myTiming.SetPaused(true);
}
void CMoveBasic::Resume() {
  myTiming.SetPaused(false);
}
void CMoveBasic::SetTimeMultiplier(float multiplier) {
  myTiming.SetTimeMultiplier(multiplier);
}

void CMoveBasic::Apply(float t) {
  if (mySprite == nullptr) return;
  mySprite->SetPosition(mover_detail::Interpolate(myStartX, myTargetX, t),
                        mover_detail::Interpolate(myStartY, myTargetY, t));
}

void CMoveSlide::Apply(float t) {
  CMoveBasic::Apply(t);
}

CMoveFunction::CMoveFunction(CSprite* sprite, const CVector2<int>& target, unsigned int duration,
                             const std::string& formula)
    : CMoveBasic(sprite, target, duration), myFormula(formula) {}

void CMoveFunction::Apply(float t) {
  // From 0 to 100, a formula value of 1.2 gives position 120. The mover ends wherever the formula
  // puts the last t, which need not be the target.
  CMoveBasic::Apply(EvaluateFormula(&myCalculator, myFormula, t));
}

}  // namespace vemo
