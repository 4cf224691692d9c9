// CPhysicsTask: the physics world of one level with everything that lives in
// it: bodies (each with its graphics bridge), the ball, the stars, wall pins,
// user pins, force objects, constant forces, the level's background, its
// scripted events and its metadata. Despite its name it is a plain class, not
// a kernel task: the gameplay object owns one for play, the level editor owns
// one, and thumbnail and picture makers make short-lived ones.
//
// A facade: every operation forwards to CPhysicsTaskImpl (cphysicstaskimpl.h).
// World units are metres with y down (gravity (0, 10)). The gameplay calls
// Update once per 17 ms step with 0.016; the editor calls it with 0, which
// places the sprites without moving the world. The collision pair table is
// shared by every task alive; ClearLevel of one task erases only the pairs of
// its own bodies. Operations that change the level end with UpdateUndoState.
// Main thread only; nothing here throws.
#pragma once

#include <string>
#include <vector>

#include "Common/rbMath.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbBody;
class rbWorld;

namespace vemo {
class CXmlNode;
}

namespace tazzle {

class CBackgroundHandler;
class CLevelMetaData;
class CScriptedEvents;
class CTazzleDrawingDataCollection;
class CUndoQueue;
class CUserPin;
class CWallPin;
class IDraggableInterface;
class IPhysicsConstantForce;

class CPhysicsTask {
 public:
  class CPhysicsTaskImpl;

  CPhysicsTask();
  ~CPhysicsTask();

  CPhysicsTask(const CPhysicsTask&) = delete;
  CPhysicsTask& operator=(const CPhysicsTask&) = delete;

  // Constant forces, one world step of 0.017 s (none for 0 exactly), the
  // scripted events (elapsed > 0), contacts, level completion.
  void Update(float elapsedSeconds);
  // A new empty world and an empty level.
  void ClearLevel();

  void SetEditorMode(bool editorMode);
  bool IsEditorMode() const;

  CLevelMetaData* GetLevelMetaData();
  CBackgroundHandler* GetBackgroundHandler();
  CScriptedEvents* GetScriptedEvents();

  void SetResetAfterLoad(bool resetAfterLoad);
  // Does nothing; kept for the level editor.
  void SetPositionsStored(bool stored);

  // The ball position recorded by the last stepping update.
  rbVec2 GetBallPosition() const;
  void KickBall(const rbVec2& kick, float spin);
  bool IsLevelComplete() const;
  // From now until ClearLevel the level-done flag keeps this value.
  void SetLevelEnd(bool levelDone);
  void AddTheBall(const rbVec2& point);
  void AddCollectable(const rbVec2& point);

  // Body removal and reset.
  void StoreResetPositions();
  void ResetBody(rbBody* body);
  // Every removable body goes, fading out.
  void RemoveAllBodies();
  void RemoveAJoint(rbBody* body);
  void RemoveAllJoints(rbBody* body);
  // The player's eraser: true when a body was erased.
  bool EraseBodyAt(const rbVec2& point);
  // The editor's eraser.
  void EraseObjectAt(const rbVec2& point);

  void SetCollisionBetween(rbBody* a, rbBody* b, bool allowed);
  void AddExplosion(const rbVec2& point, float radius, float force);

  // Queries; null or empty without a world.
  rbBody* GetBodyAt(const rbVec2& point);
  rbBody* FindBodyByName(const std::string& name);
  std::vector<rbBody*> GetBodies() const;
  CUserPin* FindUserPinAt(const rbVec2& point, float margin);
  bool IsUserPinAt(const rbVec2& point, float margin);
  CWallPin* FindWallPinAt(const rbVec2& point, float margin);

  // The level as one drawing (level thumbnails and pictures), spanning the
  // whole 1024 x 768 scene.
  vemo::CSmartPtr<CTazzleDrawingDataCollection> CreateLevelDrawingData();

  void SetUseConstantForces(bool use);
  // Ownership passes to the task.
  void AddConstantForce(IPhysicsConstantForce* force);
  // Takes every occurrence out of the list; the caller keeps the force.
  void RemoveConstantForce(IPhysicsConstantForce* force);
  // Ownership passes to the task.
  void AddWallPin(CWallPin* pin);
  // A loose pin at the point, placed on a body by the next AttachLoosePins;
  // without `force` only over a body (unless the background may be pinned).
  bool AddUserPin(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> sprite, bool force);
  // The player's pin on the body at the point, tinted by the drawing colour;
  // the sprite is not used. True also when a pin is there already.
  bool AddUserPinByColor(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> sprite,
                         const vemo::CColor<unsigned char>& color);
  // The joints of every wall pin again, then the loose user pins attached.
  void RebuildPins();

  // A rope along the outline (world metres, relative to the centre); the
  // angle, sprite and static flag are not used. Always 0.
  int CreateRope(const vemo::CVector2<float>& centre, float angle,
                 const std::vector<vemo::CVector2<float>>& outline,
                 vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                 const vemo::CColor<unsigned char>& color);

  // Bodies from strokes. Centre in world metres, outline relative to it (not
  // turned by the angle); static bodies get density 0; removeable bodies may
  // be taken by the player's eraser. Null when nothing was made.
  rbBody* AddBox(const vemo::CVector2<float>& centre, float angle,
                 const vemo::CVector2<float>& size, int shapeType,
                 vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                 const std::vector<vemo::CVector2<float>>& outline);
  rbBody* AddPolygonObject(const vemo::CVector2<float>& centre, float angle,
                           const std::vector<vemo::CVector2<float>>& outline, int shapeType,
                           vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable);
  rbBody* AddLineObject(const vemo::CVector2<float>& centre, float angle,
                        const std::vector<vemo::CVector2<float>>& outline, int shapeType,
                        vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable);

  // Level files (cphysicsserializer.cpp). Loading replaces the whole level;
  // a file that cannot be read leaves the level as it was. A node stays the
  // caller's. Saving writes the level (root "Level") through a temporary file
  // and a rename: false, with an error line, when it could not be written,
  // and then the earlier file is unchanged. SaveLevelToNode's node is the
  // caller's.
  void LoadLevel(const std::string& fileName);
  void LoadLevelFromNode(vemo::CXmlNode* node);
  bool SaveLevelToFile(const std::string& fileName);
  vemo::CXmlNode* SaveLevelToNode();

  // The undo snapshot of the level, taken into the undo queue when there is
  // one.
  void UpdateUndoState();
  void SetUndoQueue(CUndoQueue* queue) { m_undoQueue = queue; }
  CUndoQueue* GetUndoQueue() const { return m_undoQueue; }

  // Whether new bodies are joined to the user pins lying on them (on).
  void SetAttachToUserPins(bool attach) { m_attachToUserPins = attach; }
  bool GetAttachToUserPins() const { return m_attachToUserPins; }

  // Draggables (cdraggableinterface.cpp). The thing at the world point, as a
  // new adapter the caller deletes with DeleteDraggable (wall pins, user
  // pins, force objects, stars, then bodies: with `allBodies` any body, a
  // rope piece giving the whole rope; without it only the ball and rockets),
  // or null.
  IDraggableInterface* GetDraggableAt(const rbVec2& point, bool allBodies);
  // Deletes the adapter only; the thing stays in the level. Null: nothing.
  void DeleteDraggable(IDraggableInterface* draggable);
  // Makes the thing an object file describes (root "Draggable") and drags
  // it to the world point. A file that cannot be read makes nothing. No
  // undo state is taken.
  void ImportObject(const std::string& fileName, const rbVec2& point);
  // Writes the adapter's thing as an object file, through a temporary file
  // and a rename: false, with an error line, when nothing was written (the
  // earlier file is then unchanged).
  bool ExportObject(IDraggableInterface* draggable, const std::string& fileName);

  CPhysicsTaskImpl* GetImpl() const { return m_impl; }
  // The current world; null only inside ClearLevel.
  rbWorld* GetWorld() const;

 private:
  CPhysicsTaskImpl* m_impl = nullptr;
  bool m_attachToUserPins = true;
  CUndoQueue* m_undoQueue = nullptr;
};

}  // namespace tazzle
