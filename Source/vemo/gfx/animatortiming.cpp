/*
 * Measures progress as the time since the start divided by the duration, and puts that progress
 * into text formulas. Pausing and changing the speed both work by moving the start time, so Step
 * keeps no separate count of elapsed time. FormatFormulaNumber prepares the number that
 * EvaluateFormula writes into the text.
 */
#include "vemo/gfx/animatortiming.h"

#include <cmath>
#include <cstdio>

#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

unsigned int RoundedDown(double value) {
  if (!(value > 0.0)) return 0;
  if (value >= 4294967295.0) return 0xFFFFFFFFu;
  return static_cast<unsigned int>(value);
}

}  // namespace

CAnimatorTiming::CAnimatorTiming(unsigned int now, unsigned int duration)
    : myStartTime(now), myDuration(duration), myLastTime(now) {}

bool CAnimatorTiming::Step(unsigned int now, float* t, bool* finished) {
  if (myPaused) {
    myStartTime += now - myLastTime;
    myLastTime = now;
    return false;
  }
  myLastTime = now;
  if (myDuration == 0) {
    *t = 1.0f;
    *finished = true;
    return true;
  }
  const double d = static_cast<double>(now - myStartTime) / static_cast<double>(myDuration);
  // Exactly 1.0 does not finish yet: with a duration of 100, the step at 100 gives t = 1 and only
  // a later one sets finished. The flag is not cleared here, so the caller must start it at false.
  if (d > 1.0) {
    *finished = true;
    *t = 1.0f;
  } else {
    *t = static_cast<float>(d);
  }
  return true;
}

void CAnimatorTiming::SetTimeMultiplier(float multiplier) {
  // A multiplier of 0 or below (or not a number) would stop or reverse time.
  if (!(multiplier > 0.0f) || !std::isfinite(multiplier)) return;
  const double last = myLastTime;
  const double start = myStartTime;
  // The old factor is taken out before the new one goes in, so multipliers replace each other.
  // From start 200, duration 1000 and last time 600, a multiplier of 2 gives start 400 and
  // duration 500: progress stays 0.4.
  if (myTimeFactor != 1.0f) {
    myDuration = RoundedDown(myDuration / static_cast<double>(myTimeFactor) + 0.5);
    myStartTime = RoundedDown(last - (last - start) / static_cast<double>(myTimeFactor) + 0.5);
  }
  myTimeFactor = 1.0f / multiplier;
  if (multiplier != 1.0f) {
    const double startNow = myStartTime;
    myDuration = RoundedDown(myDuration * static_cast<double>(myTimeFactor) + 0.5);
    myStartTime = RoundedDown(last - (last - startNow) * static_cast<double>(myTimeFactor));
  }
}

std::string FormatFormulaNumber(float t) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f", static_cast<double>(t));
  std::string number = text;
  if (number.find('.') != std::string::npos) {
    while (!number.empty() && number.back() == '0') number.pop_back();
    if (!number.empty() && number.back() == '.') number.pop_back();
  }
  if (number == "-0") number = "0";
  return number;
}

float EvaluateFormula(CCalculator<float>* calculator, const std::string& formula, float t) {
  if (formula.empty() || calculator == nullptr) return t;
  const std::string expression = StringReplace("t", FormatFormulaNumber(t), formula, -1);
  return calculator->Calculate(expression);
}

}  // namespace vemo
