// The sprite movers: external animators that move their sprite from where it
// stood when the mover was made to a target point over a duration.
// - CMoveBasic and CMoveSlide move it in a straight line, evenly.
// - CMoveFunction moves it along a formula in t (the calculator's syntax, for
//   example "sin(t*1.57)"), whose value takes the place of t: 0 is the start,
//   1 the target, and values beyond either end overshoot.
// Positions are start + trunc(value x (target - start)). Every step after the
// duration has passed applies the end and finishes the mover, which the
// updator then deletes; a duration of 0 does so at the first step. Pause,
// Resume and SetTimeMultiplier act on the timing (animatortiming.h).
// Make them with new; the updator owns them. Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/animatortiming.h"
#include "vemo/gfx/externalanimatorinterface.h"
#include "vemo/utils/calculator/calculator.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {

class CMoveBasic : public IExternalAnimator {
 public:
  CMoveBasic(CSprite* sprite, const CVector2<int>& target, unsigned int duration);

  void Update(unsigned int now) override;
  void Pause() override;
  void Resume() override;
  void SetTimeMultiplier(float multiplier) override;
  virtual void Apply(float t);

  const CAnimatorTiming& GetTiming() const { return myTiming; }

 protected:
  int myTargetX;
  int myTargetY;
  int myStartX = 0;
  int myStartY = 0;
  CAnimatorTiming myTiming;
};

class CMoveSlide : public CMoveBasic {
 public:
  using CMoveBasic::CMoveBasic;
  void Apply(float t) override;
};

class CMoveFunction : public CMoveBasic {
 public:
  CMoveFunction(CSprite* sprite, const CVector2<int>& target, unsigned int duration,
                const std::string& formula);
  void Apply(float t) override;

 private:
  std::string myFormula;
  CCalculator<float> myCalculator;
};

}  // namespace vemo
