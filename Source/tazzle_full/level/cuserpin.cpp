/*
 * Pins bodies together at a point: a pin sits on one main body, further bodies are joined to that
 * body by revolute joints, and collisions between the held bodies are blocked, along whole ropes
 * where a rope piece is held. A pin read from a level starts loose, and AttachLoosePins then gives
 * it a body. AttachPinsToBody joins a new body to the pins it covers. RemoveBody has to run while
 * the body and its joints still exist, because it reads the joints to find where a pin can move
 * to.
 */
#include "tazzle_full/level/cuserpin.h"

#include <algorithm>

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// Rope walks are bounded, so damaged links can never loop for ever.
constexpr int kMaxRopeWalk = 100000;

// One link is enough, since the first and last pieces of a rope have a neighbour on one side only.
bool IsRopePiece(const rbBody* body) {
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  return bridge && (bridge->previousRopeBody || bridge->nextRopeBody);
}

rbBody* RopeLink(const rbBody* body, bool previous) {
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (!bridge) return nullptr;
  return previous ? bridge->previousRopeBody : bridge->nextRopeBody;
}

void CentreSpriteOnWorldPoint(vemo::CSprite* sprite, const rbVec2& point) {
  if (!sprite) return;
  const vemo::CVector2<float> screen =
      CCamera::GetSingletonPtr()->WorldToScreen(vemo::CVector2<float>(point.x, point.y));
  sprite->SetCenterPositionXY(TruncToInt(screen.x), TruncToInt(screen.y));
}

rbJoint* CreatePinJoint(rbWorld* world, rbBody* first, rbBody* second, const rbVec2& anchor) {
  rbRevoluteJointDef def;
  def.body1 = first;
  def.body2 = second;
  def.collideConnected = false;
  def.anchorPoint = anchor;
  return world->CreateJoint(&def);
}

// Takes out every entry equal to `value`, moving the last entry into the gap.
template <class T>
void EraseSwapping(std::vector<T>& list, const T& value) {
  // The index stays put after a removal because the entry moved into the gap is still unchecked.
  // Removing A from [A, B, A] gives [A, B], then [B]. The order of the list is not kept.
  for (size_t i = 0; i < list.size();) {
    if (list[i] == value) {
      list[i] = list.back();
      list.pop_back();
    } else {
      ++i;
    }
  }
}

}  // namespace

CUserPin::CUserPin()
    : radius(CGlobalOptions::GetSingletonPtr()->gameplayOptions->userPinInGameRadius) {}

CUserPin::~CUserPin() {
  // The joints are destroyed through the world, so a pin that still lists joints has to go before
  // its world does.
  if (world) {
    for (rbJoint* joint : joints) world->DestroyJoint(joint);
  }
  joints.clear();
  for (CNoCollisionPair* record : noCollisions) {
    record->Release();
    delete record;
  }
  noCollisions.clear();
  sprite = nullptr;
}

rbVec2 CUserPin::GetCurrentWorldPosition() const {
  // Undoes the rbMulT of PlaceOnBody, so the point follows the body: local point (1, 0) on a body
  // at (2, 1) turned by 90 degrees gives (2, 2).
  if (body) return body->m_position + rbMul(body->m_R, localPoint);
  return worldPoint;
}

void CUserPin::AddNoCollision(rbBody* a, rbBody* b) {
  noCollisions.push_back(CreateNoCollisionPair(world, a, b));
}

// Walks the links from start in one direction and records a block for the pieces touching other at
// this moment; other itself is stepped over if it is part of the rope. A null start returns true
// at once, so callers still go on to the opposite direction.
bool CUserPin::SeparateAlong(rbBody* start, rbBody* other, bool previous) {
  const rbBody* ground = world ? world->GetGroundBody() : nullptr;
  rbBody* piece = start;
  for (int guard = 0; piece && guard < kMaxRopeWalk; ++guard) {
    if (piece == ground) return false;
    if (piece != other && piece->IsTouching(other)) AddNoCollision(piece, other);
    piece = RopeLink(piece, previous);
  }
  return true;
}

void CUserPin::AddExtraBody(rbBody* newBody) {
  if (!newBody) return;
  const rbBody* ground = world ? world->GetGroundBody() : nullptr;
  const std::vector<rbBody*> held = extraBodies;
  for (rbBody* extra : held) {
    // Once the pair overflow flag is up, no more pairs with the extra bodies are tried, but the
    // new body still joins the list below.
    if (rbGetPairOverflow()) break;
    AddNoCollision(newBody, extra);
    if (rbGetPairOverflow()) break;
    // The piece itself was blocked just above, so the walks start at its two neighbours. The
    // second walk is skipped when the first one ended at the ground body.
    if (IsRopePiece(newBody) && extra != ground) {
      if (SeparateAlong(RopeLink(newBody, true), extra, true))
        SeparateAlong(RopeLink(newBody, false), extra, false);
    } else if (IsRopePiece(extra) && newBody != ground) {
      if (SeparateAlong(RopeLink(extra, true), newBody, true))
        SeparateAlong(RopeLink(extra, false), newBody, false);
    }
  }
  // Only the rope neighbours are handled for the main body. The pair of main body and new body
  // gets no record here; the pin joint between them has collideConnected off.
  if (body) {
    if (IsRopePiece(newBody)) {
      SeparateFromRope(GetBridge(newBody), body);
    } else if (IsRopePiece(body)) {
      SeparateFromRope(GetBridge(body), newBody);
    }
  }
  extraBodies.push_back(newBody);
}

void CUserPin::SeparateFromRope(CTazzleGraphicsBridge* piece, rbBody* other) {
  if (!piece || !other) return;
  if (world && other == world->GetGroundBody()) return;
  if (SeparateAlong(piece->previousRopeBody, other, true))
    SeparateAlong(piece->nextRopeBody, other, false);
}

void CUserPin::TakeSprite(vemo::CSmartPtr<vemo::CSprite> given) {
  // An empty handle also replaces a sprite the pin already has, so passing one brings back the
  // plain picture.
  if (given.Get() != sprite.Get()) sprite = given;
  if (!sprite.Get()) {
    sprite = vemo::CSmartPtr<vemo::CSprite>(
        vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("data/gfx/game_pin_01.xml"));
  }
}

void CUserPin::PlaceOnBody(rbBody* onBody, const rbVec2& point,
                           vemo::CSmartPtr<vemo::CSprite> given) {
  // Set even when no body is given, so AttachLoosePins will not pick this pin up again.
  attached = true;
  if (onBody) {
    body = onBody;
    // Turns the offset from the body's origin back into the body's own frame, which stays constant
    // while the body moves and turns.
    localPoint = rbMulT(onBody->m_R, point - onBody->m_position);
  }
  worldPoint = point;
  TakeSprite(given);
  CentreSpriteOnWorldPoint(sprite.Get(), worldPoint);
}

void CUserPin::PlaceAt(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> given) {
  removeable = false;
  attached = false;
  worldPoint = point;
  TakeSprite(given);
  CentreSpriteOnWorldPoint(sprite.Get(), worldPoint);
}

void CUserPin::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    WriteTextAttribute(node, "gfx_file", "data/gfx/game_pin_01.xml");
    WriteTextAttribute(node, "removeable", removeable ? "1" : "0");
    WritePointChild(serializer, "Position", worldPoint.x, worldPoint.y);
    vemo::WriteValueChild(serializer, "Radius",
                          CGlobalOptions::GetSingletonPtr()->gameplayOptions->userPinInGameRadius);
    return;
  }
  if (!serializer->IsReading()) return;
  // This name stays in use when the element has no gfx_file attribute; in the same way the
  // removeable flag keeps its present value when its attribute cannot be read.
  std::string file = "data/gfx/game_pin_01.xml";
  ReadTextAttribute(node, "gfx_file", &file);
  int removeableValue = removeable ? 1 : 0;
  if (ReadIntAttribute(node, "removeable", 0, 1, &removeableValue))
    removeable = removeableValue != 0;
  ReadPointChild(serializer, "Position", kMaxLevelMagnitude, &worldPoint.x, &worldPoint.y);
  // The radius stays the one the pin was made with.
  vemo::CSprite* loaded =
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(ConfineLevelPicture(file));
  if (loaded != sprite.Get()) sprite = vemo::CSmartPtr<vemo::CSprite>(loaded);
  extraBodies.clear();
  body = nullptr;
  // Marks the pin for AttachLoosePins, which looks for a body at the point just read.
  attached = false;
  CentreSpriteOnWorldPoint(sprite.Get(), worldPoint);
}

CUserPinList::~CUserPinList() {
  Clear();
}

void CUserPinList::Clear() {
  for (CUserPin* pin : pins) delete pin;
  pins.clear();
}

// Works in two passes. The first takes the pins sitting on the body out of the list and strips the
// body from the others; the second builds replacements for those taken out. Replacements are added
// after the first pass, so it does not visit them.
void CUserPinList::RemoveBody(rbBody* removed) {
  if (!removed) return;
  std::vector<CUserPin*> setAside;
  for (size_t i = 0; i < pins.size();) {
    CUserPin* pin = pins[i];
    if (pin->body == removed) {
      setAside.push_back(pin);
      pins[i] = pins.back();
      pins.pop_back();
      // No step forward here: the pin swapped into this slot has not been looked at yet.
      continue;
    }
    EraseSwapping(pin->extraBodies, removed);
    if (pin->world) {
      for (size_t j = 0; j < pin->joints.size();) {
        rbJoint* joint = pin->joints[j];
        if (joint->m_body1 == removed || joint->m_body2 == removed) {
          // The joint has to leave the list together with its destruction, or the pin's destructor
          // would destroy it a second time.
          pin->world->DestroyJoint(joint);
          pin->joints[j] = pin->joints.back();
          pin->joints.pop_back();
        } else {
          ++j;
        }
      }
      for (size_t j = 0; j < pin->noCollisions.size();) {
        CNoCollisionPair* record = pin->noCollisions[j];
        if (record->first == removed || record->second == removed) {
          record->Release();
          delete record;
          pin->noCollisions[j] = pin->noCollisions.back();
          pin->noCollisions.pop_back();
        } else {
          ++j;
        }
      }
    }
    ++i;
  }

  for (CUserPin* old : setAside) {
    rbBody* next = nullptr;
    for (rbJoint* joint : old->joints) {
      // Takes whichever end of the joint is not the removed body. A pin whose joints lead to no
      // other body finds none and simply disappears.
      rbBody* candidate = joint->m_body2 != removed ? joint->m_body2 : joint->m_body1;
      if (candidate != removed && candidate) {
        next = candidate;
        break;
      }
    }
    if (next) {
      auto* pin = new CUserPin();
      pin->radius = CGlobalOptions::GetSingletonPtr()->gameplayOptions->userPinInGameRadius;
      pin->world = old->world;
      pin->attached = true;
      pin->removeable = true;
      pin->body = next;
      pin->worldPoint = old->worldPoint;
      pin->localPoint = rbMulT(next->m_R, old->worldPoint - next->m_position);
      if (old->sprite.Get()) {
        pin->sprite = old->sprite;
      } else {
        pin->sprite =
            vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite("data/gfx/game_pin_01.xml");
      }
      CentreSpriteOnWorldPoint(pin->sprite.Get(), pin->worldPoint);
      pins.push_back(pin);
      for (rbJoint* joint : old->joints) {
        // Rebuilds the connections around the new main body. For a pin on A with joints to B and
        // C, removing A makes B the main body, then adds a joint from B to C and holds C as an
        // extra body.
        for (rbBody* other : {joint->m_body2, joint->m_body1}) {
          if (!other || other == next || other == removed || !pin->body) continue;
          if (pin->world) {
            rbJoint* made = CreatePinJoint(pin->world, pin->body, other, pin->worldPoint);
            if (made) pin->joints.push_back(made);
          }
          pin->AddExtraBody(other);
        }
      }
    }
    // Deleting comes last because the loops above still read the old pin's joints, which its
    // destructor destroys.
    delete old;
  }
}

void CUserPinList::AttachLoosePins() {
  const float buffer = CGlobalOptions::GetSingletonPtr()->gameplayOptions->normalPinBuffer;
  for (CUserPin* pin : pins) {
    if (pin->attached) continue;
    rbBody* on = nullptr;
    if (world) {
      const std::vector<rbBody*> bodies = GetBodiesAtPoint(pin->worldPoint, world, true, buffer);
      // The first body found under the point wins, else the ground body. Without a world the pin
      // gets no body, yet still counts as attached.
      on = !bodies.empty() && bodies.front() ? bodies.front() : world->GetGroundBody();
    }
    pin->PlaceOnBody(on, pin->worldPoint, vemo::CSmartPtr<vemo::CSprite>());
  }
}

void CUserPinList::AttachPinsToBody(rbBody* newBody) {
  if (!newBody) return;
  std::vector<CUserPin*> candidates;
  for (CUserPin* pin : pins) {
    // The compare is strict: with a radius of 0.35, a body 0.3 away is joined and one exactly 0.35
    // away is not.
    if (GetDistanceToBody(pin->GetCurrentWorldPosition(), newBody) < pin->radius)
      candidates.push_back(pin);
  }
  for (CUserPin* pin : candidates) {
    // A loose pin has nothing to join the new body to.
    if (!pin->body) continue;
    if (pin->world) {
      rbJoint* joint = CreatePinJoint(pin->world, pin->body, newBody, pin->worldPoint);
      if (joint) pin->joints.push_back(joint);
    }
    pin->AddExtraBody(newBody);
  }
}

}  // namespace tazzle
