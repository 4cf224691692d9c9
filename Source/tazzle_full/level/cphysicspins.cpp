// Wall pins, user pins and the constant forces of force objects: rebuilding
// the pins' joints after a level is read, the player's pins and the pins the
// level places.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/tasks/terminaterequest.h"

namespace tazzle {

namespace {

constexpr float kUserPinSearchRadius = 1.25f;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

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

// A user pin this near a point takes the place of a new one there (the
// squared distance is compared with the radius option itself).
bool IsWithinUserPinReach(const rbVec2& pin, const rbVec2& point) {
  const rbVec2 d = pin - point;
  return d.x * d.x + d.y * d.y <= Gameplay()->userPinInGameRadius;
}

bool IsNearAUserPin(const CUserPinList* list, const rbVec2& point) {
  for (const CUserPin* pin : list->pins)
    if (IsWithinUserPinReach(pin->worldPoint, point)) return true;
  return false;
}

// Whether the body under a pin is the ball and the ball may not be pinned.
bool IsForbiddenBall(const rbBody* body) {
  return !Gameplay()->userPinsCanBeAttachedToTheBall && IsNamed(body, "da_ball");
}

struct CSinglePin {
  rbBody* body;
  rbJoint* joint;
  CWallPin* pin;
};

// Cells of the grids below: clamped, so far points share the edge cells
// (the exact tests then decide) and points in neighbouring cells stay in
// neighbouring cells.
long long GridCell(float value, float size) {
  constexpr float kMaxCell = 1.0e7f;
  const float cell = std::floor(value / size);
  return static_cast<long long>(std::max(-kMaxCell, std::min(kMaxCell, cell)));
}

unsigned long long GridKey(long long x, long long y) {
  return (static_cast<unsigned long long>(x) << 32) ^
         static_cast<unsigned long long>(y & 0xffffffffLL);
}

}  // namespace

// The user pins of a list by where they are, for "is a pin near this point"
// (IsNearAUserPin's test) asked once for every wall pin of a level.
class CUserPinGrid {
 public:
  explicit CUserPinGrid(const CUserPinList* list) {
    const float limit = Gameplay()->userPinInGameRadius;
    // The test compares the squared distance with the option itself.
    const float reach = std::sqrt(limit);
    usable_ = std::isfinite(reach) && reach > 0.0f;
    size_ = usable_ ? std::max(reach, 0.01f) : 1.0f;
    if (list)
      for (const CUserPin* pin : list->pins) Add(pin->worldPoint);
  }

  void Add(const rbVec2& point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
      loose_.push_back(point);
      return;
    }
    cells_[GridKey(GridCell(point.x, size_), GridCell(point.y, size_))].push_back(point);
  }

  bool IsNear(const rbVec2& point) const {
    if (!usable_ || !std::isfinite(point.x) || !std::isfinite(point.y)) return ScanAll(point);
    for (const rbVec2& other : loose_)
      if (IsWithin(other, point)) return true;
    const long long cx = GridCell(point.x, size_);
    const long long cy = GridCell(point.y, size_);
    for (long long x = cx - 1; x <= cx + 1; ++x) {
      for (long long y = cy - 1; y <= cy + 1; ++y) {
        const auto cell = cells_.find(GridKey(x, y));
        if (cell == cells_.end()) continue;
        for (const rbVec2& other : cell->second)
          if (IsWithin(other, point)) return true;
      }
    }
    return false;
  }

 private:
  static bool IsWithin(const rbVec2& pin, const rbVec2& point) {
    return IsWithinUserPinReach(pin, point);
  }
  bool ScanAll(const rbVec2& point) const {
    for (const rbVec2& other : loose_)
      if (IsWithin(other, point)) return true;
    for (const auto& cell : cells_)
      for (const rbVec2& other : cell.second)
        if (IsWithin(other, point)) return true;
    return false;
  }

  bool usable_ = false;
  float size_ = 1.0f;
  std::unordered_map<unsigned long long, std::vector<rbVec2>> cells_;
  std::vector<rbVec2> loose_;
};

namespace {

// The force objects that may hold a point, found through a grid of 2-metre
// cells over the arrows' bounding boxes: each wall pin tests only the arrows
// of its cell (and the few that span too many cells to be filed), so a level's
// pins and arrows are matched in time linear in their number.
class CArrowGrid {
 public:
  explicit CArrowGrid(const std::vector<CForceObject*>& arrows) {
    for (size_t f = 0; f < arrows.size(); ++f) {
      CForceObject* arrow = arrows[f];
      // What the hit test does on each call; once is enough.
      arrow->UpdateSprite();
      const float length = std::sqrt(arrow->direction.x * arrow->direction.x +
                                     arrow->direction.y * arrow->direction.y);
      const float angle = length > 0.0f ? std::atan2(arrow->direction.y / length,
                                                     arrow->direction.x / length)
                                        : 0.0f;
      const float c = std::cos(angle);
      const float s = std::sin(angle);
      float low[2] = {arrow->position.x, arrow->position.y};
      float high[2] = {low[0], low[1]};
      for (const float along : {0.0f, length}) {
        for (const float across : {-0.5f, 0.5f}) {
          const float x = arrow->position.x + c * along - s * across;
          const float y = arrow->position.y + s * along + c * across;
          low[0] = std::min(low[0], x);
          low[1] = std::min(low[1], y);
          high[0] = std::max(high[0], x);
          high[1] = std::max(high[1], y);
        }
      }
      if (!std::isfinite(low[0]) || !std::isfinite(low[1]) || !std::isfinite(high[0]) ||
          !std::isfinite(high[1])) {
        // No finite band: the hit test decides for every pin.
        everywhere_.push_back(f);
        continue;
      }
      const long long x0 = GridCell(low[0] - Margin(low[0]), kCellSize);
      const long long x1 = GridCell(high[0] + Margin(high[0]), kCellSize);
      const long long y0 = GridCell(low[1] - Margin(low[1]), kCellSize);
      const long long y1 = GridCell(high[1] + Margin(high[1]), kCellSize);
      if ((x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerArrow) {
        everywhere_.push_back(f);
        continue;
      }
      for (long long cx = x0; cx <= x1; ++cx)
        for (long long cy = y0; cy <= y1; ++cy) cells_[GridKey(cx, cy)].push_back(f);
    }
  }

  // Calls `found` with the index of every arrow that may hold the point.
  template <typename F>
  void ForEachCandidate(const rbVec2& point, F found) const {
    for (size_t f : everywhere_) found(f);
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    const auto cell =
        cells_.find(GridKey(GridCell(point.x, kCellSize), GridCell(point.y, kCellSize)));
    if (cell == cells_.end()) return;
    for (size_t f : cell->second) found(f);
  }

 private:
  static constexpr float kCellSize = 2.0f;
  static constexpr long long kMaxCellsPerArrow = 256;

  // Rounding of the hit test's turned frame stays well inside this.
  static float Margin(float value) { return 0.01f + 1.0e-5f * std::fabs(value); }

  std::unordered_map<unsigned long long, std::vector<size_t>> cells_;
  std::vector<size_t> everywhere_;
};

// The entries of one arrow {body under a pin, the pin}, grouped by body in
// the order the pins were listed, with the list operations of the grouping
// rule: the first entry takes every other entry of its body (the one nearest
// the front first), each leaving the last entry in its place, then the first
// entry leaves the same way. Only the first two pins of a body are kept: the
// grouping gives a body one force and at most two force pins, and a third
// pin over the body stays an ordinary wall pin, so an arrow holds at most two
// entries per body however many pins lie inside it. The positions of each
// body's entries are kept sorted so every operation is a lookup, not a scan.
class CPinEntries {
 public:
  struct CEntry {
    rbBody* body;
    CWallPin* pin;
  };

  void Append(const CEntry& entry) {
    std::set<size_t>& same = positions_[entry.body];
    if (same.size() >= kPinsPerBody) return;
    same.insert(list_.size());
    list_.push_back(entry);
  }
  bool Empty() const { return list_.empty(); }
  const CEntry& Front() const { return list_.front(); }
  // The position after the front of another entry of the front's body, or 0.
  size_t NextOfFrontBody() const {
    const std::set<size_t>& same = positions_.at(list_.front().body);
    const auto it = same.upper_bound(0);
    return it == same.end() ? 0 : *it;
  }
  CWallPin* PinAt(size_t position) const { return list_[position].pin; }
  // The last entry moves into the position.
  void Remove(size_t position) {
    const size_t last = list_.size() - 1;
    positions_[list_[position].body].erase(position);
    if (position != last) {
      std::set<size_t>& moved = positions_[list_[last].body];
      moved.erase(last);
      moved.insert(position);
      list_[position] = list_[last];
    }
    list_.pop_back();
  }

 private:
  static constexpr size_t kPinsPerBody = 2;

  std::vector<CEntry> list_;
  std::unordered_map<rbBody*, std::set<size_t>> positions_;
};

// The bits of a point: equal keys are equal coordinates, which the hit test
// and the body search answer alike.
unsigned long long PointKey(const rbVec2& point) {
  unsigned int x = 0;
  unsigned int y = 0;
  static_assert(sizeof(x) == sizeof(point.x), "float coordinates");
  std::memcpy(&x, &point.x, sizeof(x));
  std::memcpy(&y, &point.y, sizeof(y));
  return (static_cast<unsigned long long>(x) << 32) | y;
}

}  // namespace

void CPhysicsTask::CPhysicsTaskImpl::DropForceObjectForces() {
  DropConstantForcesIf([](IPhysicsConstantForce* force) {
    const auto* made = dynamic_cast<CPhysicsRelativeForce*>(force);
    return made && made->forceObject != nullptr;
  });
}

void CPhysicsTask::CPhysicsTaskImpl::CreateForcesFromForceObjects() {
  // A rebuild replaces the forces of the previous one; the console's stay.
  DropForceObjectForces();
  if (!world || wallPins.empty() || forceObjects.empty()) return;
  std::vector<CPinEntries> entries(forceObjects.size());
  const float buffer = Gameplay()->forcePinBuffer;
  const CArrowGrid grid(forceObjects);
  std::vector<size_t> holding;
  // Pins on one point lie inside the same arrows over the same body: past
  // the first two of a point, a pin would be at least the third of its body
  // in each of those arrows, so it is not looked at.
  std::unordered_map<unsigned long long, int> seenAt;
  for (CWallPin* pin : wallPins) {
    if (vemo::IsTerminateRequested()) break;
    if (++seenAt[PointKey(pin->position)] > 2) continue;
    holding.clear();
    grid.ForEachCandidate(pin->position, [&](size_t f) {
      if (forceObjects[f]->IsInside(pin->position)) holding.push_back(f);
    });
    if (holding.empty()) continue;
    // The bodies under the pin, looked for once whatever the arrows.
    const std::vector<rbBody*> bodies = GetBodiesAtPoint(pin->position, world, true, buffer);
    rbBody* under = bodies.empty() ? nullptr : bodies.front();
    for (size_t f : holding) entries[f].Append({under, pin});
  }
  std::vector<CWallPin*> forcePins;
  for (size_t f = 0; f < forceObjects.size(); ++f) {
    CPinEntries& list = entries[f];
    while (!list.Empty()) {
      const CPinEntries::CEntry first = list.Front();
      int count = 1;
      CWallPin* second = nullptr;
      for (size_t at = list.NextOfFrontBody(); at != 0; at = list.NextOfFrontBody()) {
        ++count;
        if (!second) second = list.PinAt(at);
        list.Remove(at);
      }
      if (first.body) {
        rbBody* body = first.body;
        auto* force = new CPhysicsRelativeForce(
            body, forceObjects[f]->GetForce(), 0.0f,
            rbMulT(body->m_R, first.pin->position - body->m_position), count > 1);
        force->forceObject = forceObjects[f];
        force->wallPin = first.pin;
        constantForces.push_back(force);
      }
      forcePins.push_back(first.pin);
      if (second) forcePins.push_back(second);
      list.Remove(0);
    }
  }
  for (CWallPin* pin : forcePins) pin->forcePin = true;
}

void CPhysicsTask::CPhysicsTaskImpl::RebuildPinJoints() {
  CreateForcesFromForceObjects();
  if (!world) return;
  COptionsGameplay* options = Gameplay();
  const bool onlySingle = options->showOnlySinglePointWallpins;
  std::map<rbBody*, int> counts;
  // The pins holding one body alone, by body.
  std::unordered_map<rbBody*, std::vector<CSinglePin>> singles;

  for (CWallPin* pin : wallPins) {
    if (pin->forcePin) continue;
    const std::vector<rbBody*> bodies =
        GetBodiesAtPoint(pin->position, world, true, options->normalPinBuffer);
    if (bodies.empty()) continue;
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
      if (++counts[first] > 1) {
        // A second pin on one body holds it fast.
        MakeBodyStatic(first);
        if (onlySingle) pin->SetSingleAxis(false);
        const auto held = singles.find(first);
        if (held != singles.end()) {
          for (const CSinglePin& single : held->second) {
            if (single.joint) world->DestroyJoint(single.joint);
            if (onlySingle) single.pin->SetSingleAxis(false);
            single.pin->joints.clear();
          }
          singles.erase(held);
        }
        continue;
      }
      second = anchor;
    }
    for (rbJoint* joint : pin->joints) world->DestroyJoint(joint);
    pin->joints.clear();
    rbJoint* joint = CreateWallPinJoint(world, first, second, pin);
    for (size_t i = 0; i < others.size(); ++i) {
      CreateWallPinJoint(world, first, others[i], pin);
      SetNoCollision(world, second, others[i]);
      for (size_t j = 0; j < i; ++j) SetNoCollision(world, others[j], others[i]);
    }
    if (second == anchor) {
      singles[first].push_back({first, joint, pin});
      if (onlySingle) pin->SetSingleAxis(true);
    } else if (onlySingle) {
      pin->SetSingleAxis(false);
    }
  }

  if (!options->showUserPinsAtSinglePointWallpins) return;
  CUserPinGrid near(userPins);
  for (CWallPin* pin : wallPins) {
    if (!pin->singleAxis) {
      pin->sprite = nullptr;
      continue;
    }
    AddUserPinAtWallPin(pin, &near);
    pin->SetCrossPinSprite();
  }
}

void CPhysicsTask::CPhysicsTaskImpl::AddUserPinAtWallPin(CWallPin* wallPin,
                                                         CUserPinGrid* near) {
  COptionsGameplay* options = Gameplay();
  const CNearestBody nearest =
      FindNearestBody(wallPin->position, world, kUserPinSearchRadius, true);
  if (!nearest.body || !(options->userPinInGameRadius > nearest.distance)) return;
  if (IsForbiddenBall(nearest.body)) return;
  if (!userPins || near->IsNear(wallPin->position)) return;
  auto* pin = new CUserPin();
  pin->radius = options->userPinInGameRadius;
  pin->world = userPins->world;
  pin->PlaceOnBody(
      nearest.body, wallPin->position,
      LoadTintedSprite("data/gfx/game_pin_04.xml", vemo::CColor<unsigned char>(190, 25, 24, 255)));
  pin->removeable = false;
  userPins->pins.push_back(pin);
  near->Add(pin->worldPoint);
  if (options->userPinsAttachToMultipleBodies) {
    for (rbBody* body : nearest.containing)
      if (body != nearest.body) userPins->AttachPinsToBody(body);
  }
}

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
  if (!body || !world) return;
  // Through the body's own joints: a wall pin's joints are the revolute
  // joints carrying it, so clearing a level does not look through every pin
  // for every body.
  for (rbJointNode* node = body->m_jointList; node;) {
    rbJointNode* next = node->next;
    rbJoint* joint = node->joint;
    if (joint->m_type == e_revoluteJoint && joint->m_userData) {
      std::vector<rbJoint*>& joints = static_cast<CWallPin*>(joint->m_userData)->joints;
      joints.erase(std::remove(joints.begin(), joints.end(), joint), joints.end());
      world->DestroyJoint(joint);
    }
    node = next;
  }
}

void CPhysicsTask::CPhysicsTaskImpl::RebuildPins() {
  RebuildPinJoints();
  if (userPins) userPins->AttachLoosePins();
}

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
