// The draggable adapters of the physics task's things, one class per kind
// (IDraggableInterface's types 1 to 5 and 7; the selection, type 6, is
// CEditorSelection), and the factory that makes a thing and its adapter from
// XML. The physics task hands these out (CPhysicsTask::GetDraggableAt) and
// reads and writes them as object files (ImportObject, ExportObject).
//
// What a caller must know:
// - Adapters point into the physics task (the star adapter keeps the star
//   list and an index, the others the thing itself) and own nothing but a
//   rope adapter's list of its pieces.
// - Adapters made by GetDraggableAt know no world, bridge factory or physics
//   task: they can be written but not read. Those made by the factory can be
//   read; reading a wall pin, force arrow or user pin adapter makes a new
//   thing that the factory then hands to the level.
// - A body adapter reading an element without "Body" makes no body, and one
//   whose body has no shape makes none either; the factory then gives null.
// Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/idraggableinterface.h"

class rbBody;
class rbWorld;

namespace vemo {
namespace physics {
class IGraphicsBridgeFactory;
}
}  // namespace vemo

namespace tazzle {

class CCollectable;
class CForceObject;
class CUserPin;
class CUserPinList;
class CWallPin;

// World metres and scene pixels through the game camera, in floating point.
vemo::CVector2<float> DraggableWorldToScreen(float x, float y);
vemo::CVector2<float> DraggableScreenToWorld(const vemo::CVector2<float>& screen);

class CDraggableWallPin : public IDraggableInterface {
 public:
  CDraggableWallPin(CWallPin* pin, const vemo::CVector2<float>& dragPosition)
      : pin(pin), dragPosition(dragPosition) {}
  ~CDraggableWallPin() override;
  CDraggableWallPin(const CDraggableWallPin&) = delete;
  CDraggableWallPin& operator=(const CDraggableWallPin&) = delete;

  int GetType() const override { return kWallPin; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  vemo::CVector2<float> GetScreenPosition() const override { return dragPosition; }
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override;
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  // Reading makes a new pin (the factory hands it to the level).
  void Serialize(vemo::CXmlSerializer* serializer) override;

  CWallPin* pin;
  vemo::CVector2<float> dragPosition;
  // Set while the pin is one that reading made and nobody took yet; such a
  // pin goes with the adapter.
  bool ownsPin = false;
};

class CDraggableCollectable : public IDraggableInterface {
 public:
  CDraggableCollectable(std::vector<CCollectable>* collectables, int index)
      : collectables(collectables), index(index) {}

  int GetType() const override { return kCollectable; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  vemo::CVector2<float> GetScreenPosition() const override;
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override;
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  void SetHighlight(bool on) override;
  void Serialize(vemo::CXmlSerializer* serializer) override;

  // The star at the index, or null when the index left the list.
  CCollectable* Get() const;

  std::vector<CCollectable>* collectables;
  int index;
  int savedDepth = -1;
};

class CDraggableBody : public IDraggableInterface {
 public:
  CDraggableBody(vemo::physics::IGraphicsBridgeFactory* factory, rbWorld* world, rbBody* body)
      : factory(factory), world(world), body(body) {}

  int GetType() const override { return kBody; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  vemo::CVector2<float> GetScreenPosition() const override;
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override {}
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  void SetHighlight(bool on) override;
  bool CanRotate() const override { return true; }
  vemo::CVector2<float> GetRotationHandle() const override;
  // Reading makes the body in the world.
  void Serialize(vemo::CXmlSerializer* serializer) override;

  vemo::physics::IGraphicsBridgeFactory* factory;
  rbWorld* world;
  rbBody* body;
};

class CDraggableForceObject : public IDraggableInterface {
 public:
  explicit CDraggableForceObject(CForceObject* object, bool editorMode = false)
      : object(object), editorMode(editorMode) {}
  ~CDraggableForceObject() override;
  CDraggableForceObject(const CDraggableForceObject&) = delete;
  CDraggableForceObject& operator=(const CDraggableForceObject&) = delete;

  int GetType() const override { return kForceObject; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  vemo::CVector2<float> GetScreenPosition() const override;
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override {}
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  bool CanRotate() const override { return true; }
  vemo::CVector2<float> GetRotationHandle() const override;
  bool CanResize() const override { return true; }
  void ResizeTo(const vemo::CVector2<float>& from, const vemo::CVector2<float>& to) override;
  // Reading makes a new arrow (the factory hands it to the level).
  void Serialize(vemo::CXmlSerializer* serializer) override;

  CForceObject* object;
  // Whether an arrow made by reading shows its editor sprite.
  bool editorMode;
  // As for the wall pin adapter.
  bool ownsObject = false;
};

class CDraggableUserPin : public IDraggableInterface {
 public:
  explicit CDraggableUserPin(CUserPin* pin) : pin(pin) {}
  ~CDraggableUserPin() override;
  CDraggableUserPin(const CDraggableUserPin&) = delete;
  CDraggableUserPin& operator=(const CDraggableUserPin&) = delete;

  int GetType() const override { return kUserPin; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  vemo::CVector2<float> GetScreenPosition() const override;
  // Moves the pin's stored point and sprite; its body and local point stay.
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override {}
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  // Reading makes a new loose pin (the factory hands it to the level).
  void Serialize(vemo::CXmlSerializer* serializer) override;

  CUserPin* pin;
  // As for the wall pin adapter.
  bool ownsPin = false;
};

// A rope as the list of its pieces.
class CDraggableBodies : public IDraggableInterface {
 public:
  CDraggableBodies(vemo::physics::IGraphicsBridgeFactory* factory, rbWorld* world,
                   CPhysicsTask::CPhysicsTaskImpl* physicsTask)
      : factory(factory), world(world), physicsTask(physicsTask) {}

  int GetType() const override { return kRope; }
  bool IsSameAs(const IDraggableInterface* other) const override;
  // The middle piece's position.
  vemo::CVector2<float> GetScreenPosition() const override;
  // Every piece moves by the offset cut to whole pixels.
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override {}
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  // On: "data/gfx/rope_highlight.png" over each piece; off: taken away again
  // (the pieces keep their pictures).
  void SetHighlight(bool on) override;
  bool CanRotate() const override { return true; }
  // From the last piece.
  vemo::CVector2<float> GetRotationHandle() const override;
  // Reading lays new pieces with a new rope name.
  void Serialize(vemo::CXmlSerializer* serializer) override;

  vemo::physics::IGraphicsBridgeFactory* factory;
  rbWorld* world;
  CPhysicsTask::CPhysicsTaskImpl* physicsTask;
  std::vector<rbBody*> bodies;
};

// What the draggable factory knows of a physics task. The lists and the
// world are the task's current ones: a context outlives no ClearLevel.
struct CDraggableContext {
  vemo::physics::IGraphicsBridgeFactory* graphicsBridgeFactory = nullptr;
  rbWorld* world = nullptr;
  std::vector<CCollectable>* collectables = nullptr;
  std::vector<CWallPin*>* wallPins = nullptr;
  std::vector<CForceObject*>* forceObjects = nullptr;
  // May be absent.
  CUserPinList* userPins = nullptr;
  CPhysicsTask* physicsTask = nullptr;
  bool editorMode = false;
};

// The context of the task's current level.
CDraggableContext MakeDraggableContext(CPhysicsTask* task);

class CDraggableInterfaceFactory : public IDraggableInterfaceFactory {
 public:
  explicit CDraggableInterfaceFactory(const CDraggableContext& context) : context(context) {}

  // Null for a null node, a node without "type", a type outside 1 to 7, or
  // an element that made nothing (a body without a usable "Body", a rope
  // without pieces, a user pin with no pin list to go into).
  IDraggableInterface* CreateFromXml(vemo::CXmlNode* node) override;

  CDraggableContext context;
  // How many selections are being read inside one another just now.
  int nesting = 0;
};

}  // namespace tazzle
