// IDraggableInterface: everything the level editor (and, for the ball and
// rockets, the player) can pick up in a level: a small adapter over one thing
// of the physics task (a wall pin, a star, a body, a force arrow, a user pin,
// a whole rope) or over the editor's selection of several of them. The editor
// moves, turns, resizes, highlights, exports and imports things only through
// this interface.
//
// What a caller must know:
// - An adapter never owns the thing it stands for: deleting it leaves the
//   thing in the level. It does not notice when the thing is removed either;
//   whoever removes a thing drops the adapters over it (the star adapter
//   checks its index on every use).
// - Screen points are the editor's scene pixels, world points metres (y
//   down), converted through the game camera: screen = world x pixels per
//   metre + origin, in floating point.
// - A drag is DragTo ... DragTo, then EndDrag.
// - Serialize is the thing's XML form below an element named by the caller
//   ("Draggable" in object files): the attribute "type" and one child.
// Main thread only.
#pragma once

#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

class IDraggableInterface {
 public:
  enum DraggableType {
    kWallPin = 1,
    kCollectable = 2,
    kBody = 3,
    kForceObject = 4,
    kUserPin = 5,
    kEditorSelection = 6,
    kRope = 7,
  };

  virtual ~IDraggableInterface() = default;

  virtual int GetType() const = 0;
  // Whether `other` stands for the same thing.
  virtual bool IsSameAs(const IDraggableInterface* other) const = 0;
  virtual vemo::CVector2<float> GetScreenPosition() const = 0;
  virtual void DragTo(const vemo::CVector2<float>& screenPoint) = 0;
  // DragTo(GetScreenPosition() + offset).
  virtual void MoveBy(const vemo::CVector2<float>& offset) {
    const vemo::CVector2<float> at = GetScreenPosition();
    DragTo(vemo::CVector2<float>(at.x + offset.x, at.y + offset.y));
  }
  virtual void EndDrag() = 0;
  // Turns by `angle` radians about a screen point.
  virtual void RotateAround(const vemo::CVector2<float>& centre, float angle) = 0;
  virtual void SetHighlight(bool) {}
  virtual bool CanRotate() const { return false; }
  virtual vemo::CVector2<float> GetRotationHandle() const { return vemo::CVector2<float>(0, 0); }
  virtual bool CanResize() const { return false; }
  virtual void ResizeTo(const vemo::CVector2<float>&, const vemo::CVector2<float>&) {}
  virtual void Serialize(vemo::CXmlSerializer* serializer) = 0;
};

// Makes a thing of the level and its adapter from the thing's XML form.
class IDraggableInterfaceFactory {
 public:
  virtual ~IDraggableInterfaceFactory() = default;
  // A new adapter (owned by the caller) over a thing now added to the level,
  // or null when the element describes nothing that could be made.
  virtual IDraggableInterface* CreateFromXml(vemo::CXmlNode* node) = 0;
};

}  // namespace tazzle
