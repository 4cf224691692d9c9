/*
 * Keeps an arrow as a start point and a direction, and derives its sprite, screen points and hit
 * area from those two. The setters, the turn and reading end in UpdateSprite, which places the
 * sprite and, in the editor, loads one fitting the length if there is none; code that writes the
 * fields directly must call it too. The force class adds its push to a body's force and torque
 * sums, waking the body first.
 */
#include "tazzle_full/level/cforceobject.h"

#include <cmath>

#include "Dynamics/rbBody.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// Screen pixels per unit of arrow length, independent of the camera's scale.
constexpr float kForceScale = 40.0f;

float LengthOf(const rbVec2& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

float AngleOf(const rbVec2& v) {
  const float length = LengthOf(v);
  if (!(length > 0.0f)) return 0.0f;
  return std::atan2(v.y / length, v.x / length);
}

vemo::CSmartPtr<vemo::CSprite> LoadArrow(const std::string& file) {
  return vemo::CSmartPtr<vemo::CSprite>(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(file));
}

}  // namespace

std::string GetForceArrowSpriteFile(float length) {
  static const float kBounds[] = {117, 137, 159, 178, 200, 217, 236, 252, 270};
  // A length of 5 gives 190 pixels; the first bound above that is 200 in row 4, so the file is
  // number 05. A value equal to a bound goes to the next row, and 270 or more gives 10.
  const float pixels = kForceScale * length - 10.0f;
  int row = 0;
  while (row < 9 && !(kBounds[row] > pixels)) ++row;
  const int number = row + 1;
  return std::string("data/gfx/forcearrow_") + (number < 10 ? "0" : "") + std::to_string(number) +
         ".xml";
}

CForceObject::CForceObject(bool editor) : editorMode(editor) {
  // spriteFile is not set here, so the first SetScreenLength swaps this picture for one chosen by
  // length.
  if (editorMode) sprite = LoadArrow("data/gfx/forcearrow.xml");
  UpdateSprite();
}

CForceObject::~CForceObject() {
  sprite = nullptr;
}

void CForceObject::UpdateSprite() {
  if (editorMode && !sprite.Get()) {
    spriteFile = GetForceArrowSpriteFile(LengthOf(direction));
    sprite = LoadArrow(spriteFile);
  }
  if (!sprite.Get()) return;
  const CCamera* camera = CCamera::GetSingletonPtr();
  // Product and origin are cut separately: 10.7 and 0.6 give 10, not 11. The sprite can therefore
  // sit slightly off GetScreenPosition, which keeps fractions.
  const int x = TruncToInt(static_cast<double>(position.x) * camera->pixelsPerMetre.x) +
                TruncToInt(camera->pixelOrigin.x);
  const int y = TruncToInt(static_cast<double>(position.y) * camera->pixelsPerMetre.y) +
                TruncToInt(camera->pixelOrigin.y);
  sprite->SetAngle(AngleOf(direction));
  sprite->SetCenterPositionXY(x, y);
}

bool CForceObject::IsInside(const rbVec2& p) {
  UpdateSprite();
  const float length = LengthOf(direction);
  const float theta = AngleOf(direction);
  const float c = std::cos(theta);
  const float s = std::sin(theta);
  const rbVec2 d = p - position;
  // Turns the offset back by the arrow's angle so the band can be tested along the axes. For an
  // arrow at (0, 0) with direction (0, -5), the point (0.2, -3) becomes (3, 0.2) and is inside. A
  // zero-length arrow contains nothing.
  const float qx = position.x + (c * d.x + s * d.y);
  const float qy = position.y + (-s * d.x + c * d.y);
  return position.x <= qx && qx < position.x + length && position.y - 0.5f <= qy &&
         qy < position.y + 0.5f;
}

vemo::CVector2<float> CForceObject::GetScreenPosition() const {
  const CCamera* camera = CCamera::GetSingletonPtr();
  return vemo::CVector2<float>(position.x * camera->pixelsPerMetre.x + camera->pixelOrigin.x,
                               position.y * camera->pixelsPerMetre.y + camera->pixelOrigin.y);
}

vemo::CVector2<float> CForceObject::GetArrowEndScreenPosition() const {
  const vemo::CVector2<float> start = GetScreenPosition();
  return vemo::CVector2<float>(start.x + direction.x * kForceScale,
                               start.y + direction.y * kForceScale);
}

void CForceObject::SetPosition(const rbVec2& point) {
  position = point;
  UpdateSprite();
}

void CForceObject::SetDirection(const rbVec2& vector) {
  direction = vector;
  UpdateSprite();
}

void CForceObject::RotateAround(float angle, const rbVec2& pivot) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  auto turn = [&](const rbVec2& p) {
    const rbVec2 d = p - pivot;
    return rbVec2(pivot.x + c * d.x - s * d.y, pivot.y + s * d.x + c * d.y);
  };
  const rbVec2 start = turn(position);
  // Needs the old position, so it comes before the assignments. A quarter turn about (0, 0) takes
  // start (1, 0) and direction (0, -5) to start (0, 1) and end (5, 1), hence direction (5, 0).
  const rbVec2 end = turn(position + direction);
  position = start;
  direction = end - start;
  UpdateSprite();
}

void CForceObject::SetScreenLength(float pixels) {
  if (!sprite.Get()) return;
  const float newLength = pixels / kForceScale;
  const float length = LengthOf(direction);
  if (length > 0.0f)
    direction = rbVec2(direction.x / length * newLength, direction.y / length * newLength);
  const std::string file = GetForceArrowSpriteFile(newLength);
  // Length affects neither angle nor place, so an unchanged picture needs no UpdateSprite.
  if (file == spriteFile) return;
  spriteFile = file;
  sprite = LoadArrow(file);
  UpdateSprite();
}

void CForceObject::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    WritePointChild(serializer, "ForcePosition", position.x, position.y);
    WritePointChild(serializer, "ForceDirection", direction.x, direction.y);
    return;
  }
  if (!serializer->IsReading()) return;
  ReadPointChild(serializer, "ForcePosition", kMaxLevelMagnitude, &position.x, &position.y);
  ReadPointChild(serializer, "ForceDirection", kMaxLevelMagnitude, &direction.x, &direction.y);
  // UpdateSprite picks a picture only when there is none, so the old one is dropped to let the
  // length just read choose.
  sprite = nullptr;
  UpdateSprite();
}

CPhysicsRelativeForce::CPhysicsRelativeForce(rbBody* forceBody, const rbVec2& linearForce,
                                             float angularForce, const rbVec2& applyPos,
                                             bool isRelative)
    : body(forceBody),
      linear_force(linearForce),
      angular_force(angularForce),
      apply_pos(applyPos),
      is_relative(isRelative),
      maximumSpeed(LengthOf(linearForce)) {}

void CPhysicsRelativeForce::Apply(float) {
  if (!body) return;
  if (body->IsSleeping()) {
    body->m_flags &= ~rbBody::e_sleepFlag;
    body->m_sleepTime = 0.0f;
  }
  const rbVec2 v = body->m_linearVelocity;
  // With linear_force (10, 0), a velocity of (12, 0) is skipped, since 12 exceeds both the
  // difference 2 and the limit 10. At (-12, 0) the difference is 22, so the body is still pushed.
  const float speed = LengthOf(v);
  // A body already running along the force faster than its length is left.
  if (speed > LengthOf(v - linear_force) && speed > maximumSpeed) return;
  const rbVec2 force = is_relative ? rbMul(body->m_R, linear_force) : linear_force;
  body->m_force += force;
  // The point turns with the body even when the force does not. With r (0, 1) and force (10, 0)
  // the push adds a torque of -10, before angular_force.
  const rbVec2 r = rbMul(body->m_R, apply_pos);
  body->m_torque += r.x * force.y - r.y * force.x + angular_force;
}

}  // namespace tazzle
