// ISpriteMasker: what a formula animator (CExternalAnimator) does to its
// sprite with each value of its formula: move it, fade it. The masker points
// at the sprite without owning it; deleting a masker leaves the sprite as it
// is. The maskers themselves are in spritemaskers.h. Main thread only.
#pragma once

namespace vemo {

class CSprite;

class ISpriteMasker {
 public:
  explicit ISpriteMasker(CSprite* sprite) : mySprite(sprite) {}
  virtual ~ISpriteMasker() = default;

  ISpriteMasker(const ISpriteMasker&) = delete;
  ISpriteMasker& operator=(const ISpriteMasker&) = delete;

  virtual void Apply(float t) = 0;
  virtual CSprite* GetSprite() const { return mySprite; }

 protected:
  CSprite* mySprite;
};

}  // namespace vemo
