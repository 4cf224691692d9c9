/*
 * Makes several draggables act as one: a drag becomes a shared offset and a turn a shared pivot
 * and angle, passed to each member before the group's own centre and handle points follow. Both
 * AddDraggable and reading fill the member list and then run UpdateHandles, which decides from the
 * members which sprites show and whether the group can be resized. PlaceSprites copies the two
 * stored points to the sprites, so it has to follow each change of them.
 */
#include "tazzle_full/level/ceditorselection.h"

#include <cmath>
#include <ostream>

#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

const char* const kCenterSpriteFile = "data/gfx/editor/center_point.xml";
const char* const kRotateSpriteFile = "data/gfx/editor/rotation_point.xml";
// Turns of the mouse up to this many radians are not applied yet.
constexpr float kSmallestTurn = 0.05f;

// The angle of the direction from `from` to `to`; 0 for no direction.
float AngleTowards(const Vec& from, const Vec& to) {
  const float dx = to.x - from.x;
  const float dy = to.y - from.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0f)) return 0.0f;
  return std::atan2(dy / length, dx / length);
}

// Takes the cosine and sine ready made, so one turn can serve several points. With cs 0 and sn 1,
// the offset (10, 0) from c becomes (0, 10).
Vec RotateAbout(const Vec& p, const Vec& c, float cs, float sn) {
  const float dx = p.x - c.x;
  const float dy = p.y - c.y;
  return Vec(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
}

}  // namespace

CEditorSelection::~CEditorSelection() {
  if (physicsTask) {
    ReleaseDraggable(false);
    return;
  }
  // ReleaseDraggable would only log an error without a task, so the members are deleted directly
  // here.
  for (IDraggableInterface* member : draggables) delete member;
}

void CEditorSelection::AddDraggable(IDraggableInterface* draggable) {
  if (!draggable) return;
  if (draggables.empty()) {
    centerPoint = draggable->GetScreenPosition();
  } else {
    for (const IDraggableInterface* member : draggables) {
      if (!member->IsSameAs(draggable)) continue;
      // Ownership passes on this path too, so the caller must not use the pointer after the call.
      if (physicsTask)
        physicsTask->DeleteDraggable(draggable);
      else
        delete draggable;
      UpdateHandles();
      return;
    }
  }
  draggables.push_back(draggable);
  draggable->SetHighlight(true);
  UpdateHandles();
}

void CEditorSelection::ReleaseDraggable(bool unhighlight) {
  if (!physicsTask) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CEditorSelection::ReleaseDraggable() - myPhysicsTask == NULL" << std::endl;
    return;
  }
  for (IDraggableInterface* member : draggables) {
    if (unhighlight) member->SetHighlight(false);
    physicsTask->DeleteDraggable(member);
  }
  centerSprite.Release();
  rotateSprite.Release();
  canResize = false;
  draggables.clear();
}

void CEditorSelection::UpdateHandles() {
  if (draggables.empty()) {
    centerSprite.Release();
    rotateSprite.Release();
    canResize = false;
    return;
  }
  bool someRotates = false;
  bool allResize = true;
  for (const IDraggableInterface* member : draggables) {
    if (!someRotates && member->CanRotate()) {
      someRotates = true;
      // Overwrites the stored point, so a handle position read from XML lasts only if no member
      // can rotate.
      rotateSpritePoint = member->GetRotationHandle();
    }
    if (!member->CanResize()) allResize = false;
  }
  vemo::CSpriteFactory* sprites = vemo::CSpriteFactory::GetSingletonPtr();
  if (!centerSprite) centerSprite = sprites->LoadSprite(kCenterSpriteFile);
  if (someRotates && !rotateSprite) rotateSprite = sprites->LoadSprite(kRotateSpriteFile);
  if (!someRotates) rotateSprite.Release();
  canResize = someRotates && allResize;
  PlaceSprites();
}

void CEditorSelection::PlaceSprites() {
  if (centerSprite) centerSprite->SetCenterPosition(centerPoint);
  if (rotateSprite) rotateSprite->SetCenterPosition(rotateSpritePoint);
}

void CEditorSelection::RotateByMouse(const Vec& mousePoint) {
  const Vec centre = GetScreenPosition();
  // Both angles lie between -pi and pi, so crossing that seam gives nearly a full turn: from 3.1
  // to -3.1 the difference is -6.2, which sine and cosine treat like +0.083.
  const float turn = AngleTowards(centre, mousePoint) - AngleTowards(centre, lastMousePos);
  if (std::fabs(turn) > kSmallestTurn) {
    // The reference moves only when a turn is applied. Two steps of 0.03 radians turn nothing at
    // the first and 0.06 at the second.
    lastMousePos = mousePoint;
    RotateAround(centre, turn);
  }
  if (!canResize) return;
  for (IDraggableInterface* member : draggables) member->ResizeTo(centre, mousePoint);
}

void CEditorSelection::DragTo(const Vec& screenPoint) {
  // With the centre at (100, 50) and the target at (110, 45), each member is moved by (10, -5),
  // which keeps their spacing.
  const Vec offset(screenPoint.x - centerPoint.x, screenPoint.y - centerPoint.y);
  for (IDraggableInterface* member : draggables) member->MoveBy(offset);
  rotateSpritePoint = Vec(rotateSpritePoint.x + offset.x, rotateSpritePoint.y + offset.y);
  centerPoint = screenPoint;
  PlaceSprites();
}

void CEditorSelection::EndDrag() {
  for (IDraggableInterface* member : draggables) member->EndDrag();
}

void CEditorSelection::RotateAround(const Vec& centre, float angle) {
  for (IDraggableInterface* member : draggables) member->RotateAround(centre, angle);
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  // The pivot need not be this group's centre, so the centre has to turn as well.
  centerPoint = RotateAbout(centerPoint, centre, cs, sn);
  rotateSpritePoint = RotateAbout(rotateSpritePoint, centre, cs, sn);
  PlaceSprites();
}

void CEditorSelection::Serialize(vemo::CXmlSerializer* serializer) {
  if (!serializer || !serializer->currentNode) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("type", vemo::CAnyContainer(GetType()));
    WritePointChild(serializer, "CenterPoint", centerPoint.x, centerPoint.y);
    WritePointChild(serializer, "RotateSpritePoint", rotateSpritePoint.x, rotateSpritePoint.y);
    for (IDraggableInterface* member : draggables)
      node->AddChild(vemo::XmlWriteNode<IDraggableInterface>(member, "Draggable"));
    return;
  }
  if (!serializer->IsReading()) return;
  // Object files are outside input: numbers out of the level's bounds read
  // as absent.
  ReadPointChild(serializer, "CenterPoint", kMaxLevelMagnitude, &centerPoint.x, &centerPoint.y);
  ReadPointChild(serializer, "RotateSpritePoint", kMaxLevelMagnitude, &rotateSpritePoint.x,
                 &rotateSpritePoint.y);
  ReleaseDraggable(false);
  if (!factory) return;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "Draggable") continue;
    // Added directly because AddDraggable would replace the centre just read with the first
    // member's position. Elements for which the factory gives null are dropped.
    if (IDraggableInterface* member = factory->CreateFromXml(child)) draggables.push_back(member);
  }
  UpdateHandles();
}

}  // namespace tazzle
