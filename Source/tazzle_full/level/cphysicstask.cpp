/*
 * Runs the physics world of one level: the facade passes calls to its implementation and takes an
 * undo snapshot after many of the edits. A frame goes through FullUpdate, which applies constant
 * forces, steps the world, then handles events, contacts and level completion. After a step,
 * Update carries body positions over to sprites, wall pins and user pins, and deals with bodies
 * that left the play area. ClearLevel tears everything down and builds a new world in a fixed
 * order, because pins, joints and bodies point into the old one.
 */
#include "tazzle_full/level/cphysicstask.h"

#include <cmath>

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/drawing/cslowdrawer.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/iphysicsconstantforce.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// Passed to every world step; another value changes how the same level plays out.
constexpr int kStepIterations = 15;
// Gives a box from -50 to 50 on each axis, which encloses the whole play area below, so a body can
// leave the play area while still inside the world.
constexpr float kDefaultWorldHalfSize = 50.0f;

// The play area: a body with a reset record outside it is put back.
constexpr float kBoundaryLeft = -35.0f;
constexpr float kBoundaryRight = 35.0f;
// World y grows downwards, so the top is the smaller number: 40 metres above the origin, with the
// bottom 15 below it.
constexpr float kBoundaryTop = -40.0f;
constexpr float kBoundaryBottom = 15.0f;

// The message box of a world that has too many touching pairs, in the
// player's language: its two lines parted by a line break.
std::string OverflowLine() {
  // Each line quoted on its own, so that the break between them stays.
  const std::string first = QuoteConsoleText(GetLocalizedText("LOL_YOU_BROKE_MY"));
  const std::string second = QuoteConsoleText(GetLocalizedText("LOL_THERE'S_TOO_MANY"));
  // Both texts arrive in quotes. Dropping the last character of the first and the first character
  // of the second joins them into one argument: "A" and "B" become a single quoted string with A,
  // a line break and B. Neither may come without its quotes, or real characters would be cut.
  return "Game::OpenPopUp(\"popup_messagebox\", " + first.substr(0, first.size() - 1) + "\n" +
         second.substr(1) + ", \"Game::ClosePopUp();Game::Reset();Game::Undo()\", " +
         QuoteConsoleText(GetLocalizedText("LOL_ERROR")) + ", \"\")";
}

// A half size read from the options: a value that is not a positive finite
// number would give the world an invalid box.
float WorldHalfSize(float value) {
  // The finite test is needed besides the comparison, since infinity is also above zero. A setting
  // of -20 gives 50.
  return std::isfinite(value) && value > 0.0f ? value : kDefaultWorldHalfSize;
}

// The edges belong to the play area: x = 35 is inside, 35.01 is outside.
bool IsOutsidePlayArea(const rbVec2& p) {
  return p.x < kBoundaryLeft || p.x > kBoundaryRight || p.y < kBoundaryTop || p.y > kBoundaryBottom;
}

void UpdateBridge(rbBody* body) {
  CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (bridge) bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
}

// The level picture's star and ball templates.
CTazzleDrawingDataCollection* LoadTemplate(const std::string& fileName) {
  auto* drawing = new CTazzleDrawingDataCollection();
  // The outcome of the load is not looked at; a collection left without children is skipped later
  // by AddTemplateAt. The caller owns the returned object.
  vemo::XmlLoadFromFile(drawing, fileName);
  return drawing;
}

// Moves the one shared template to the sprite's corner and adds a copy of it. The bounds are
// recalculated each time because the template stays where the last call put it: from a corner at
// (10, 20) a sprite at (300, 200) needs a move of (290, 180), and the next at (400, 200) only
// (100, 0).
void AddTemplateAt(CTazzleDrawingDataCollection* result, CTazzleDrawingDataCollection* drawing,
                   const vemo::CSprite* sprite) {
  if (!sprite || drawing->Children.empty()) return;
  drawing->RecalculateBounds();
  const vemo::CVector2<float> topLeft = drawing->GetTopLeft();
  drawing->MoveBy(vemo::CVector2<float>(static_cast<float>(sprite->GetX()) - topLeft.x,
                                        static_cast<float>(sprite->GetY()) - topLeft.y));
  CTazzleDrawingData* clone = CloneDrawingData(drawing);
  // AddDrawing takes ownership only when it returns true; a refused copy is still ours to delete.
  // The same rule holds for each AddDrawing call further down.
  if (clone && !result->AddDrawing(clone)) delete clone;
}

}  // namespace

// ---------------------------------------------------------------------------
// The facade.

CPhysicsTask::CPhysicsTask() {
  // Whatever runs a level has the level's hand-downs, also a program that
  // does not go through the game's start.
  InstallLevelServices();
  m_impl = new CPhysicsTaskImpl(this);
}

CPhysicsTask::~CPhysicsTask() {
  // The undo queue is left alone: the task only holds a pointer to it.
  delete m_impl;
}

void CPhysicsTask::Update(float elapsedSeconds) {
  m_impl->FullUpdate(elapsedSeconds);
}

void CPhysicsTask::ClearLevel() {
  m_impl->ClearLevel();
}

void CPhysicsTask::SetEditorMode(bool editorMode) {
  m_impl->SetEditorMode(editorMode);
}

bool CPhysicsTask::IsEditorMode() const {
  return m_impl->editorMode_;
}

CLevelMetaData* CPhysicsTask::GetLevelMetaData() {
  return &m_impl->levelMetaData;
}

CBackgroundHandler* CPhysicsTask::GetBackgroundHandler() {
  return &m_impl->backgroundHandler;
}

CScriptedEvents* CPhysicsTask::GetScriptedEvents() {
  return &m_impl->scriptedEvents;
}

void CPhysicsTask::SetResetAfterLoad(bool resetAfterLoad) {
  m_impl->resetAfterLoad = resetAfterLoad;
}

void CPhysicsTask::SetPositionsStored(bool stored) {
  (void)stored;
}

rbVec2 CPhysicsTask::GetBallPosition() const {
  return m_impl->ballPosition;
}

void CPhysicsTask::KickBall(const rbVec2& kick, float spin) {
  m_impl->KickBall(kick, spin);
}

bool CPhysicsTask::IsLevelComplete() const {
  return m_impl->levelDone;
}

void CPhysicsTask::SetLevelEnd(bool levelDone) {
  m_impl->SetLevelEnd(levelDone);
}

void CPhysicsTask::AddTheBall(const rbVec2& point) {
  m_impl->AddTheBall(point);
  // The snapshot comes after the change, so the queue receives the level with the ball in it. The
  // other editing calls keep this order.
  UpdateUndoState();
}

void CPhysicsTask::AddCollectable(const rbVec2& point) {
  m_impl->AddCollectable(point);
  UpdateUndoState();
}

void CPhysicsTask::StoreResetPositions() {
  m_impl->StoreResetPositions();
}

void CPhysicsTask::ResetBody(rbBody* body) {
  m_impl->ResetBody(body);
}

void CPhysicsTask::RemoveAllBodies() {
  m_impl->RemoveRemovableBodies();
}

void CPhysicsTask::RemoveAJoint(rbBody* body) {
  m_impl->RemoveJointsWithWallPins(body, false);
}

void CPhysicsTask::RemoveAllJoints(rbBody* body) {
  m_impl->RemoveJointsWithWallPins(body, true);
}

// Does nothing once the pair table has overflowed. The scripted events hear of an erased body only
// in play, and after the snapshot, so whatever they change in response is not part of it.
bool CPhysicsTask::EraseBodyAt(const rbVec2& point) {
  if (rbGetPairOverflow()) return false;
  if (!m_impl->EraseAt(point, false)) return false;
  UpdateUndoState();
  if (!m_impl->editorMode_) m_impl->scriptedEvents.OnObjectErased();
  return true;
}

// Takes away at most one thing per call, in a fixed order: wall pin, force object, user pin, star,
// body. With a wall pin lying on a body, the first call takes the pin and a second call can take
// the body.
void CPhysicsTask::EraseObjectAt(const rbVec2& point) {
  CPhysicsTaskImpl* impl = m_impl;
  for (size_t i = 0; i < impl->wallPins.size(); ++i) {
    if (impl->wallPins[i]->IsNear(point, 0.0f)) {
      impl->EraseWallPin(i);
      UpdateUndoState();
      // Leaving at once matters, because the erase changes the vector this loop is indexing.
      return;
    }
  }
  for (size_t i = 0; i < impl->forceObjects.size(); ++i) {
    if (impl->forceObjects[i]->IsInside(point)) {
      impl->EraseForceObject(i);
      UpdateUndoState();
      return;
    }
  }
  // The star is tried only when no user pin was removed, so a pin on top of a star goes alone.
  if (impl->RemoveUserPinAt(point, true) || impl->EraseCollectableAt(point)) {
    UpdateUndoState();
    return;
  }
  if (impl->EraseAt(point, true)) UpdateUndoState();
}

void CPhysicsTask::SetCollisionBetween(rbBody* a, rbBody* b, bool allowed) {
  if (allowed) {
    ResetCollision(m_impl->world, a, b);
  } else {
    SetNoCollision(m_impl->world, a, b);
  }
}

void CPhysicsTask::AddExplosion(const rbVec2& point, float radius, float force) {
  ApplyExplosionForce(m_impl->world, point, radius, force, true);
}

rbBody* CPhysicsTask::GetBodyAt(const rbVec2& point) {
  // Several bodies may overlap at the point; the first one the search lists is returned.
  const std::vector<rbBody*> bodies = GetBodiesContainingPoint(point, m_impl->world, true);
  return bodies.empty() ? nullptr : bodies.front();
}

rbBody* CPhysicsTask::FindBodyByName(const std::string& name) {
  return m_impl->FindBodyByName(name);
}

std::vector<rbBody*> CPhysicsTask::GetBodies() const {
  return m_impl->GetBodies();
}

CUserPin* CPhysicsTask::FindUserPinAt(const rbVec2& point, float margin) {
  if (!m_impl->userPins) return nullptr;
  for (CUserPin* pin : m_impl->userPins->pins) {
    const rbVec2 d = pin->GetCurrentWorldPosition() - point;
    const float reach = margin + pin->radius;
    // Compares squares to avoid a root. With radius 0.5 and margin 0.25 the reach is 0.75: a pin
    // 0.6 away matches (0.36 < 0.5625), one exactly 0.75 away does not. The first match in the
    // list wins, not the nearest.
    if (reach * reach > d.x * d.x + d.y * d.y) return pin;
  }
  return nullptr;
}

bool CPhysicsTask::IsUserPinAt(const rbVec2& point, float margin) {
  return FindUserPinAt(point, margin) != nullptr;
}

CWallPin* CPhysicsTask::FindWallPinAt(const rbVec2& point, float margin) {
  for (CWallPin* pin : m_impl->wallPins) {
    if (pin->IsNear(point, margin)) return pin;
  }
  return nullptr;
}

vemo::CSmartPtr<CTazzleDrawingDataCollection> CPhysicsTask::CreateLevelDrawingData() {
  return m_impl->CreateLevelDrawingData();
}

void CPhysicsTask::SetUseConstantForces(bool use) {
  m_impl->useConstantForces = use;
}

void CPhysicsTask::AddConstantForce(IPhysicsConstantForce* force) {
  if (!force) return;
  m_impl->constantForces.push_back(force);
  UpdateUndoState();
}

// Fills each gap with the last entry, so the order of the forces is not kept. The index stays put
// after a removal because the moved entry still has to be tested: removing A from A, B, A gives A,
// B and then B. A snapshot is taken even when nothing matched.
void CPhysicsTask::RemoveConstantForce(IPhysicsConstantForce* force) {
  std::vector<IPhysicsConstantForce*>& forces = m_impl->constantForces;
  for (size_t i = 0; i < forces.size();) {
    if (forces[i] == force) {
      forces[i] = forces.back();
      forces.pop_back();
    } else {
      ++i;
    }
  }
  UpdateUndoState();
}

void CPhysicsTask::AddWallPin(CWallPin* pin) {
  if (!pin) return;
  m_impl->wallPins.push_back(pin);
  UpdateUndoState();
}

// UpdateUndoState and the level file operations: cphysicsserializer.cpp.

rbWorld* CPhysicsTask::GetWorld() const {
  return m_impl->world;
}

// ---------------------------------------------------------------------------
// The implementation: world, clearing, update and step pass.

CPhysicsTask::CPhysicsTaskImpl::CPhysicsTaskImpl(CPhysicsTask* owner) : owner(owner) {
  // The user pin list needs a world to refer to, so one is built first. ClearLevel then replaces
  // both and brings the remaining state to its starting values.
  BuildWorld();
  userPins = new CUserPinList(world);
  // The editor-mode flag stays this task's own: a thumbnail or picture task
  // made during play must not change what the game's objects see.
  editorMode_ = false;
  ClearLevel();
}

CPhysicsTask::CPhysicsTaskImpl::~CPhysicsTaskImpl() {
  // Clearing also builds a new world and a new user pin list, so that list has to be freed once
  // more below.
  ClearLevel();
  for (IPhysicsConstantForce* force : constantForces) delete force;
  constantForces.clear();
  if (userPins) {
    userPins->Clear();
    delete userPins;
    userPins = nullptr;
  }
  for (CWallPin* pin : wallPins) delete pin;
  wallPins.clear();
  for (CForceObject* object : forceObjects) delete object;
  forceObjects.clear();
  collectables.clear();
  // The last world's bodies still carry bridges and may hold pairs.
  RemoveEveryBody();
}

// The options give half sizes: 50 makes a box 100 metres wide. Replacing the world frees the old
// one, so bodies, joints and pins that refer to it must be gone before this is called.
void CPhysicsTask::CPhysicsTaskImpl::BuildWorld() {
  const COptionsGameplay* options = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  const float w = WorldHalfSize(options->physicsWorldWidth);
  const float h = WorldHalfSize(options->physicsWorldHeight);
  rbAABB box;
  box.minVertex.Set(-w, -h);
  box.maxVertex.Set(w, h);
  rbWorld* made = new rbWorld(box, rbVec2(0.0f, 10.0f), true);
  if (world && world != made) delete world;
  world = made;
  // Listener and filter belong to a single world, so each new one must be connected again or this
  // object would get no contact callbacks from it.
  world->SetListener(this);
  world->SetFilter(static_cast<rbCollisionFilter*>(this));
  // Lets the overflow message open again for the new world.
  overflowReported = false;
}

void CPhysicsTask::CPhysicsTaskImpl::ClearLevel() {
  ClearCollisionSoundHistory();
  FinishAllSlowDrawers();

  for (IPhysicsConstantForce* force : constantForces) delete force;
  constantForces.clear();

  // The pins go before the world: none may keep a joint of a freed world.
  if (userPins) {
    userPins->Clear();
    delete userPins;
    userPins = nullptr;
  }
  // Bodies go while their world still exists, since the next call deletes it. The new pin list can
  // be made only after that, from the new world; in between, userPins is null.
  RemoveEveryBody();
  BuildWorld();
  userPins = new CUserPinList(world);

  for (CWallPin* pin : wallPins) delete pin;
  wallPins.clear();
  for (CForceObject* object : forceObjects) delete object;
  forceObjects.clear();

  // An end forced by SetLevelEnd and a switch-off of the constant forces last only until here, and
  // loading a level also passes through here. The editor-mode and reset-after-load flags are not
  // set, so they carry over into the next level.
  levelDone = false;
  levelEndSetByCommand = false;
  useConstantForces = true;

  scriptedEvents.Reset();
  // The pair table is shared by every task alive: only the entries of this
  // task's own bodies went, with the bodies themselves.
  backgroundHandler.Clear();

  for (CCollectable& star : collectables) star.sprite = nullptr;
  collectables.clear();

  levelMetaData.Clear();
  // A fresh watch keeps nothing from the world that was just freed.
  watch = CShapeLiftingWatch();
}

void CPhysicsTask::CPhysicsTaskImpl::FullUpdate(float elapsedSeconds) {
  if (useConstantForces) {
    // Forces are applied before the step so that they act in it, and with the fixed step length
    // instead of the elapsed time. The size is read again each round, so the list may grow while a
    // force is applied.
    for (size_t i = 0; i < constantForces.size(); ++i) constantForces[i]->Apply(timeStep);
  }
  Update(elapsedSeconds);
  if (elapsedSeconds > 0.0f) scriptedEvents.Update(stepMilliseconds);
  ProcessContacts();
  UpdateLevelCompletion();
  if (rbGetPairOverflow() && !overflowReported) {
    // Set before the command runs, so the message is requested once per world even if the command
    // leads back into an update.
    overflowReported = true;
    RunConsoleCommand(OverflowLine());
  }
}

// The elapsed time only selects the path: 0.016 and 0.1 both move the world by one timeStep. After
// an overflow the world stands still.
void CPhysicsTask::CPhysicsTaskImpl::Update(float elapsedSeconds) {
  if (!world || rbGetPairOverflow()) return;
  if (elapsedSeconds == 0.0f) {
    // With zero only the body sprites are refreshed; the wall pin and user pin passes below are
    // not reached.
    for (rbBody* body = world->GetBodyList(); body; body = body->m_next) UpdateBridge(body);
    return;
  }
  world->Step(timeStep, kStepIterations);

  const bool resetWhenDone =
      CGlobalOptions::GetSingletonPtr()->gameplayOptions->gameResetThingsIfLevelFinished;
  for (rbBody* body = world->GetBodyList(); body;) {
    // The successor is taken first because the body may be destroyed before the end of this round.
    rbBody* next = body->m_next;
    CTazzleGraphicsBridge* bridge = GetBridge(body);
    if (bridge) {
      UpdateBridge(body);
      if (bridge->name == "da_ball") BallPass(body);
      if (bridge->resetRecord && IsOutsidePlayArea(body->m_position)) {
        // A body outside is put back as long as the level is running. Once it is done, the option
        // decides: on, the body is still put back; off, it is destroyed. Bodies without a reset
        // record are left where they are.
        if (resetWhenDone || !levelDone) {
          ResetBody(body);
        } else {
          DestroyBody(body);
        }
      }
    }
    body = next;
  }

  // Wall pins follow their joint's anchor, read after the bodies have moved. The user data of a
  // revolute joint must be a CWallPin or null, as the cast does not check it.
  for (rbJoint* joint = world->GetJointList(); joint; joint = joint->m_next) {
    if (joint->m_type == e_revoluteJoint && joint->m_userData)
      static_cast<CWallPin*>(joint->m_userData)->SetPosition(joint->GetAnchor1());
  }

  RunShapeLiftingWatch();

  if (userPins) {
    CCamera* camera = CCamera::GetSingletonPtr();
    for (CUserPin* pin : userPins->pins) {
      if (pin->body)
        pin->worldPoint = pin->body->m_position + rbMul(pin->body->m_R, pin->localPoint);
      if (pin->sprite.Get()) {
        const vemo::CVector2<float> screen =
            camera->WorldToScreen(vemo::CVector2<float>(pin->worldPoint.x, pin->worldPoint.y));
        pin->sprite->SetCenterPositionXY(TruncToInt(screen.x), TruncToInt(screen.y));
      }
    }
  }
}

rbBody* CPhysicsTask::CPhysicsTaskImpl::FindBodyByName(const std::string& name) const {
  if (!world) return nullptr;
  for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
    // With duplicate names the first body in the world's list is returned.
    if (IsNamed(body, name)) return body;
  }
  return nullptr;
}

// The vector is a copy, but its pointers go stale as soon as a body is destroyed or the level is
// cleared.
std::vector<rbBody*> CPhysicsTask::CPhysicsTaskImpl::GetBodies() const {
  std::vector<rbBody*> bodies;
  if (!world) return bodies;
  for (rbBody* body = world->GetBodyList(); body; body = body->m_next) bodies.push_back(body);
  return bodies;
}

vemo::CSmartPtr<CTazzleDrawingDataCollection>
CPhysicsTask::CPhysicsTaskImpl::CreateLevelDrawingData() {
  auto* result = new CTazzleDrawingDataCollection();
  CTazzleDrawingDataCollection* star = LoadTemplate("data/gfx/drawing_thestar.xml");
  CTazzleDrawingDataCollection* ball = LoadTemplate("data/gfx/drawing_theball.xml");

  if (const CTazzleDrawingDataCollection* background =
          backgroundHandler.GetBackgroundDrawingData()) {
    // The background drawing stays with its handler, so only a copy goes into the result.
    CTazzleDrawingData* clone = CloneDrawingData(background);
    if (clone && !result->AddDrawing(clone)) delete clone;
  }

  if (world) {
    for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
      CTazzleGraphicsBridge* bridge = GetBridge(body);
      if (!bridge) continue;
      CTazzleDrawingData* drawing = bridge->CreateDrawingData();
      if (drawing && !result->AddDrawing(drawing)) delete drawing;
      // The ball gets the template in addition to its own drawing, placed by its first sprite;
      // without a sprite there is nothing to place it by.
      if (bridge->name == "da_ball" && !bridge->sprites.empty())
        AddTemplateAt(result, ball, bridge->sprites.front().Get());
    }
  }

  for (const CCollectable& collectable : collectables) {
    if (collectable.sprite.Get()) AddTemplateAt(result, star, collectable.sprite.Get());
  }

  // Markers in two opposite corners stretch the bounds to the full scene, so even an almost empty
  // level yields a picture of the same extent.
  for (const vemo::CVector2<int>& corner :
       {vemo::CVector2<int>(0, 0), vemo::CVector2<int>(1024, 768)}) {
    CTazzleDrawingData* marker = CreateEraserDrawingData(corner);
    if (marker && !result->AddDrawing(marker)) delete marker;
  }

  // The result holds only copies of the templates, so both can go now.
  delete star;
  delete ball;
  return vemo::CSmartPtr<CTazzleDrawingDataCollection>(result);
}

}  // namespace tazzle
