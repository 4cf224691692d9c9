// CAnimatorTiming: the clock shared by the movers and the formula animator.
// It turns the updator's time into the progress t from 0 to 1 over a
// duration, holds still while paused (the start moves on with the time that
// passes), and runs faster or slower by a time multiplier without losing the
// progress already reached. A duration of 0 means "at once": the first step
// gives t = 1 and finishes.
//
// EvaluateFormula gives the value of a formula in t: every letter "t" is
// replaced by the number in fixed notation (never in exponent form, which the
// calculator would read as a difference), and the result is calculated; an
// empty formula gives t itself. Main thread only.
#pragma once

#include <string>

#include "vemo/utils/calculator/calculator.h"

namespace vemo {

class CAnimatorTiming {
 public:
  CAnimatorTiming(unsigned int now, unsigned int duration);

  // One update at `now`: false while paused (nothing to apply); otherwise
  // true with the progress in *t and *finished set once past the duration.
  bool Step(unsigned int now, float* t, bool* finished);
  void SetTimeMultiplier(float multiplier);
  void SetPaused(bool paused) { myPaused = paused; }
  bool IsPaused() const { return myPaused; }
  unsigned int GetDuration() const { return myDuration; }
  unsigned int GetStartTime() const { return myStartTime; }

 private:
  unsigned int myStartTime;
  unsigned int myDuration;
  unsigned int myLastTime;
  bool myPaused = false;
  float myTimeFactor = 1.0f;
};

// t as the calculator reads it: fixed notation, at most six decimals,
// trailing zeros dropped ("0.5", "1", "0.00001").
std::string FormatFormulaNumber(float t);
float EvaluateFormula(CCalculator<float>* calculator, const std::string& formula, float t);

}  // namespace vemo
