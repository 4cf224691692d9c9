/*
 * Turns an animation value t into a sprite's position or alpha. The constructors record the
 * sprite's state as the start, and Apply computes from that start rather than from the previous
 * result, so truncation does not add up over many steps. With a null sprite Apply writes nothing.
 */
#include "vemo/gfx/spritemaskers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "vemo/gfx/sprite.h"

namespace vemo {

namespace mover_detail {

int Interpolate(int start, int target, float t) {
  // The subtraction is done in double because it could overflow as int. From 10 to 0 at t 0.25 the
  // offset is -2.5, cut to -2, which gives 8.
  const double offset =
      static_cast<double>(t) * static_cast<double>(static_cast<double>(target) - start);
  // NaN would pass through the clamp, and converting it to int is undefined.
  if (std::isnan(offset)) return start;
  const double value = static_cast<double>(start) + std::trunc(offset);
  const double low = static_cast<double>(std::numeric_limits<int>::min());
  const double high = static_cast<double>(std::numeric_limits<int>::max());
  return static_cast<int>(std::clamp(value, low, high));
}

}  // namespace mover_detail

CSpriteMoveToUpdator::CSpriteMoveToUpdator(CSprite* sprite, const CVector2<int>& target)
    : ISpriteMasker(sprite), myTargetX(target.x), myTargetY(target.y) {
  if (sprite != nullptr) {
    myStartX = sprite->GetX();
    myStartY = sprite->GetY();
  }
}

void CSpriteMoveToUpdator::Apply(float t) {
  if (mySprite == nullptr) return;
  mySprite->SetPosition(mover_detail::Interpolate(myStartX, myTargetX, t),
                        mover_detail::Interpolate(myStartY, myTargetY, t));
}

CSpriteSetAlphaUpdator::CSpriteSetAlphaUpdator(CSprite* sprite, unsigned char targetAlpha,
                                               int every)
    : ISpriteMasker(sprite), myTargetAlpha(targetAlpha), myEvery(every) {
  if (sprite != nullptr) myStartAlpha = sprite->GetAlpha();
}

void CSpriteSetAlphaUpdator::Apply(float t) {
  ++myCounter;
  // With myEvery at 3, two steps return here and the third writes; a t of about 1 skips the wait.
  if (!(std::fabs(t - 1.0f) < 0.0001f) && myCounter < myEvery) return;
  myCounter = 0;
  if (mySprite == nullptr) return;
  const int alpha = mover_detail::Interpolate(myStartAlpha, myTargetAlpha, t);
  mySprite->SetAlpha(static_cast<unsigned char>(std::clamp(alpha, 0, 255)));
}

}  // namespace vemo
