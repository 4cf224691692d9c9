// CSpriteCollection: several sprites moved, shown, hidden, faded, turned and
// animated as one. It draws nothing itself: it shares each member through a
// handle and keeps the offset of the member's centre from the collection's
// position, fixed when the member was added or read. Moving the collection
// puts every member's centre at the new position plus its offset; turning it
// turns each member about its own centre; visibility, alpha, animations and
// camera use go to every member.
//
// Description keys (kind "sprite_collection"; none of the plain sprite's):
//   <SpriteEntry><Sprite type="..">..member description..</Sprite>
//                <CenterPos x=".." y=".."/></SpriteEntry>   (any number)
// where <SpriteFile>name</SpriteFile> may stand for "Sprite"; later children
// of an entry replace earlier ones, and an entry with neither is dropped with
// a warning. The members are made by the sprite factory, so they are in the
// screen layer while the collection is not. Reading places no member.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {

class CXmlNode;

class CSpriteCollection : public CSprite {
 public:
  struct CEntry {
    CSmartPtr<CSprite> sprite;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
  };

  CSpriteCollection() = default;
  ~CSpriteCollection() override;

  int GetSpriteType() const override;
  bool IsEmpty() const override;
  void Serialize(CXmlSerializer* serializer) override;
  void SetVisible(bool visible) override;
  void Resize(int w, int h) override;
  void SetRotation(float degrees) override;
  void SetAngle(float radians) override;
  void SetAlpha(unsigned char alpha) override;
  void SetPosition(int x, int y) override;
  void PlayAnimation(const std::string& name) override;
  void SetUseCamera(bool useCamera) override;

  // Adds a member with its centre's offset from the collection's position;
  // an empty handle or a null sprite adds nothing.
  void AddSprite(const CSmartPtr<CSprite>& sprite);
  // Removes every entry of the sprite (the last entry takes each one's place)
  // and returns the number of entries left.
  int RemoveSprite(const CSmartPtr<CSprite>& sprite);
  // The two-way binding of one "SpriteEntry" element.
  void ReadSprites(CXmlSerializer* serializer, CEntry* entry);

  const std::vector<CEntry>& GetEntries() const { return myEntries; }

 private:
  std::vector<CEntry> myEntries;
};

}  // namespace vemo
