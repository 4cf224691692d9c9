/*
 * Turns the updator's time into a progress value, runs it through the formula and gives the result
 * to the owned masker. The base class holds the sprite pointer and clears it when the sprite dies.
 * Pausing and speed changes act on the timing alone.
 */
#include "vemo/gfx/externalanimator.h"

#include <algorithm>

#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/spritemaskerinterface.h"

namespace vemo {

CExternalAnimator::CExternalAnimator(ISpriteMasker* masker, unsigned int duration,
                                     const std::string& formula, bool clamp)
    : IExternalAnimator(masker != nullptr ? masker->GetSprite() : nullptr),
      myMasker(masker),
      myTiming(CAnimationUpdator::GetSingletonPtr()->GetTime(), duration),
      myClamp(clamp),
      myFormula(formula) {}

CExternalAnimator::~CExternalAnimator() {
  delete myMasker;
}

void CExternalAnimator::Update(unsigned int now) {
  float t = 0.0f;
  bool finished = false;
  if (!myTiming.Step(now, &t, &finished)) return;
  // Set before Apply, because no member may be touched once Apply has returned.
  if (finished) SetFinished(true);
  // Last: applying may delete this animator together with its sprite.
  Apply(t);
}

void CExternalAnimator::Pause() {
  myTiming.SetPaused(true);
}
void CExternalAnimator::Resume() {
  myTiming.SetPaused(false);
}
void CExternalAnimator::SetTimeMultiplier(float multiplier) {
  myTiming.SetTimeMultiplier(multiplier);
}

void CExternalAnimator::Apply(float t) {
  float value = EvaluateFormula(&myCalculator, myFormula, t);
  // A formula result of 1.3 becomes 1 here; without a formula the limit is skipped.
  if (myClamp && !myFormula.empty()) value = std::clamp(value, 0.0f, 1.0f);
  if (myMasker != nullptr && mySprite != nullptr) myMasker->Apply(value);
}

}  // namespace vemo
