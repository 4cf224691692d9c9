// CPhysicsTask::CPhysicsTaskImpl: the working part of the physics task. It is
// the world's listener (bodies that leave the world box) and collision filter
// (the pair table, then groups and category/mask bits), owns the world and
// every list of the level, and is what the level reader and writer fill and
// read. The operations are spread over several source files: the world and
// its step (cphysicstask.cpp), contacts and the filter
// (cphysicscontacts.cpp), the ball and stars (cphysicsball.cpp), bodies from
// strokes (cphysicsbodies.cpp) and removal, reset and erasers
// (cphysicsremoval.cpp).
//
// Every walk over the world's body list takes the next body before handling
// the current one, because handling may destroy it. Destroying a body always
// detaches it first (scripted events, constant forces, user pins), deletes its
// bridge and erases its pair-table entries before the world frees it.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Common/rbMath.h"
#include "Dynamics/rbWorldCallbacks.h"
#include "tazzle_full/level/collectable.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridgefactory.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/utils/clevelmetadata.h"

class rbBody;
class rbJoint;
class rbShape;
class rbWorld;
struct rbShapeDef;

namespace tazzle {

class CForceObject;
class IDraggableInterface;
class CTazzleGraphicsBridge;
class CWallPin;
class CUserPinList;
class CUserPinGrid;

// The watch that notices a player lifting the ball by drawing shapes under it.
struct CShapeLiftingWatch {
  struct CDrawnObject {
    int shapeType = 0;
    int updateNumber = 0;
    float distance = 0.0f;
  };

  int updateCounter = 0;
  rbVec2 previousBall;
  float summedDx = 0.0f;
  float summedDy = 0.0f;
  std::vector<CDrawnObject> drawnObjects;
  rbVec2 highestSample = rbVec2(0.0f, -1000.0f);
  rbVec2 lowestSample = rbVec2(0.0f, 1000.0f);
  int liftLevel = 0;
  int crowdedWindows = 0;
};

class CPhysicsTask::CPhysicsTaskImpl : public rbWorldListener, public rbCollisionFilter {
 public:
  explicit CPhysicsTaskImpl(CPhysicsTask* owner);
  ~CPhysicsTaskImpl() override;

  CPhysicsTaskImpl(const CPhysicsTaskImpl&) = delete;
  CPhysicsTaskImpl& operator=(const CPhysicsTaskImpl&) = delete;

  // rbWorldListener
  void NotifyJointDestroyed(rbJoint* joint) override;
  rbBoundaryResponse NotifyBoundaryViolated(rbBody* body) override;
  // rbCollisionFilter
  bool ShouldCollide(rbShape* shape1, rbShape* shape2) override;

  // World and update (cphysicstask.cpp).
  void BuildWorld();
  void ClearLevel();
  // The whole update of the facade.
  void FullUpdate(float elapsedSeconds);
  // The step pass: the world step, bridges, ball, boundary box, wall pins,
  // the shape-lifting watch and the user pins.
  void Update(float elapsedSeconds);
  void SetEditorMode(bool editorMode) { editorMode_ = editorMode; }
  vemo::CSmartPtr<CTazzleDrawingDataCollection> CreateLevelDrawingData();
  rbBody* FindBodyByName(const std::string& name) const;
  std::vector<rbBody*> GetBodies() const;

  // Contacts (cphysicscontacts.cpp).
  void ProcessContacts();

  // Ball and stars (cphysicsball.cpp).
  void AddTheBall(const rbVec2& point);
  void AddCollectable(const rbVec2& point);
  void BallPass(rbBody* ball);
  void UpdateLevelCompletion();
  void KickBall(const rbVec2& kick, float spin);
  void SetLevelEnd(bool levelDone);
  void RecheckBallPosition();
  bool EraseCollectableAt(const rbVec2& point);
  void ResetBall();
  void RunShapeLiftingWatch();

  // Bodies from strokes (cphysicsbodies.cpp).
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
  rbBody* CreateBoxBody(const vemo::CVector2<float>& centre, float angle,
                        const vemo::CVector2<float>& size, int shapeType,
                        CTazzleGraphicsBridge* bridge, bool isStatic, bool removeable);
  rbBody* CreatePolygonShapes(const vemo::CVector2<float>& centre, float angle,
                              const std::vector<vemo::CVector2<float>>& outline, int shapeType,
                              CTazzleGraphicsBridge* bridge, bool isStatic, bool removeable);
  rbBody* CreateLineBody(const vemo::CVector2<float>& centre, float angle,
                         const std::vector<vemo::CVector2<float>>& outline,
                         CTazzleGraphicsBridge* bridge, bool isStatic, bool removeable);
  void RecordDrawnObject(int shapeType, const vemo::CVector2<float>& centre);

  // Removal, reset and erasers (cphysicsremoval.cpp).
  void DetachBody(rbBody* body);
  // Detach, delete the bridge (fading when asked), DestroyBody, pair table.
  void DestroyBody(rbBody* body);
  void RemoveEveryBody();
  void RemoveRemovableBodies();
  void RemoveBodiesNamed(const std::string& name, bool clean);
  bool EraseAt(const rbVec2& point, bool editor);
  bool RemoveUserPinAt(const rbVec2& point, bool forced);
  void ResetBody(rbBody* body);
  void StoreResetPositions();
  void RemoveJointsWithWallPins(rbBody* body, bool all);
  // Deletes the constant forces the test picks and takes them out of the
  // list (the last force moves into the gap).
  void DropConstantForcesIf(const std::function<bool(IPhysicsConstantForce*)>& picked);
  // Deletes and empties the constant forces attached to the body.
  void DropConstantForcesOf(rbBody* body);
  // The editor's eraser on a wall pin or a force object: the joints carrying
  // the pin and the forces made for the pin or the arrow go first, then the
  // thing itself (the last of its list moves into its place).
  void EraseWallPin(size_t index);
  void EraseForceObject(size_t index);

  // Pins and forces (cphysicspins.cpp).
  void RebuildPinJoints();
  void RebuildPins();
  void CreateForcesFromForceObjects();
  // Deletes the constant forces an earlier rebuild made from force objects.
  void DropForceObjectForces();
  // `near` knows the user pins placed so far and learns the new one.
  void AddUserPinAtWallPin(CWallPin* wallPin, CUserPinGrid* near);
  bool AddUserPinOnBody(const rbVec2& point, const std::string& spriteFile,
                        const vemo::CColor<unsigned char>& tint);
  // Destroys the body's joints with the wall pins and takes them out of the
  // pins' lists.
  void DropWallPinJointsOf(rbBody* body);

  // Ropes (cropes.cpp).
  int CreateRope(const vemo::CVector2<float>& centre, float angle,
                 const std::vector<vemo::CVector2<float>>& outline,
                 vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                 const vemo::CColor<unsigned char>& color);
  int CreateRopeFromStroke(const vemo::CVector2<float>& centre, float angle,
                           const std::vector<vemo::CVector2<float>>& outline,
                           vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                           const vemo::CColor<unsigned char>& color, const std::string& name);
  std::vector<rbBody*> CreateRopePieces(const vemo::CVector2<float>& centre, float angle,
                                        const std::vector<vemo::CVector2<float>>& outline,
                                        int group);
  void JoinRopePieces(const std::vector<rbBody*>& bodies);
  void CreateRopeSprites(const std::vector<rbBody*>& bodies,
                         const vemo::CColor<unsigned char>& color, const std::string& name);
  void SerializeRopes(vemo::CXmlSerializer* serializer);

  // Draggables (cdraggableinterface.cpp).
  IDraggableInterface* GetDraggableAt(const rbVec2& point, bool allBodies);

  // Fields, in the order of the data model.
  rbWorld* world = nullptr;
  float timeStep = 0.017f;
  int stepMilliseconds = 17;
  bool levelDone = false;
  bool levelEndSetByCommand = false;
  float defaultFriction = 0.3f;
  CTazzleGraphicsBridgeFactory graphicsBridgeFactory;
  bool resetAfterLoad = true;
  CLevelMetaData levelMetaData;
  std::vector<CCollectable> collectables;
  CBackgroundHandler backgroundHandler;
  CScriptedEvents scriptedEvents;
  bool editorMode_ = false;
  rbVec2 ballPosition;
  std::vector<CForceObject*> forceObjects;
  std::vector<CWallPin*> wallPins;
  CUserPinList* userPins = nullptr;
  std::vector<IPhysicsConstantForce*> constantForces;
  bool useConstantForces = true;
  CShapeLiftingWatch watch;
  CPhysicsTask* owner = nullptr;
  // The overflow popup is issued once per world.
  bool overflowReported = false;
};

}  // namespace tazzle
