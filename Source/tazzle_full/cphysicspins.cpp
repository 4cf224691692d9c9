// Wall pins, user pins and the constant forces of force objects: rebuilding
// the pins' joints after a level is read, the player's pins and the pins the
// level places.
#include <algorithm>
#include <map>
#include <vector>

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/ccamera.h"
#include "tazzle_full/ccollisionpairtable.h"
#include "tazzle_full/cforceobject.h"
#include "tazzle_full/cphysicstaskimpl.h"
#include "tazzle_full/cuserpin.h"
#include "tazzle_full/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/physicsbridge.h"
#include "tazzle_full/physicsgeometry.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/spritefactory.h"

namespace tazzle {

namespace {

constexpr float kUserPinSearchRadius = 1.25f;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

// Links joint and pin both ways: the joint's user data names the pin, and the pin's list holds the
// joint, so a later rebuild or DropWallPinJointsOf can find and destroy it. When the world gives
// no joint, null is returned and the list stays as it was.
rbJoint* CreateWallPinJoint(rbWorld* world, rbBody* first, rbBody* second, CWallPin* pin) {
  rbRevoluteJointDef def;
  def.body1 = first;
  def.body2 = second;
  def.collideConnected = false;
  def.anchorPoint = pin->position;
  rbJoint* joint = world->CreateJoint(&def);
  if (joint) {
    joint->m_userData = pin;
    pin->joints.push_back(joint);
  }
  return joint;
}

vemo::CSmartPtr<vemo::CSprite> LoadTintedSprite(const std::string& file,
                                                const vemo::CColor<unsigned char>& tint) {
  vemo::CSmartPtr<vemo::CSprite> sprite(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(file));
  if (sprite.Get()) {
    vemo::IPixel* image = sprite->GetImage(sprite.Get());
    if (image) image->SetProperty(vemo::IPixel::kPropertyColor, vemo::CAnyContainer(tint));
  }
  return sprite;
}

bool IsNearAUserPin(const CUserPinList* list, const rbVec2& point) {
  const float limit = Gameplay()->userPinInGameRadius;
  for (const CUserPin* pin : list->pins) {
    const rbVec2 d = pin->worldPoint - point;
    if (d.x * d.x + d.y * d.y <= limit) return true;
  }
  return false;
}

// Whether the body under a pin is the ball and the ball may not be pinned.
bool IsForbiddenBall(const rbBody* body) {
  return !Gameplay()->userPinsCanBeAttachedToTheBall && IsNamed(body, "da_ball");
}

// A pin that holds one movable body against the anchor, remembered during one run of
// RebuildPinJoints so that its joint can be taken back if a second pin turns up on the same body.
// The joint may be null.
struct CSinglePin {
  rbBody* body;
  rbJoint* joint;
  CWallPin* pin;
};

}  // namespace

void CPhysicsTask::CPhysicsTaskImpl::DropForceObjectForces() {
  DropConstantForcesIf([](IPhysicsConstantForce* force) {
    const auto* made = dynamic_cast<CPhysicsRelativeForce*>(force);
    return made && made->fromForceObject;
  });
}

void CPhysicsTask::CPhysicsTaskImpl::CreateForcesFromForceObjects() {
  // A rebuild replaces the forces of the previous one; the console's stay.
  DropForceObjectForces();
  if (!world) return;
  struct CEntry {
    rbBody* body;
    CWallPin* pin;
  };
  // One list per force object. A pin inside two overlapping objects is entered in both lists and
  // can lead to a force from each.
  std::vector<std::vector<CEntry>> entries(forceObjects.size());
  const float buffer = Gameplay()->forcePinBuffer;
  for (CWallPin* pin : wallPins) {
    for (size_t f = 0; f < forceObjects.size(); ++f) {
      if (!forceObjects[f]->IsInside(pin->position)) continue;
      const std::vector<rbBody*> bodies = GetBodiesAtPoint(pin->position, world, true, buffer);
      // Only the first body found stands for the pin. A pin over no body is entered with null: it
      // makes no force but can still be marked as a force pin below.
      entries[f].push_back({bodies.empty() ? nullptr : bodies.front(), pin});
    }
  }
  std::vector<CWallPin*> forcePins;
  for (size_t f = 0; f < forceObjects.size(); ++f) {
    std::vector<CEntry>& list = entries[f];
    // Each round takes the first entry and gathers the others on its body, so a body gets one
    // force per object however many pins hold it. Entries A on body 1, B on body 2 and C on body 1
    // give a first round with count 2 and second C, then a round for B alone.
    while (!list.empty()) {
      const CEntry first = list.front();
      int count = 1;
      CWallPin* second = nullptr;
      for (size_t i = 1; i < list.size();) {
        if (list[i].body == first.body) {
          ++count;
          if (!second) second = list[i].pin;
          list[i] = list.back();
          list.pop_back();
        } else {
          ++i;
        }
      }
      if (first.body) {
        rbBody* body = first.body;
        // The force is given the first pin's place in the body's own axes, relative to the body's
        // position; the last argument tells whether more than one pin of this object holds the
        // body.
        auto* force = new CPhysicsRelativeForce(
            body, forceObjects[f]->GetForce(), 0.0f,
            rbMulT(body->m_R, first.pin->position - body->m_position), count > 1);
        force->fromForceObject = true;
        force->forceObject = forceObjects[f];
        force->wallPin = first.pin;
        constantForces.push_back(force);
      }
      forcePins.push_back(first.pin);
      if (second) forcePins.push_back(second);
      list.front() = list.back();
      list.pop_back();
    }
  }
  for (CWallPin* pin : forcePins) pin->forcePin = true;
}

void CPhysicsTask::CPhysicsTaskImpl::RebuildPinJoints() {
  // Must come first: it sets forcePin, and the loop below skips pins marked so, which would
  // otherwise get a joint as well.
  CreateForcesFromForceObjects();
  if (!world) return;
  COptionsGameplay* options = Gameplay();
  const bool onlySingle = options->showOnlySinglePointWallpins;
  std::map<rbBody*, int> counts;
  std::vector<CSinglePin> singles;

  for (CWallPin* pin : wallPins) {
    if (pin->forcePin) continue;
    const std::vector<rbBody*> bodies =
        GetBodiesAtPoint(pin->position, world, true, options->normalPinBuffer);
    if (bodies.empty()) continue;
    // The ground body is the fallback anchor; a static body under the pin takes its place. The
    // anchor is used only when a single movable body lies under the pin.
    rbBody* anchor = world->GetGroundBody();
    rbBody* first = nullptr;
    rbBody* second = nullptr;
    std::vector<rbBody*> others;
    for (rbBody* body : bodies) {
      if (!body) continue;
      if (body->IsStatic()) {
        anchor = body;
      } else if (!first) {
        first = body;
      } else if (!second) {
        second = body;
      } else {
        others.push_back(body);
      }
    }
    if (!first) continue;
    if (!second) {
      // Only pins with a single movable body are counted. The second such pin makes no joint, and
      // the joint of the earlier pin on that body is destroyed too.
      if (++counts[first] > 1) {
        // A second pin on one body holds it fast.
        MakeBodyStatic(first);
        if (onlySingle) pin->SetSingleAxis(false);
        for (size_t i = 0; i < singles.size();) {
          if (singles[i].body != first) {
            ++i;
            continue;
          }
          if (singles[i].joint) {
            world->DestroyJoint(singles[i].joint);
          }
          if (onlySingle) singles[i].pin->SetSingleAxis(false);
          // The list of a single pin holds just the joint destroyed above, so clearing it leaves
          // no pointer to a freed joint.
          singles[i].pin->joints.clear();
          singles[i] = singles.back();
          singles.pop_back();
        }
        continue;
      }
      second = anchor;
    }
    for (rbJoint* joint : pin->joints) world->DestroyJoint(joint);
    pin->joints.clear();
    rbJoint* joint = CreateWallPinJoint(world, first, second, pin);
    // Every further body is joined to the first, and those joints already switch off collision
    // with it; the remaining pairs need it done by hand. With a, b, c and d under the pin, the
    // joints are a-b, a-c and a-d, and SetNoCollision covers b-c, b-d and c-d.
    for (size_t i = 0; i < others.size(); ++i) {
      CreateWallPinJoint(world, first, others[i], pin);
      SetNoCollision(world, second, others[i]);
      for (size_t j = 0; j < i; ++j) SetNoCollision(world, others[j], others[i]);
    }
    if (second == anchor) {
      singles.push_back({first, joint, pin});
      if (onlySingle) pin->SetSingleAxis(true);
    } else if (onlySingle) {
      pin->SetSingleAxis(false);
    }
  }

  if (!options->showUserPinsAtSinglePointWallpins) return;
  for (CWallPin* pin : wallPins) {
    if (!pin->singleAxis) {
      pin->sprite = nullptr;
      continue;
    }
    AddUserPinAtWallPin(pin);
    pin->SetCrossPinSprite();
  }
}

// Gives up silently when no body is near enough, the ball may not be pinned, no pin list exists or
// a user pin is already close by. That last test keeps repeated rebuilds from stacking pins on one
// spot.
void CPhysicsTask::CPhysicsTaskImpl::AddUserPinAtWallPin(CWallPin* wallPin) {
  COptionsGameplay* options = Gameplay();
  const CNearestBody nearest =
      FindNearestBody(wallPin->position, world, kUserPinSearchRadius, true);
  if (!nearest.body || !(options->userPinInGameRadius > nearest.distance)) return;
  if (IsForbiddenBall(nearest.body)) return;
  if (!userPins || IsNearAUserPin(userPins, wallPin->position)) return;
  auto* pin = new CUserPin();
  pin->radius = options->userPinInGameRadius;
  pin->world = userPins->world;
  pin->PlaceOnBody(
      nearest.body, wallPin->position,
      LoadTintedSprite("data/gfx/game_pin_04.xml", vemo::CColor<unsigned char>(190, 25, 24, 255)));
  pin->removeable = false;
  userPins->pins.push_back(pin);
  if (options->userPinsAttachToMultipleBodies) {
    for (rbBody* body : nearest.containing)
      if (body != nearest.body) userPins->AttachPinsToBody(body);
  }
}

// True means the spot was accepted, not that a pin was made: a user pin already close by, or a
// missing pin list, also gives true, and AddUserPinByColor then still reports a placed pin.
bool CPhysicsTask::CPhysicsTaskImpl::AddUserPinOnBody(const rbVec2& point, const std::string& file,
                                                      const vemo::CColor<unsigned char>& tint) {
  if (!world) return false;
  COptionsGameplay* options = Gameplay();
  const CNearestBody nearest = FindNearestBody(point, world, kUserPinSearchRadius, true);
  if (!nearest.body || !(options->userPinInGameRadius > nearest.distance)) return false;
  if (IsForbiddenBall(nearest.body)) return false;
  if (userPins) {
    if (IsNearAUserPin(userPins, point)) return true;
    auto* pin = new CUserPin();
    pin->radius = options->userPinInGameRadius;
    pin->world = userPins->world;
    pin->removeable = true;
    pin->PlaceOnBody(nearest.body, point, LoadTintedSprite(file, tint));
    userPins->pins.push_back(pin);
    if (options->userPinsAttachToMultipleBodies) {
      for (rbBody* body : nearest.containing)
        if (body != nearest.body) userPins->AttachPinsToBody(body);
    }
  }
  return true;
}

void CPhysicsTask::CPhysicsTaskImpl::DropWallPinJointsOf(rbBody* body) {
  for (CWallPin* pin : wallPins) {
    // Removal moves the last joint into the gap and leaves i alone, so that joint is tested as
    // well; the order of the list is not kept.
    for (size_t i = 0; i < pin->joints.size();) {
      rbJoint* joint = pin->joints[i];
      if (joint->m_body1 == body || joint->m_body2 == body) {
        if (world) world->DestroyJoint(joint);
        pin->joints[i] = pin->joints.back();
        pin->joints.pop_back();
      } else {
        ++i;
      }
    }
  }
}

void CPhysicsTask::CPhysicsTaskImpl::RebuildPins() {
  // Joints come first because that step can add user pins at wall pins and turn bodies static;
  // AttachLoosePins then works on the finished list.
  RebuildPinJoints();
  if (userPins) userPins->AttachLoosePins();
}

// Without force or the background option, a body must lie under the point, and a missing world
// counts as no body. The pin is placed by point alone, without being given a body.
bool CPhysicsTask::AddUserPin(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> sprite,
                              bool force) {
  if (rbGetPairOverflow()) return false;
  if (!force && !Gameplay()->userPinsCanBeAttachedToBackground) {
    const std::vector<rbBody*> bodies = m_impl->world
                                            ? GetBodiesContainingPoint(point, m_impl->world, true)
                                            : std::vector<rbBody*>();
    if (bodies.empty() || !bodies.front()) {
      UpdateUndoState();
      return false;
    }
  }
  if (!m_impl->userPins) return false;
  auto* pin = new CUserPin();
  pin->radius = Gameplay()->userPinInGameRadius;
  pin->world = m_impl->userPins->world;
  pin->PlaceAt(point, sprite);
  m_impl->userPins->pins.push_back(pin);
  UpdateUndoState();
  return true;
}

bool CPhysicsTask::AddUserPinByColor(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite>,
                                     const vemo::CColor<unsigned char>& color) {
  if (rbGetPairOverflow()) return false;
  // The pin shows the drawing colour, opaque. The drawing colour holds red,
  // green and blue in the order the picture's tint takes them (as the
  // pencil cursor's overlay does), so the bytes are not exchanged: exchanged,
  // a blue pencil made orange pins.
  const vemo::CColor<unsigned char> tint(color.r, color.g, color.b, 255);
  const bool made = m_impl->AddUserPinOnBody(point, "data/gfx/game_pin_00.xml", tint);
  if (made) {
    m_impl->backgroundHandler.OnUserPinPlaced();
    m_impl->scriptedEvents.OnPinDrawn();
  }
  UpdateUndoState();
  return made;
}

void CPhysicsTask::RebuildPins() {
  m_impl->RebuildPins();
}

}  // namespace tazzle
