// CExternalAnimator: the formula animator behind the game's fades and eased
// moves. Each step turns the time since it was made into the progress t from
// 0 to 1 over its duration, passes t through its formula in t (empty: t
// itself), optionally limits the result to 0..1, and hands it to its sprite
// masker (spritemaskers.h), which it owns. After the duration the last step
// applies t = 1 and the animator finishes; the updator then deletes it (a
// duration of 0 does so at the first step).
//
//   new CExternalAnimator(new CSpriteSetAlphaUpdator(sprite, 255, 1), 1000, "t", true);
//
// Make it with new; the updator owns it. Main thread only.
#pragma once

#include <string>

#include "vemo/gfx/animatortiming.h"
#include "vemo/gfx/externalanimatorinterface.h"
#include "vemo/utils/calculator/calculator.h"

namespace vemo {

class ISpriteMasker;

class CExternalAnimator : public IExternalAnimator {
 public:
  // Takes `masker` over; the animator's sprite is the masker's.
  CExternalAnimator(ISpriteMasker* masker, unsigned int duration, const std::string& formula,
                    bool clamp);
  ~CExternalAnimator() override;

  void Update(unsigned int now) override;
  void Pause() override;
  void Resume() override;
  void SetTimeMultiplier(float multiplier) override;
  virtual void Apply(float t);

  const CAnimatorTiming& GetTiming() const { return myTiming; }

 private:
  ISpriteMasker* myMasker;
  CAnimatorTiming myTiming;
  bool myClamp;
  std::string myFormula;
  CCalculator<float> myCalculator;
};

}  // namespace vemo
