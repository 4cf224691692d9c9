/*
 * Answers geometric questions about the physics world, builds thin boxes along drawn lines and
 * changes the state of bodies. Point searches run in two stages: a broad-phase box query yields a
 * bounded set of candidate shapes, and exact tests on each shape then decide. Shape-level
 * functions do the measuring, and body-level ones combine their answers over the body's shape
 * list. Polygon vertices are stored in the shape's own frame, so points are turned by m_R and
 * shifted by m_position on the way in or out. Whether a body is the ball, a rope piece or
 * removable is read from its bridge.
 */
#include "tazzle_full/presentation/physicsgeometry.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/math/geometry.h"

namespace tazzle {

namespace {

// Stands for "no distance": it is the answer for a null or unknown shape, and any ordinary
// distance beats it in the searches for a minimum.
constexpr float kLargestFloat = std::numeric_limits<float>::max();
constexpr int kMaxShapeDefinitions = 64;

// Lets functions that take const shapes call TestPoint, as GetDistanceToBody does.
rbShape* Mutable(const rbShape* shape) {
  return const_cast<rbShape*>(shape);
}

rbAABB BoxAround(const rbVec2& point, float radius) {
  rbAABB box;
  box.minVertex.Set(point.x - radius, point.y - radius);
  box.maxVertex.Set(point.x + radius, point.y + radius);
  return box;
}

// The shapes whose broad-phase boxes overlap the box, at most maxCount; none
// for a box that is not valid (a point or radius that is not finite).
std::vector<rbShape*> QueryShapes(rbWorld* world, const rbAABB& box, int maxCount) {
  std::vector<rbShape*> shapes;
  if (!world || !box.IsValid()) return shapes;
  // Query writes through the raw array, so the room must exist before the call. The count is then
  // limited to 0..maxCount before the vector shrinks to it.
  shapes.resize(maxCount);
  const int count = world->Query(box, shapes.data(), maxCount);
  shapes.resize(std::max(0, std::min(count, maxCount)));
  return shapes;
}

// The nearest point to `local` on each edge of the polygon's local outline.
std::vector<rbVec2> EdgePoints(const rbPolyShape* poly, const rbVec2& local) {
  std::vector<rbVec2> points;
  const int n = poly->m_vertexCount;
  for (int i = 0; i < n; ++i) {
    const rbVec2& a = poly->m_vertices[i];
    // The remainder wraps the last vertex round to the first, which closes the outline.
    const rbVec2& b = poly->m_vertices[(i + 1) % n];
    rbVec2 edge = b - a;
    const float length = edge.Length();
    rbVec2 u = edge;
    // An edge of length 0 keeps its zero vector, so t becomes 0 and the last branch yields the
    // vertex itself without a division by zero.
    if (length > 0.0f) u = rbVec2(edge.x / length, edge.y / length);
    // A distance along the edge from a, not a share of it, hence the comparison with length. For
    // the edge (0, 0) to (4, 0) and the point (1, 3), t is 1 and the nearest point is (1, 0).
    const float t = rbDot(u, local - a);
    if (t < 0.0f) {
      points.push_back(a);
    } else if (t > length) {
      points.push_back(b);
    } else {
      points.push_back(a + rbVec2(u.x * t, u.y * t));
    }
  }
  return points;
}

float Distance(const rbVec2& a, const rbVec2& b) {
  return (a - b).Length();
}

}  // namespace

// Works with a heap of removal costs over a linked list of the surviving points. Taking a point
// out changes the cost of its two neighbours only, so just those are worked out again.
void SimplifyPolyline(std::vector<vemo::CVector2<float>>* points, size_t maxSegments) {
  // A line of n points has n - 1 segments, so maxSegments + 1 points may stay. Going on also means
  // there are at least three points, so an inner one exists.
  if (points == nullptr || maxSegments < 1 || points->size() <= maxSegments + 1) return;
  std::vector<vemo::CVector2<float>>& p = *points;
  const size_t n = p.size();
  // How far the point lies from the segment between its neighbours: what
  // taking it out would move the line by.
  auto cost = [&p](size_t before, size_t at, size_t after) {
    const double ax = p[before].x, ay = p[before].y;
    const double dx = p[after].x - ax, dy = p[after].y - ay;
    const double px = p[at].x - ax, py = p[at].y - ay;
    const double length = dx * dx + dy * dy;
    // Neighbours at the same place give length 0; t is then 0 and the cost is the squared distance
    // to that place.
    double t = length > 0.0 ? (px * dx + py * dy) / length : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    const double ex = px - t * dx, ey = py - t * dy;
    // The squared distance orders points just as the distance would, without a root. For
    // neighbours (0, 0) and (4, 0) and the point (2, 1), t is 0.5 and the cost 1.
    const double d = ex * ex + ey * ey;
    // A NaN in the heap would break its ordering, so a cost that is not finite becomes the largest
    // one and its point is taken out last.
    return std::isfinite(d) ? d : std::numeric_limits<double>::max();
  };
  // Indices of the surviving neighbours on each side. The version of a point goes up whenever its
  // cost is worked out anew, which marks its older heap entries as stale.
  std::vector<size_t> previous(n), next(n);
  std::vector<unsigned> version(n, 0);
  std::vector<bool> removed(n, false);
  for (size_t i = 0; i < n; ++i) {
    previous[i] = i == 0 ? 0 : i - 1;
    next[i] = i + 1;
  }
  // Cheapest first; on equal cost the earlier point, so the result does not
  // depend on the heap's order.
  using Entry = std::pair<std::pair<double, size_t>, unsigned>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
  for (size_t i = 1; i + 1 < n; ++i) queue.push({{cost(i - 1, i, i + 1), i}, 0});
  size_t left = n;
  while (left > maxSegments + 1 && !queue.empty()) {
    const Entry top = queue.top();
    queue.pop();
    const size_t i = top.first.second;
    // The heap cannot change an entry in place, so old ones stay in it until they surface. One
    // counts only if its point is still there and its version is the latest.
    if (removed[i] || top.second != version[i]) continue;
    removed[i] = true;
    --left;
    const size_t before = previous[i];
    const size_t after = next[i];
    next[before] = after;
    previous[after] = before;
    // The first and the last point stay; their neighbours' costs change.
    if (before != 0) queue.push({{cost(previous[before], before, after), before}, ++version[before]});
    if (after + 1 < n) queue.push({{cost(before, after, next[after]), after}, ++version[after]});
  }
  // Closes the gaps in place and keeps the order; kept never runs ahead of i, so no unread point
  // is overwritten.
  size_t kept = 0;
  for (size_t i = 0; i < n; ++i)
    if (!removed[i]) p[kept++] = p[i];
  p.resize(kept);
}

// Changes the caller's outline: closing appends a copy of the first point, and simplifying may
// take points out. An open outline with fewer than two points gives no boxes.
std::vector<rbShapeDef*> CreatePolygonLineShape(std::vector<vemo::CVector2<float>>& outline,
                                                bool closed, float friction, float density) {
  std::vector<rbShapeDef*> definitions;
  if (closed && !outline.empty()) outline.push_back(outline.front());
  // One body holds at most 64 boxes: a longer line is simplified first, so
  // the body stays solid along the whole of what was drawn.
  SimplifyPolyline(&outline, kMaxShapeDefinitions);
  const COptionsGameplay* options = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  for (size_t i = 0; i + 1 < outline.size(); ++i) {
    if (static_cast<int>(definitions.size()) == kMaxShapeDefinitions) {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreatePolygonLineShape() - too many polygons for one body" << std::endl;
      break;
    }
    const rbVec2 p(outline[i].x, outline[i].y);
    const rbVec2 d(outline[i + 1].x - p.x, outline[i + 1].y - p.y);
    const float length = d.Length();
    auto* box = new rbBoxDef();
    // The box is centred on the segment's middle and reaches half the length each way. From (0, 0)
    // to (3, 4) the length is 5, the centre (1.5, 2) and the half-length 2.5.
    box->localPosition = p + rbVec2(d.x * 0.5f, d.y * 0.5f);
    // Two equal points have no direction, so the angle is 0 and the division is avoided.
    box->localRotation = length > 0.0f ? std::atan2(d.y / length, d.x / length) : 0.0f;
    box->extents.Set(length * 0.5f, options->physicsLineBoxThickness);
    box->friction = friction;
    box->density = density;
    box->restitution = options->physicsDefaultRestitution;
    definitions.push_back(box);
  }
  return definitions;
}

// The output is emptied before the points are read, so it must not be the same vector as points. A
// null output does nothing.
void TranslatePoints(const vemo::CVector2<float>& offset,
                     const std::vector<vemo::CVector2<float>>& points,
                     std::vector<vemo::CVector2<float>>* output) {
  if (!output) return;
  output->clear();
  output->reserve(points.size());
  for (const auto& p : points)
    output->push_back(vemo::CVector2<float>(p.x + offset.x, p.y + offset.y));
}

// All three conditions must hold: a bridge, a body that is not static, and a name containing the
// text exactly as it is spelled here.
bool IsBodyRemovable(const rbBody* body) {
  if (!body) return false;
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  return bridge && !body->IsStatic() && NameContains(bridge, "removeable");
}

rbBody* FindBallBody(const rbWorld* world) {
  if (!world) return nullptr;
  for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
    if (IsBallBody(body)) return body;
  }
  return nullptr;
}

// Follows the links back until a body is not named as rope or has no previous one. The name is
// checked after each move, so the result may be a body that is not rope but that the first piece
// links to.
rbBody* GetRopeHead(rbBody* body) {
  // Walked iteratively and bounded, so a damaged ring of links cannot loop.
  for (int guard = 0; body && guard < 100000; ++guard) {
    const CTazzleGraphicsBridge* bridge = GetBridge(body);
    if (!NameContains(bridge, "da_rope") || !bridge->previousRopeBody) return body;
    body = bridge->previousRopeBody;
  }
  return body;
}

bool IsPointInsideBoxAndPolygon(const vemo::CVector2<float>& point,
                                const std::vector<vemo::CVector2<float>>& polygon,
                                const float bounds[4]) {
  // A cheap rejection before the polygon test. Written as a negated "inside", it also turns away a
  // NaN coordinate, since every comparison with NaN is false.
  if (!(bounds[0] <= point.x && point.x < bounds[2] && bounds[1] <= point.y && point.y < bounds[3]))
    return false;
  return vemo::IsPointInsidePolygon(point, polygon);
}

// Decides from sample points: ten on a circle's rim, or the vertices of a polygon. One sample
// outside is enough for false.
bool IsShapeInsidePolygon(const rbShape* shape, const std::vector<vemo::CVector2<float>>& polygon,
                          const float bounds[4]) {
  if (!shape) return false;
  if (shape->GetType() == e_circleShape) {
    const auto* circle = static_cast<const rbCircleShape*>(shape);
    float r = circle->m_radius;
    // The ball is tested with 65% of its radius, so it still counts as inside when its rim crosses
    // the outline a little.
    if (IsBallBody(shape->GetBody())) r *= 0.65f;
    float phi = 0.0f;
    for (int i = 0; i < 10; ++i) {
      const vemo::CVector2<float> p(circle->m_position.x + r * std::cos(phi),
                                    circle->m_position.y + r * std::sin(phi));
      if (!IsPointInsideBoxAndPolygon(p, polygon, bounds)) return false;
      // A tenth of a full turn in radians, so ten samples go once round the circle.
      phi += 0.62831855f;
    }
    return true;
  }
  if (shape->GetType() == e_polyShape) {
    const auto* poly = static_cast<const rbPolyShape*>(shape);
    for (int i = 0; i < poly->m_vertexCount; ++i) {
      const rbVec2 w = poly->m_position + rbMul(poly->m_R, poly->m_vertices[i]);
      if (!IsPointInsideBoxAndPolygon(vemo::CVector2<float>(w.x, w.y), polygon, bounds))
        return false;
    }
    return true;
  }
  // A shape of any other type does not stop its body from counting as inside.
  return true;
}

bool IsBodyInsidePolygon(const rbBody* body, const std::vector<vemo::CVector2<float>>& polygon,
                         const float bounds[4]) {
  // Without this check a body with no shapes would pass the loop untested and count as inside.
  if (!body || !body->m_shapeList) return false;
  for (const rbShape* shape = body->m_shapeList; shape; shape = shape->GetNext()) {
    if (!IsShapeInsidePolygon(shape, polygon, bounds)) return false;
  }
  return true;
}

bool IsSomethingInsidePolygon(rbWorld* world, const std::vector<vemo::CVector2<float>>& polygon) {
  // Starts inside out, so the first point replaces all four bounds, provided coordinates stay
  // within a million either way.
  float bounds[4] = {1000000.0f, 1000000.0f, -1000000.0f, -1000000.0f};
  for (const auto& p : polygon) {
    bounds[0] = std::min(bounds[0], p.x);
    bounds[1] = std::min(bounds[1], p.y);
    bounds[2] = std::max(bounds[2], p.x);
    bounds[3] = std::max(bounds[3], p.y);
  }
  rbAABB box;
  box.minVertex.Set(bounds[0], bounds[1]);
  box.maxVertex.Set(bounds[2], bounds[3]);
  std::vector<rbBody*> seen;
  for (rbShape* shape : QueryShapes(world, box, 10)) {
    rbBody* body = shape->GetBody();
    // The query reports shapes, so a body with several can come up repeatedly. One test covers all
    // its shapes, and a second would give the same answer.
    if (std::find(seen.begin(), seen.end(), body) != seen.end()) continue;
    seen.push_back(body);
    if (IsBodyInsidePolygon(body, polygon, bounds)) return true;
  }
  return false;
}

// For a circle the result is 0 anywhere inside. For a polygon it is the distance to the nearest
// edge, which is above 0 for a point inside too, so callers that care about containment use
// TestPoint first.
float GetDistanceToShape(const rbVec2& point, const rbShape* shape) {
  if (!shape) return kLargestFloat;
  if (shape->GetType() == e_circleShape) {
    const auto* circle = static_cast<const rbCircleShape*>(shape);
    return std::max(Distance(point, circle->m_position) - circle->m_radius, 0.0f);
  }
  if (shape->GetType() == e_polyShape) {
    const auto* poly = static_cast<const rbPolyShape*>(shape);
    // Moving the one point into the polygon's frame saves turning every vertex, and a rotation and
    // shift leave distances unchanged.
    const rbVec2 local = rbMulT(poly->m_R, point - poly->m_position);
    float best = kLargestFloat;
    for (const rbVec2& p : EdgePoints(poly, local)) best = std::min(best, Distance(local, p));
    return best;
  }
  return kLargestFloat;
}

float GetDistanceToBody(const rbVec2& point, const rbBody* body) {
  float result = kLargestFloat;
  if (!body) return result;
  for (const rbShape* shape = body->m_shapeList; shape; shape = shape->GetNext()) {
    // Has to come before the distance, which for a point inside a polygon would measure to an edge
    // instead of giving 0.
    if (Mutable(shape)->TestPoint(point)) return 0.0f;
    result = std::min(result, GetDistanceToShape(point, shape));
    if (result == 0.0f) break;
  }
  return result;
}

// The result lies on the outline even when the point is inside the shape. A null or unknown shape
// gives a default vector.
rbVec2 GetClosestPointOnShape(const rbVec2& point, const rbShape* shape) {
  if (!shape) return rbVec2();
  if (shape->GetType() == e_circleShape) {
    const auto* circle = static_cast<const rbCircleShape*>(shape);
    const rbVec2 d = point - circle->m_position;
    const float length = d.Length();
    const float r = circle->m_radius;
    // Almost at the centre there is no usable direction, and dividing by the length could blow up;
    // the result then lies practically on the centre.
    if (length < 1.1920929e-7f) return circle->m_position + rbVec2(d.x * r, d.y * r);
    return circle->m_position + rbVec2(d.x * (r / length), d.y * (r / length));
  }
  if (shape->GetType() == e_polyShape) {
    const auto* poly = static_cast<const rbPolyShape*>(shape);
    // With no vertices there are no edge points to choose from, so the shape's position stands in.
    if (poly->m_vertexCount <= 0) return poly->m_position;
    const rbVec2 local = rbMulT(poly->m_R, point - poly->m_position);
    rbVec2 best;
    float bestDistance = kLargestFloat;
    for (const rbVec2& p : EdgePoints(poly, local)) {
      const float d = Distance(local, p);
      if (d < bestDistance) {
        bestDistance = d;
        best = p;
      }
    }
    return poly->m_position + rbMul(poly->m_R, best);
  }
  return rbVec2();
}

rbVec2 GetClosestPointOnBody(const rbVec2& point, const rbBody* body) {
  rbVec2 best;
  float bestSquared = kLargestFloat;
  if (!body) return best;
  for (const rbShape* shape = body->m_shapeList; shape; shape = shape->GetNext()) {
    const rbVec2 p = GetClosestPointOnShape(point, shape);
    const rbVec2 d = p - point;
    // Only the order matters here, so the squared distance is enough.
    const float squared = d.x * d.x + d.y * d.y;
    if (squared < bestSquared) {
      bestSquared = squared;
      best = p;
    }
  }
  return best;
}

CNearestBody FindNearestBody(const rbVec2& point, rbWorld* world, float radius, bool allBodies) {
  CNearestBody result;
  // The query matches boxes, so it can return shapes farther away than radius; one is accepted
  // while it is nearer than radius + 1. When nothing is found this value stays, so callers should
  // look at body, not at distance.
  result.distance = radius + 1.0f;
  for (rbShape* shape : QueryShapes(world, BoxAround(point, radius), 20)) {
    rbBody* body = shape->GetBody();
    if (!allBodies && !IsBodyRemovable(body)) continue;
    // Once a shape contains the point the distance is 0 and no outside shape can replace it. If
    // several contain it, the last one becomes body and shape, and containing lists them all.
    if (shape->TestPoint(point)) {
      result.distance = 0.0f;
      result.inside = true;
      result.body = body;
      result.shape = shape;
      result.containing.push_back(body);
    } else {
      const float d = GetDistanceToShape(point, shape);
      if (d < result.distance) {
        result.body = body;
        result.shape = shape;
        result.distance = d;
        result.inside = false;
      }
    }
  }
  return result;
}

std::vector<rbBody*> GetBodiesContainingPoint(const rbVec2& point, rbWorld* world, bool staticToo) {
  std::vector<rbBody*> bodies;
  // The query needs a box, so the point gets a tiny one; TestPoint below makes the exact decision.
  for (rbShape* shape : QueryShapes(world, BoxAround(point, 0.001f), 10)) {
    rbBody* body = shape->GetBody();
    if (!shape->TestPoint(point)) continue;
    if (!staticToo && body->IsStatic()) continue;
    if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
  }
  return bodies;
}

// With allBodies false the two steps filter differently: a direct hit accepts any body that is not
// static, while the nearest-body search accepts removable ones only. The second step runs only
// when the first finds nothing, and adds at most one body.
std::vector<rbBody*> GetBodiesAtPoint(const rbVec2& point, rbWorld* world, bool allBodies,
                                      float searchRadius) {
  std::vector<rbBody*> bodies = GetBodiesContainingPoint(point, world, allBodies);
  if (!bodies.empty()) return bodies;
  const CNearestBody nearest = FindNearestBody(point, world, searchRadius, allBodies);
  if (nearest.body) bodies.push_back(nearest.body);
  return bodies;
}

// Clears velocity, pending force and torque as well as setting the flag, so no earlier motion or
// load is left on the body. The old mass and inertia are not kept, so undoing this needs them from
// elsewhere.
rbBody* MakeBodyStatic(rbBody* body) {
  if (!body) return nullptr;
  body->m_linearVelocity.SetZero();
  body->m_angularVelocity = 0.0f;
  body->m_force.SetZero();
  body->m_torque = 0.0f;
  body->m_mass = 0.0f;
  body->m_invMass = 0.0f;
  body->m_I = 0.0f;
  body->m_invI = 0.0f;
  body->m_flags |= rbBody::e_staticFlag;
  return body;
}

// Pushes once per shape, not per body: a body with two shapes in reach gets two forces, each away
// from the point towards that shape's position. The strength does not fade with distance.
void ApplyExplosionForce(rbWorld* world, const rbVec2& point, float radius, float strength,
                         bool allBodies) {
  for (rbShape* shape : QueryShapes(world, BoxAround(point, radius), 50)) {
    rbBody* body = shape->GetBody();
    if (!allBodies && !IsBodyRemovable(body)) continue;
    // The containment test is needed as well, because deep inside a large polygon the nearest edge
    // may be farther away than radius.
    if (!shape->TestPoint(point) && !(GetDistanceToShape(point, shape) < radius)) continue;
    body->WakeUp();
    const rbVec2 d = shape->m_position - point;
    const float length = d.Length();
    rbVec2 direction;
    // A shape centred exactly on the point has no direction, so its force stays zero, though its
    // body is still woken.
    if (length != 0.0f) direction.Set(d.x / length, d.y / length);
    const rbVec2 force(direction.x * strength, direction.y * strength);
    body->m_force += force;
    const rbVec2 arm = point - body->m_position;
    // The force acts at the explosion point, so the torque is the cross product of the arm to that
    // point and the force. An arm of (2, 0) and a force of (0, 3) add 6.
    body->m_torque += arm.x * force.y - arm.y * force.x;
  }
}

}  // namespace tazzle
