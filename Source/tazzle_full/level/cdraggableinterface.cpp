/*
 * Lets the level editor pick, move, turn, highlight, save and load unlike level objects through
 * one interface. GetDraggableAt wraps a live object in a small adapter; CreateFromXml makes an
 * adapter from a node's "type", lets it read itself and then hands what it read to the level's
 * lists. An adapter refers to its object and does not own it, except between reading a pin or
 * force object and that handover, which its owns flag marks. Drag points are in screen pixels and
 * objects stand in world metres, so moves pass through the two conversions here, which need the
 * camera singleton to exist.
 */
#include "tazzle_full/level/cdraggableinterface.h"

#include <cmath>
#include <memory>
#include <ostream>
#include <string>

#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cbodyserializer.h"
#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/collectable.h"
#include "tazzle_full/level/cphysicsserializer.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cropes.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

// The depth a star's sprite is given while it is dragged; DragTo also uses it to tell whether the
// drag has already begun.
constexpr int kDragDepth = -10;
// Selections inside selections: an object file nested deeper than this is
// not followed further.
constexpr int kMaxSelectionNesting = 16;

const CCamera* Camera() {
  return CCamera::GetSingletonPtr();
}

Vec ToScreen(const rbVec2& world) {
  return DraggableWorldToScreen(world.x, world.y);
}

rbVec2 ToWorld(const Vec& screen) {
  const Vec world = DraggableScreenToWorld(screen);
  return rbVec2(world.x, world.y);
}

// p turned by `angle` about c.
Vec RotateAbout(const Vec& p, const Vec& c, float angle) {
  // A positive angle turns x towards y: a quarter turn about (100, 100) takes (110, 100) to (100,
  // 110).
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  return Vec(c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy);
}

// The attribute "type": written, and read only to be passed over.
void WriteType(vemo::CXmlSerializer* serializer, int type) {
  if (serializer->IsWriting())
    serializer->currentNode->AddAttribute("type", vemo::CAnyContainer(type));
}

// Guards each Serialize here, so that the code after it may use currentNode and treat "not
// writing" as reading.
bool Usable(const vemo::CXmlSerializer* serializer) {
  return serializer != nullptr && serializer->currentNode != nullptr &&
         (serializer->IsWriting() || serializer->IsReading());
}

// Editor moves set the body directly, so its picture has to be told the new place and rotation as
// well.
void UpdateBridge(rbBody* body) {
  if (CTazzleGraphicsBridge* bridge = GetBridge(body))
    bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
}

// The handle of a body: just outside it on its diagonal.
Vec BodyRotationHandle(const rbBody* body) {
  if (!body) return Vec(0.0f, 0.0f);
  const rbMat22 rotation(body->m_rotation);
  // The far point lies on the diagonal of the body's own frame, so the handle turns with the body.
  // For an unturned 2 by 2 box at the origin, the point nearest to (400, -400) is the corner (1,
  // -1), and the handle stands at (1.25, -1.25).
  const rbVec2 far = body->m_position + rbMul(rotation, rbVec2(400.0f, -400.0f));
  const rbVec2 near = GetClosestPointOnBody(far, body);
  return ToScreen(near + rbMul(rotation, rbVec2(0.25f, -0.25f)));
}

template <class T>
const T* Same(const IDraggableInterface* self, const IDraggableInterface* other) {
  // The type is compared before the cast, so adapters of different kinds are never the same and
  // the callers need only compare what they wrap.
  if (!other || other->GetType() != self->GetType()) return nullptr;
  return dynamic_cast<const T*>(other);
}

}  // namespace

Vec DraggableWorldToScreen(float x, float y) {
  const CCamera* camera = Camera();
  // With 50 pixels per metre and an origin of 320, x = 2 gives 420.
  return Vec(x * camera->pixelsPerMetre.x + camera->pixelOrigin.x,
             y * camera->pixelsPerMetre.y + camera->pixelOrigin.y);
}

Vec DraggableScreenToWorld(const Vec& screen) {
  const CCamera* camera = Camera();
  // The exact inverse of DraggableWorldToScreen: 420 pixels give (420 - 320) / 50 = 2 metres.
  // Neither scale of the camera may be 0.
  return Vec((screen.x - camera->pixelOrigin.x) / camera->pixelsPerMetre.x,
             (screen.y - camera->pixelOrigin.y) / camera->pixelsPerMetre.y);
}

// Wall pins ------------------------------------------------------------------

bool CDraggableWallPin::IsSameAs(const IDraggableInterface* other) const {
  // Two adapters are the same when they wrap the same pin, so a second pick of one pin equals the
  // first although it is a new adapter.
  const auto* same = Same<CDraggableWallPin>(this, other);
  return same && same->pin == pin;
}

void CDraggableWallPin::DragTo(const Vec& screenPoint) {
  // The adapter keeps the unrounded point while the pin is given whole pixels.
  dragPosition = screenPoint;
  if (pin) pin->DragTo(TruncToInt(screenPoint.x), TruncToInt(screenPoint.y));
}

void CDraggableWallPin::EndDrag() {
  if (pin) pin->EndDrag();
}

void CDraggableWallPin::RotateAround(const Vec& centre, float angle) {
  // A pin only changes its place here; no angle is passed on to it.
  DragTo(RotateAbout(GetScreenPosition(), centre, angle));
}

CDraggableWallPin::~CDraggableWallPin() {
  // Deletes only a pin that was read and never handed to the level; CreateFromXml clears the flag
  // once the level's list holds the pin.
  if (ownsPin) delete pin;
}

void CDraggableWallPin::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  if (serializer->IsWriting()) {
    if (pin)
      WriteChild(serializer, "WallPin",
                 [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
    return;
  }
  // Only a pin left from an earlier read is deleted; one that belongs to the level is merely let
  // go. The flag is set before the child is read, so the new pin has an owner from the start.
  if (ownsPin) delete pin;
  pin = new CWallPin();
  ownsPin = true;
  ReadChild(serializer, "WallPin", [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
  // The adapter stands where its pin is, so that a group read with it moves
  // the pin by the group's offset from there.
  dragPosition = Vec(static_cast<float>(pin->screenX), static_cast<float>(pin->screenY));
}

// Collectables ---------------------------------------------------------------

bool CDraggableCollectable::IsSameAs(const IDraggableInterface* other) const {
  const auto* same = Same<CDraggableCollectable>(this, other);
  // Stars are known by their index, not by address, because the list is a vector that may move its
  // elements when it grows.
  return same && same->index == index;
}

CCollectable* CDraggableCollectable::Get() const {
  // Looked up afresh on each use for the same reason; the returned pointer must not be kept across
  // a change of the list. Null means that the index no longer fits the list.
  if (!collectables || index < 0 || index >= static_cast<int>(collectables->size())) return nullptr;
  return &(*collectables)[static_cast<size_t>(index)];
}

Vec CDraggableCollectable::GetScreenPosition() const {
  const CCollectable* collectable = Get();
  if (!collectable) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CDraggableCollectable::GetScreenPosition() - myDragPos isn't legal anymore."
        << std::endl;
    return Vec(0.0f, 0.0f);
  }
  return DraggableWorldToScreen(collectable->position.x, collectable->position.y);
}

void CDraggableCollectable::DragTo(const Vec& screenPoint) {
  CCollectable* collectable = Get();
  if (!collectable) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CDraggableCollectable::DragTo() - myDragPos isn't legal anymore." << std::endl;
    return;
  }
  // The world position changes even when the star has no sprite; what follows only concerns the
  // picture.
  collectable->position = DraggableScreenToWorld(screenPoint);
  vemo::CSprite* sprite = collectable->sprite.Get();
  if (!sprite) return;
  // DragTo runs many times in one drag. The depth is saved only while it is not yet the drag
  // depth, or the second call would save -10 and EndDrag could not restore the original.
  if (sprite->GetZ() != kDragDepth) {
    savedDepth = sprite->GetZ();
    sprite->SetZ(kDragDepth);
  }
  sprite->SetCenterPositionXY(TruncToInt(screenPoint.x), TruncToInt(screenPoint.y));
}

void CDraggableCollectable::EndDrag() {
  CCollectable* collectable = Get();
  // Puts back the depth that DragTo saved, so a drag must have come first.
  if (collectable && collectable->sprite.Get()) collectable->sprite->SetZ(savedDepth);
}

void CDraggableCollectable::RotateAround(const Vec& centre, float angle) {
  DragTo(RotateAbout(GetScreenPosition(), centre, angle));
}

void CDraggableCollectable::SetHighlight(bool on) {
  CCollectable* collectable = Get();
  if (collectable && collectable->sprite.Get())
    collectable->sprite->PlayAnimation(on ? "highlight" : "default");
}

void CDraggableCollectable::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  // Reading fills a star that is already in the list, so the factory appends a blank one before it
  // calls this; without one, nothing is read.
  CCollectable* collectable = Get();
  if (!collectable) return;
  if (serializer->IsWriting()) {
    WriteChild(serializer, "Collectable",
               [&](vemo::CXmlSerializer* child) { SerializeCollectable(child, collectable); });
    return;
  }
  ReadChild(serializer, "Collectable",
            [&](vemo::CXmlSerializer* child) { SerializeCollectable(child, collectable); });
  // The star keeps its place in the list as its number.
  collectable->index = index;
}

// Bodies ---------------------------------------------------------------------

bool CDraggableBody::IsSameAs(const IDraggableInterface* other) const {
  const auto* same = Same<CDraggableBody>(this, other);
  return same && same->body == body;
}

Vec CDraggableBody::GetScreenPosition() const {
  return body ? ToScreen(body->m_position) : Vec(0.0f, 0.0f);
}

void CDraggableBody::DragTo(const Vec& screenPoint) {
  if (!body) return;
  // Only the centre moves; the rotation is passed back unchanged.
  body->SetCenterPosition(ToWorld(screenPoint), body->m_rotation);
  UpdateBridge(body);
}

void CDraggableBody::RotateAround(const Vec& centre, float angle) {
  if (!body) return;
  const Vec target = RotateAbout(GetScreenPosition(), centre, angle);
  // The body is first turned where it stands. DragTo then keeps that new rotation while it carries
  // the centre to the target, and updates the picture once for both changes.
  body->SetCenterPosition(body->m_position, body->m_rotation + angle);
  DragTo(target);
}

void CDraggableBody::SetHighlight(bool on) {
  if (CTazzleGraphicsBridge* bridge = GetBridge(body)) bridge->SetSelectionHighlight(on ? 1 : 0);
}

Vec CDraggableBody::GetRotationHandle() const {
  return BodyRotationHandle(body);
}

void CDraggableBody::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  if (serializer->IsWriting()) {
    if (!body) return;
    // Writing needs no bridge factory, since the description takes everything from the live body.
    CBodyDescription description(body, nullptr, 0);
    WriteChild(serializer, "Body",
               [&](vemo::CXmlSerializer* child) { SerializeBodyDef(child, &description); });
    return;
  }
  // Without a "Body" child the adapter's body stays as it was; for a new adapter that is null, and
  // CreateFromXml then reports failure.
  if (!world || !factory || !serializer->HasChild("Body")) return;
  CBodyDescription description(nullptr, factory, 0);
  ReadChild(serializer, "Body",
            [&](vemo::CXmlSerializer* child) { SerializeBodyDef(child, &description); });
  // A body without a shape could never be picked or seen again.
  if (description.shapeDefinitions.empty()) {
    // This is stricter than HasUsableShapes, which also accepts an element that named no shapes at
    // all.
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CDraggableBody: an object without shapes was not made" << std::endl;
    // A description does not own its bridge, and no body has taken this one over, so it is deleted
    // here.
    delete description.graphicsBridge;
    description.graphicsBridge = nullptr;
    return;
  }
  // The body enters the world at this point, which is why CreateFromXml has nothing left to add
  // for it.
  body = CreateBodyFromDescription(world, &description);
}

// Force objects --------------------------------------------------------------

bool CDraggableForceObject::IsSameAs(const IDraggableInterface* other) const {
  const auto* same = Same<CDraggableForceObject>(this, other);
  return same && same->object == object;
}

Vec CDraggableForceObject::GetScreenPosition() const {
  return object ? object->GetScreenPosition() : Vec(0.0f, 0.0f);
}

void CDraggableForceObject::DragTo(const Vec& screenPoint) {
  if (object) object->SetPosition(ToWorld(screenPoint));
}

void CDraggableForceObject::RotateAround(const Vec& centre, float angle) {
  // The object takes the angle first and wants the centre in metres.
  if (object) object->RotateAround(angle, ToWorld(centre));
}

Vec CDraggableForceObject::GetRotationHandle() const {
  // A force object is turned by the end of its arrow rather than by a point beside a body.
  return object ? object->GetArrowEndScreenPosition() : Vec(0.0f, 0.0f);
}

void CDraggableForceObject::ResizeTo(const Vec& from, const Vec& to) {
  if (!object) return;
  // The new length is the distance between the two screen points: from (0, 0) to (30, 40) it is 50
  // pixels.
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  object->SetScreenLength(std::sqrt(dx * dx + dy * dy));
}

CDraggableForceObject::~CDraggableForceObject() {
  // As with wall pins, this concerns only an object that was read but not yet put into the level's
  // list.
  if (ownsObject) delete object;
}

void CDraggableForceObject::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  if (serializer->IsWriting()) {
    if (object)
      WriteChild(serializer, "ForceObject",
                 [&](vemo::CXmlSerializer* child) { object->Serialize(child); });
    return;
  }
  // Frees what an earlier read made; an object owned by the level is left alone.
  if (ownsObject) delete object;
  object = new CForceObject(editorMode);
  ownsObject = true;
  ReadChild(serializer, "ForceObject",
            [&](vemo::CXmlSerializer* child) { object->Serialize(child); });
}

// User pins ------------------------------------------------------------------

bool CDraggableUserPin::IsSameAs(const IDraggableInterface* other) const {
  const auto* same = Same<CDraggableUserPin>(this, other);
  return same && same->pin == pin;
}

Vec CDraggableUserPin::GetScreenPosition() const {
  return pin ? ToScreen(pin->worldPoint) : Vec(0.0f, 0.0f);
}

void CDraggableUserPin::DragTo(const Vec& screenPoint) {
  if (!pin) return;
  // The pin keeps the exact world point; only its sprite is set to whole pixels, so rounding does
  // not build up in the pin itself.
  pin->worldPoint = ToWorld(screenPoint);
  if (pin->sprite.Get()) {
    // The sprite is placed through the camera's own WorldToScreen, not through the conversion that
    // drag points use.
    const Vec scene = Camera()->WorldToScreen(Vec(pin->worldPoint.x, pin->worldPoint.y));
    pin->sprite->SetCenterPositionXY(TruncToInt(scene.x), TruncToInt(scene.y));
  }
}

void CDraggableUserPin::RotateAround(const Vec& centre, float angle) {
  DragTo(RotateAbout(GetScreenPosition(), centre, angle));
}

CDraggableUserPin::~CDraggableUserPin() {
  if (ownsPin) delete pin;
}

void CDraggableUserPin::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  if (serializer->IsWriting()) {
    if (pin)
      WriteChild(serializer, "UserPin",
                 [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
    return;
  }
  if (ownsPin) delete pin;
  pin = new CUserPin();
  ownsPin = true;
  // These starting values are set before the child is read, so whatever the reading sets takes
  // precedence over them.
  pin->radius = CGlobalOptions::GetSingletonPtr()->gameplayOptions->userPinInGameRadius;
  pin->removeable = true;
  pin->attached = false;
  ReadChild(serializer, "UserPin", [&](vemo::CXmlSerializer* child) { pin->Serialize(child); });
}

// Ropes ----------------------------------------------------------------------

bool CDraggableBodies::IsSameAs(const IDraggableInterface* other) const {
  const auto* same = Same<CDraggableBodies>(this, other);
  // Compares the pieces one by one and in order, so two adapters match only when they list the
  // same bodies in the same sequence.
  return same && same->bodies == bodies;
}

Vec CDraggableBodies::GetScreenPosition() const {
  if (bodies.empty()) return Vec(0.0f, 0.0f);
  // A rope is placed by its middle piece: 5 bodies give 2.5, cut to index 2, and 4 bodies also
  // give index 2.
  size_t middle = static_cast<size_t>(static_cast<double>(bodies.size()) * 0.5);
  if (middle >= bodies.size()) middle = bodies.size() - 1;
  const rbBody* body = bodies[middle];
  return body ? ToScreen(body->m_position) : Vec(0.0f, 0.0f);
}

void CDraggableBodies::DragTo(const Vec& screenPoint) {
  // The offset is measured from the middle piece and applied to all pieces alike, which keeps the
  // rope's form. With the middle at 100 and the pointer at 103.7, the rope moves 3 pixels, or 0.06
  // metres at 50 pixels per metre.
  const Vec at = GetScreenPosition();
  const CCamera* camera = Camera();
  // Whole pixels, so that a rope dragged about does not creep.
  const rbVec2 offset(
      static_cast<float>(TruncToInt(screenPoint.x - at.x)) / camera->pixelsPerMetre.x,
      static_cast<float>(TruncToInt(screenPoint.y - at.y)) / camera->pixelsPerMetre.y);
  for (rbBody* body : bodies)
    if (body) body->SetCenterPosition(body->m_position + offset, body->m_rotation);
  // A second pass, so no picture is updated while part of the rope still stands at its old place.
  for (rbBody* body : bodies) UpdateBridge(body);
}

void CDraggableBodies::RotateAround(const Vec& centre, float angle) {
  // Works in metres throughout, with one pivot for the whole rope. Each piece is carried round the
  // pivot and turned by the same angle, so neighbours keep their relative position.
  const rbVec2 pivot = ToWorld(centre);
  const rbMat22 rotation(angle);
  for (rbBody* body : bodies) {
    if (!body) continue;
    body->SetCenterPosition(pivot + rbMul(rotation, body->m_position - pivot),
                            body->m_rotation + angle);
    UpdateBridge(body);
  }
}

void CDraggableBodies::SetHighlight(bool on) {
  for (rbBody* body : bodies) {
    CTazzleGraphicsBridge* bridge = GetBridge(body);
    if (!bridge) continue;
    if (!on) {
      // Only the overlay goes; the piece keeps its own picture.
      bridge->SetSprite(vemo::CSmartPtr<vemo::CSprite>());
      continue;
    }
    // Each piece gets a sprite of its own, because the sprite is placed to match that one piece.
    vemo::CSmartPtr<vemo::CSprite> highlight(
        vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("data/gfx/rope_highlight.png"));
    bridge->PlaceSprite(highlight);
    bridge->SetSprite(highlight);
  }
}

Vec CDraggableBodies::GetRotationHandle() const {
  return bodies.empty() ? Vec(0.0f, 0.0f) : BodyRotationHandle(bodies.back());
}

void CDraggableBodies::Serialize(vemo::CXmlSerializer* serializer) {
  if (!Usable(serializer)) return;
  WriteType(serializer, GetType());
  if (serializer->IsWriting()) {
    if (bodies.empty()) return;
    CRopeRecord record;
    // The first piece is enough to find the rope; the record, not this adapter's list, supplies
    // the bodies that are written.
    GetRopeOf(&record, bodies.front());
    if (record.bodies.empty()) return;
    WriteChild(serializer, "RopeBodies",
               [&](vemo::CXmlSerializer* child) { SerializeRopeBodies(&record, child); });
    return;
  }
  // Cleared before the checks, so a read that cannot go ahead leaves an empty list, which
  // CreateFromXml takes as a failure.
  bodies.clear();
  if (!physicsTask || !world || !physicsTask->world) return;
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "RopeBodies") continue;
    CRopeRecord record;
    record.physicsTask = physicsTask;
    vemo::CXmlSerializer childSerializer(vemo::CXmlSerializer::kRead, child);
    SerializeRopeBodies(&record, &childSerializer);
    // A copy is a rope of its own.
    const std::string name = MakeRopeName(record.name.find("removeable") != std::string::npos);
    if (!record.bodies.empty()) {
      // The record brings only the pieces; joining them and making their sprites are separate
      // steps, done under the fresh name.
      physicsTask->JoinRopePieces(record.bodies);
      physicsTask->CreateRopeSprites(record.bodies, record.color, name);
    }
    bodies = record.bodies;
  }
}

// The factory ----------------------------------------------------------------

CDraggableContext MakeDraggableContext(CPhysicsTask* task) {
  // Without a task the context keeps its default values. Otherwise it holds pointers to the task's
  // own lists, so it must not outlive the task, and whatever is added through it lands in the live
  // level.
  CDraggableContext context;
  if (!task || !task->GetImpl()) return context;
  CPhysicsTask::CPhysicsTaskImpl* impl = task->GetImpl();
  context.graphicsBridgeFactory = &impl->graphicsBridgeFactory;
  context.world = impl->world;
  context.collectables = &impl->collectables;
  context.wallPins = &impl->wallPins;
  context.forceObjects = &impl->forceObjects;
  context.userPins = impl->userPins;
  context.physicsTask = task;
  context.editorMode = impl->editorMode_;
  return context;
}

IDraggableInterface* CDraggableInterfaceFactory::CreateFromXml(vemo::CXmlNode* node) {
  int type = 0;
  // A node that is null, or whose type is missing or outside the range from kWallPin to kRope,
  // makes nothing.
  if (!node || !ReadIntAttribute(node, "type", IDraggableInterface::kWallPin,
                                 IDraggableInterface::kRope, &type))
    return nullptr;
  // nesting counts the reads of this factory that are still running. The outermost selection
  // arrives at 0, so 16 selections one inside another are read and the seventeenth is refused.
  if (type == IDraggableInterface::kEditorSelection && nesting >= kMaxSelectionNesting) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CreateFromXml() - selections nested deeper than " << kMaxSelectionNesting
        << " levels were not read" << std::endl;
    return nullptr;
  }
  CPhysicsTask::CPhysicsTaskImpl* impl =
      context.physicsTask ? context.physicsTask->GetImpl() : nullptr;
  std::unique_ptr<IDraggableInterface> made;
  switch (type) {
    case IDraggableInterface::kWallPin:
      made.reset(new CDraggableWallPin(nullptr, Vec(0.0f, 0.0f)));
      break;
    case IDraggableInterface::kCollectable: {
      // The blank star goes into the list before the reading, because its adapter reaches it only
      // by index. In a list of 3 the new star gets index 3, which is the size after the append
      // less 1.
      if (!context.collectables) return nullptr;
      CCollectable collectable;
      collectable.collected = false;
      collectable.index = static_cast<int>(context.collectables->size());
      collectable.position = Vec(0.0f, 0.0f);
      collectable.radius = 1.0f;
      context.collectables->push_back(collectable);
      made.reset(new CDraggableCollectable(context.collectables,
                                           static_cast<int>(context.collectables->size()) - 1));
      break;
    }
    case IDraggableInterface::kBody:
      made.reset(new CDraggableBody(context.graphicsBridgeFactory, context.world, nullptr));
      break;
    case IDraggableInterface::kForceObject:
      made.reset(new CDraggableForceObject(nullptr, context.editorMode));
      break;
    case IDraggableInterface::kUserPin:
      made.reset(new CDraggableUserPin(nullptr));
      break;
    case IDraggableInterface::kEditorSelection:
      // A selection is given this same factory, so members it makes through it share the nesting
      // count.
      made.reset(new CEditorSelection(context.physicsTask, this));
      break;
    default:
      // kRope is handled here.
      made.reset(new CDraggableBodies(context.graphicsBridgeFactory, context.world, impl));
      break;
  }

  ++nesting;
  vemo::XmlRead<IDraggableInterface>(node, made.get());
  --nesting;

  // What reading made goes into the level.
  switch (type) {
    case IDraggableInterface::kWallPin: {
      auto* adapter = static_cast<CDraggableWallPin*>(made.get());
      // An early return destroys the adapter, and the adapter still owns the pin and deletes it.
      // The flag is therefore cleared only after the list holds the pin; from then on the level
      // owns it.
      if (!context.wallPins || !adapter->pin) return nullptr;
      context.wallPins->push_back(adapter->pin);
      adapter->ownsPin = false;
      break;
    }
    case IDraggableInterface::kForceObject: {
      auto* adapter = static_cast<CDraggableForceObject*>(made.get());
      if (!context.forceObjects || !adapter->object) return nullptr;
      context.forceObjects->push_back(adapter->object);
      adapter->ownsObject = false;
      break;
    }
    case IDraggableInterface::kUserPin: {
      auto* adapter = static_cast<CDraggableUserPin*>(made.get());
      if (!context.userPins || !adapter->pin) return nullptr;
      // The pin made by Serialize has not been given a world there, so it gets the level's world
      // before it joins the list.
      adapter->pin->world = context.world;
      context.userPins->pins.push_back(adapter->pin);
      adapter->ownsPin = false;
      break;
    }
    case IDraggableInterface::kBody:
      // Serialize has already put the body into the world; a null body means that none was made.
      if (!static_cast<CDraggableBody*>(made.get())->body) return nullptr;
      break;
    case IDraggableInterface::kRope:
      if (static_cast<CDraggableBodies*>(made.get())->bodies.empty()) return nullptr;
      break;
    default:
      // Nothing to hand over: a star has been in its list since before the reading.
      break;
  }
  // The caller owns the adapter; deleting it leaves the object in the level.
  return made.release();
}

// The physics task's side ----------------------------------------------------

IDraggableInterface* CPhysicsTask::CPhysicsTaskImpl::GetDraggableAt(const rbVec2& point,
                                                                    bool allBodies) {
  // The first hit wins, in the order wall pins, user pins, force objects, stars, bodies, so a pin
  // on a body is picked before the body. Each hit returns a new adapter that the caller deletes.
  for (CWallPin* pin : wallPins)
    if (pin->IsNear(point, 0.0f))
      return new CDraggableWallPin(
          pin, Vec(static_cast<float>(pin->screenX), static_cast<float>(pin->screenY)));
  if (userPins) {
    for (CUserPin* pin : userPins->pins) {
      const rbVec2 d = pin->worldPoint - point;
      // Squares are compared to avoid a root, and the rim does not count: with radius 5, a point 3
      // and 4 away gives 25 > 25, which is no hit.
      if (pin->radius * pin->radius > d.x * d.x + d.y * d.y) return new CDraggableUserPin(pin);
    }
  }
  for (CForceObject* object : forceObjects)
    if (object->IsInside(point)) return new CDraggableForceObject(object);
  for (size_t i = 0; i < collectables.size(); ++i) {
    const CCollectable& collectable = collectables[i];
    // A collected star stays in the list, so the indices of the others hold, but it cannot be
    // picked.
    if (collectable.collected) continue;
    const float dx = collectable.position.x - point.x;
    const float dy = collectable.position.y - point.y;
    if (collectable.radius * collectable.radius > dx * dx + dy * dy)
      return new CDraggableCollectable(&collectables, static_cast<int>(i));
  }
  if (!world) return nullptr;
  const float buffer = CGlobalOptions::GetSingletonPtr()->gameplayOptions->editorSelectionBuffer;
  for (rbBody* body : GetBodiesAtPoint(point, world, allBodies, buffer)) {
    const CTazzleGraphicsBridge* bridge = GetBridge(body);
    if (!bridge) continue;
    if (allBodies) {
      // An adapter for a live body needs neither factory nor world, as those serve only for
      // reading a new one.
      if (!NameContains(bridge, "da_rope")) return new CDraggableBody(nullptr, nullptr, body);
      auto* rope = new CDraggableBodies(nullptr, nullptr, nullptr);
      // A rope is gathered from the whole world by the name on the bridge, so ropes sharing a name
      // would be picked as one. This is why a rope that is read gets a fresh name.
      for (rbBody* piece = world->GetBodyList(); piece; piece = piece->m_next)
        if (IsNamed(piece, bridge->name)) rope->bodies.push_back(piece);
      return rope;
    }
    // Without allBodies only the ball and rockets can be picked, and other bodies at the point are
    // passed over. The rockets are matched by prefix: "da_rocket2" fits, "my_da_rocket" does not.
    if (bridge->name == "da_ball" || bridge->name.rfind("da_rocket", 0) == 0)
      return new CDraggableBody(nullptr, nullptr, body);
  }
  return nullptr;
}

IDraggableInterface* CPhysicsTask::GetDraggableAt(const rbVec2& point, bool allBodies) {
  return m_impl->GetDraggableAt(point, allBodies);
}

void CPhysicsTask::DeleteDraggable(IDraggableInterface* draggable) {
  delete draggable;
}

void CPhysicsTask::ImportObject(const std::string& fileName, const rbVec2& point) {
  CDraggableInterfaceFactory factory(MakeDraggableContext(this));
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(fileName);
  IDraggableInterface* draggable = factory.CreateFromXml(root);
  // The tree is released before the result is checked, so a failed import frees it too.
  vemo::CXmlNode::DeleteNode(root);
  if (!draggable) return;
  // The object's reference point goes to the given point; for a rope that is its middle piece.
  draggable->DragTo(ToScreen(point));
  // The drag ends here too, so that nothing stays shown as being dragged.
  draggable->EndDrag();
  // Only the adapter goes; the imported object now belongs to the level.
  DeleteDraggable(draggable);
}

bool CPhysicsTask::ExportObject(IDraggableInterface* draggable, const std::string& fileName) {
  // The adapter stays the caller's. It writes its own "type" on the root, which is what
  // CreateFromXml looks at when the file is imported again; the root's name is not checked there.
  if (!draggable) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "ExportObject() - there is nothing to export to " << fileName << std::endl;
    return false;
  }
  // The writer goes through a temporary file and a rename and logs a
  // failure with the file's name.
  return vemo::XmlSaveToFile<IDraggableInterface>(draggable, fileName, "Draggable");
}

}  // namespace tazzle
