// The two sprite maskers of the formula animator:
// - CSpriteMoveToUpdator moves the sprite from where it stood when the masker
//   was made towards a target point: value 0 is the start, 1 the target.
// - CSpriteSetAlphaUpdator fades the sprite's alpha from its alpha when the
//   masker was made towards a target alpha, writing it at every `every`-th
//   step and always at the last one (value 1). Values outside 0..1 give
//   alphas beyond the two ends, which are held at 0 and 255.
// Offsets are truncated toward zero. Main thread only.
#pragma once

#include "vemo/gfx/spritemaskerinterface.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {

class CSpriteMoveToUpdator : public ISpriteMasker {
 public:
  CSpriteMoveToUpdator(CSprite* sprite, const CVector2<int>& target);
  void Apply(float t) override;

 private:
  int myTargetX;
  int myTargetY;
  int myStartX = 0;
  int myStartY = 0;
};

class CSpriteSetAlphaUpdator : public ISpriteMasker {
 public:
  CSpriteSetAlphaUpdator(CSprite* sprite, unsigned char targetAlpha, int every);
  void Apply(float t) override;

 private:
  unsigned char myTargetAlpha;
  unsigned char myStartAlpha = 255;
  int myEvery;
  int myCounter = 0;
};

namespace mover_detail {
// start + trunc(t x (target - start)), computed in floating point and held
// inside the int range (0 for a value that is not a number).
int Interpolate(int start, int target, float t);
}  // namespace mover_detail

}  // namespace vemo
