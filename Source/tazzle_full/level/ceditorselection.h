// CEditorSelection: the level editor's group of selected things, itself a
// draggable (type 6), so that a group is dragged, turned, exported and
// imported like one thing: every operation goes to the members. The group
// keeps a centre (the first member's position when it was added, moved and
// turned with the group) and a rotation handle (that of its first member
// that can rotate), each shown by a small sprite. A group whose members can
// all be resized, and one of which can rotate, is resized as it is turned by
// its handle (RotateByMouse).
//
// What a caller must know:
// - The selection owns its members and deletes them through its physics
//   task; without one it keeps them (error line).
// - Reading needs a factory (the one that made the selection); it must live
//   as long as the selection reads.
// Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/level/idraggableinterface.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CPhysicsTask;

class CEditorSelection : public IDraggableInterface {
 public:
  CEditorSelection(CPhysicsTask* physicsTask, IDraggableInterfaceFactory* factory)
      : physicsTask(physicsTask), factory(factory) {}
  ~CEditorSelection() override;

  CEditorSelection(const CEditorSelection&) = delete;
  CEditorSelection& operator=(const CEditorSelection&) = delete;

  int GetType() const override { return kEditorSelection; }
  // A selection is never the same as anything, itself included.
  bool IsSameAs(const IDraggableInterface*) const override { return false; }
  vemo::CVector2<float> GetScreenPosition() const override { return centerPoint; }
  void DragTo(const vemo::CVector2<float>& screenPoint) override;
  void EndDrag() override;
  void RotateAround(const vemo::CVector2<float>& centre, float angle) override;
  // "CenterPoint", "RotateSpritePoint" and one "Draggable" per member.
  void Serialize(vemo::CXmlSerializer* serializer) override;

  // Takes `draggable` (null is ignored); one standing for a member already
  // there is deleted instead.
  void AddDraggable(IDraggableInterface* draggable);
  // Deletes every member, switching their highlight off first when asked.
  void ReleaseDraggable(bool unhighlight);
  // One step of the rotation drag by the handle: turns about the centre by
  // the change of the mouse's angle since lastMousePos once that change is
  // over 0.05 radians (smaller changes add up), and resizes the members to
  // the mouse when the group can be resized.
  void RotateByMouse(const vemo::CVector2<float>& mousePoint);

  std::vector<IDraggableInterface*> draggables;
  vemo::CVector2<float> centerPoint;
  vemo::CVector2<float> rotateSpritePoint;
  CPhysicsTask* physicsTask;
  IDraggableInterfaceFactory* factory;
  vemo::CSmartPtr<vemo::CSprite> centerSprite;
  vemo::CSmartPtr<vemo::CSprite> rotateSprite;
  bool canResize = false;
  // Where the rotation drag measures from; the editor's controller keeps it.
  vemo::CVector2<float> lastMousePos;

 private:
  void UpdateHandles();
  void PlaceSprites();
};

}  // namespace tazzle
