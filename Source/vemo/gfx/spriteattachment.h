// ISpriteAttachment: an object attached to a sprite (CSprite::AddMasker) that
// must hear when the sprite dies. The sprite's destructor calls
// OnSpriteDestroyed with itself, in the order the objects were attached; the
// sprite does not own them.
#pragma once

namespace vemo {

class CSprite;

class ISpriteAttachment {
 public:
  virtual ~ISpriteAttachment() = default;
  virtual void OnSpriteDestroyed(CSprite* sprite) = 0;
};

}  // namespace vemo
