/*
 * Saves the bodies of a physics world to level XML and builds them again from it. Each Serialize
 * function works in both directions: the serializer's mode picks the branch, and the calls go down
 * from the body list to a body, its shapes and their corners. Writing reads straight from the live
 * world. Reading first fills a CBodyDescription with checked values, then
 * CreateBodyFromDescription turns it into a body whose user data is the graphics bridge. The
 * description owns the shape definitions, so it must outlive that call. Bad geometry costs a level
 * the shape, or the whole body when no usable shape is left, but does not stop the load.
 */
#include "tazzle_full/level/cbodyserializer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/Shapes/rbShape.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// Bounds of the material values a level may give; beyond them a value reads
// as absent. Friction and restitution far above these make the solver's
// velocities overflow within a few steps.
constexpr double kMaxFriction = 100.0;
constexpr double kMaxRestitution = 10.0;
constexpr double kMaxDensity = 1.0e6;
constexpr double kMaxDamping = 1000.0;
constexpr double kMaxAngle = 1.0e6;
// A polygon or circle smaller than this (square metres) has no area to the
// engine.
constexpr double kMinPolygonArea = 1.0e-6;

void Warn(const std::string& text) {
  vemo::CLog::GetSingletonPtr()->Warning() << text << std::endl;
}

// The options are asked on each call, so a changed default applies to shapes read after the
// change.
float DefaultDensity() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions->physicsDefaultDensity;
}

// Positive when the path o, a, b turns left, zero when the three are in line, negative for a right
// turn. With o (0,0), a (1,0) and b (1,1) it is 1*1 - 0*1 = 1. The work is done in double so that
// small turns are not lost to float rounding.
double Cross(const rbVec2& o, const rbVec2& a, const rbVec2& b) {
  return (static_cast<double>(a.x) - o.x) * (static_cast<double>(b.y) - o.y) -
         (static_cast<double>(a.y) - o.y) * (static_cast<double>(b.x) - o.x);
}

// Shoelace sum: positive for counter-clockwise corners, negative for clockwise ones, 0 for an
// empty list. The unit square (0,0), (1,0), (1,1), (0,1) sums to 0+1+1+0 = 2 and gives 1; listed
// the other way round it gives -1.
double SignedArea(const std::vector<rbVec2>& points) {
  double area = 0.0;
  for (size_t i = 0; i < points.size(); ++i) {
    const rbVec2& a = points[i];
    const rbVec2& b = points[(i + 1) % points.size()];
    area += static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  }
  return 0.5 * area;
}

// Strictly convex and counter-clockwise: every corner turns left.
bool IsEnginePolygon(const std::vector<rbVec2>& points) {
  const size_t n = points.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    const rbVec2& a = points[i];
    const rbVec2& b = points[(i + 1) % n];
    const rbVec2& c = points[(i + 2) % n];
    if (a.x == b.x && a.y == b.y) return false;
    // Zero is refused as well, so a corner in the middle of a straight edge fails: (0,0), (1,0),
    // (2,0) gives 1*0 - 0*2 = 0.
    if (Cross(a, b, c) <= 0.0) return false;
  }
  // Corners can all turn left and still enclose next to nothing: a right triangle with both legs
  // 0.001 long has an area of 0.0000005 and is refused.
  return SignedArea(points) > kMinPolygonArea;
}

// Andrew's monotone chain: the hull counter-clockwise, collinear points left
// out.
std::vector<rbVec2> ConvexHull(std::vector<rbVec2> points) {
  // Ordering by x and then y also puts equal points side by side, which the removal of duplicates
  // below depends on.
  std::sort(points.begin(), points.end(), [](const rbVec2& a, const rbVec2& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
  });
  points.erase(
      std::unique(points.begin(), points.end(),
                  [](const rbVec2& a, const rbVec2& b) { return a.x == b.x && a.y == b.y; }),
      points.end());
  // Fewer than three distinct points have no hull; they go back as they are, and the caller tells
  // by the size.
  if (points.size() < 3) return points;
  // Room for the worst case: the first pass adds at most n points and the second at most n - 1.
  std::vector<rbVec2> hull(2 * points.size());
  size_t k = 0;
  // Lower chain, from left to right: a point that makes the chain go straight or turn right is
  // taken off before the next one is added.
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
    hull[k++] = points[i];
  }
  // Upper chain, from right to left. The limit "lower" keeps this pass from removing the end of
  // the lower chain, where both chains meet.
  for (size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0) --k;
    hull[k++] = points[i - 1];
  }
  // The second pass ends on the starting point again, so the last entry is a repeat. A unit square
  // leaves k at 5 and a hull of 4 corners; points all on one line leave k at 3 and a hull of 2,
  // which MakeEnginePolygon turns down.
  hull.resize(k - 1);
  return hull;
}

// The element and attribute names have to match those in ReadShape. A shape that is neither circle
// nor polygon gets the common values only.
void WriteShape(vemo::CXmlSerializer* serializer, const rbShape* shape) {
  vemo::CXmlNode* node = serializer->currentNode;
  node->AddAttribute("shape_type", vemo::CAnyContainer(static_cast<int>(shape->m_type)));
  WritePointChild(serializer, "LocalPosition", shape->m_localPosition.x, shape->m_localPosition.y);
  // Written as a constant, and ReadShape discards what it finds here, so a polygon's turn within
  // its body has to be in its vertices.
  vemo::WriteValueChild(serializer, "LocalRotation", 0.0f);
  vemo::WriteValueChild(serializer, "Friction", shape->m_friction);
  vemo::WriteValueChild(serializer, "Restitution", shape->m_restitution);
  vemo::WriteValueChild(serializer, "Density", shape->m_density);
  vemo::WriteValueChild(serializer, "GroupIndex", static_cast<int>(shape->m_groupIndex));
  if (shape->m_type == e_circleShape) {
    vemo::WriteValueChild(serializer, "Radius", static_cast<const rbCircleShape*>(shape)->m_radius);
  } else if (shape->m_type == e_polyShape) {
    const auto* polygon = static_cast<const rbPolyShape*>(shape);
    WriteChild(serializer, "Vertices",
               [&](vemo::CXmlSerializer* child) { SerializeVertexList(child, nullptr, polygon); });
  }
}

// The definition for a "shape_type", with the marks of a fresh read.
rbShapeDef* NewShapeDefinition(int type) {
  rbShapeDef* definition = nullptr;
  switch (type) {
    case e_circleShape:
      definition = new rbCircleDef();
      break;
    case e_boxShape:
      definition = new rbBoxDef();
      break;
    case e_polyShape:
      definition = new rbPolyDef();
      break;
    default:
      return nullptr;
  }
  // A negative density means "not given"; ReadShape replaces it once the element has been read.
  definition->density = -1.0f;
  return definition;
}

// False means the shape is not to be used. The definition may already hang on the entry by then,
// and SerializeShapeDef deletes it.
bool ReadShape(vemo::CXmlSerializer* serializer, CShapeEntry* entry) {
  const vemo::CXmlNode* node = serializer->currentNode;
  int type = -1;
  if (!ReadIntAttribute(node, "shape_type", e_circleShape, e_polyShape, &type)) return false;
  rbShapeDef* definition = NewShapeDefinition(type);
  if (definition == nullptr) return false;
  // Stored before anything below can fail, so that every later "return false" leaves the
  // definition where the caller can free it.
  entry->definition = definition;

  ReadPointChild(serializer, "LocalPosition", kMaxLevelMagnitude, &definition->localPosition.x,
                 &definition->localPosition.y);
  float unusedRotation = 0.0f;
  ReadNumberChild(serializer, "LocalRotation", kMaxAngle, &unusedRotation);
  // Read into a copy, because the bound lets a negative value through: the definition then keeps
  // its own default. Restitution is handled the same way.
  float friction = definition->friction;
  if (ReadNumberChild(serializer, "Friction", kMaxFriction, &friction) && friction >= 0.0f)
    definition->friction = friction;
  float restitution = definition->restitution;
  if (ReadNumberChild(serializer, "Restitution", kMaxRestitution, &restitution) &&
      restitution >= 0.0f)
    definition->restitution = restitution;
  // This goes straight into the definition, since a negative result is replaced below. An explicit
  // density of 0 is kept.
  ReadNumberChild(serializer, "Density", kMaxDensity, &definition->density);
  int group = 0;
  // The limits are those of int16_t, so the cast below cannot change the number.
  if (ReadIntChild(serializer, "GroupIndex", std::numeric_limits<int16_t>::min(),
                   std::numeric_limits<int16_t>::max(), &group))
    definition->groupIndex = static_cast<int16_t>(group);
  if (definition->density < 0.0f) definition->density = DefaultDensity();

  if (type == e_circleShape) {
    auto* circle = static_cast<rbCircleDef*>(definition);
    // A circle with no Radius element keeps the radius of a fresh definition; only one that is
    // present but unreadable, zero or negative drops the shape.
    if (serializer->HasChild("Radius")) {
      float radius = 0.0f;
      if (!ReadNumberChild(serializer, "Radius", kMaxLevelMagnitude, &radius) || !(radius > 0.0f)) {
        Warn("Level body: a circle without a valid radius was dropped");
        entry->dropped = true;
        return false;
      }
      circle->radius = radius;
    }
  } else if (type == e_polyShape) {
    auto* polygon = static_cast<rbPolyDef*>(definition);
    std::vector<rbVec2> points;
    ReadChild(serializer, "Vertices",
              [&](vemo::CXmlSerializer* child) { SerializeVertexList(child, &points, nullptr); });
    // SerializeVertexList stops one past the limit, so a longer list loses its extra corner here.
    // The cut comes before the hull is made, and a hull never has more corners than its input, so
    // the copy below fits the definition's vertex array.
    if (points.size() > static_cast<size_t>(rb_maxPolyVertices)) points.resize(rb_maxPolyVertices);
    if (!MakeEnginePolygon(&points)) {
      Warn("Level body: a polygon without area was dropped");
      entry->dropped = true;
      return false;
    }
    polygon->vertexCount = static_cast<int32_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) polygon->vertices[i] = points[i];
  }
  return true;
}

}  // namespace

// Makes the list fit for the engine in place. A valid list is left untouched, a clockwise one
// comes back reversed in turn, and a concave one loses its inward corners and so covers more
// ground than drawn. On false the list is unchanged.
bool MakeEnginePolygon(std::vector<rbVec2>* points) {
  if (IsEnginePolygon(*points)) return true;
  std::vector<rbVec2> hull = ConvexHull(*points);
  // The hull is tested again because three or more corners can still enclose less than the
  // smallest area.
  if (hull.size() < 3 || !IsEnginePolygon(hull)) return false;
  if (!points->empty())
    Warn("Level body: a polygon that was not convex and counter-clockwise became its hull");
  *points = hull;
  return true;
}

CBodyDescription::CBodyDescription(rbBody* sourceBody,
                                   vemo::physics::IGraphicsBridgeFactory* factory, int id)
    : sourceBody(sourceBody), bridgeFactory(factory), id(id) {}

// bodyDef refers to these definitions, so the description has to live until the body is made. The
// graphics bridge is not freed here: CreateBodyFromDescription gives it to the body or deletes it.
CBodyDescription::~CBodyDescription() {
  for (rbShapeDef* definition : shapeDefinitions) delete definition;
}

void CBodyDescription::Serialize(vemo::CXmlSerializer* serializer) {
  SerializeBodyDef(serializer, this);
}

void CShapeEntry::Serialize(vemo::CXmlSerializer* serializer) {
  SerializeShapeDef(serializer, this);
}

void SerializeBodies(vemo::CXmlSerializer* serializer, rbWorld* world,
                     vemo::physics::IGraphicsBridgeFactory* factory) {
  if (serializer == nullptr || world == nullptr) return;
  if (serializer->IsWriting()) {
    WriteChild(serializer, "Bodies",
               [&](vemo::CXmlSerializer* child) { SerializeBodyList(child, world, factory); });
  } else if (serializer->IsReading()) {
    ReadChild(serializer, "Bodies",
              [&](vemo::CXmlSerializer* child) { SerializeBodyList(child, world, factory); });
  }
}

// Expects the serializer to stand on the "Bodies" element already; SerializeBodies takes care of
// that.
void SerializeBodyList(vemo::CXmlSerializer* serializer, rbWorld* world,
                       vemo::physics::IGraphicsBridgeFactory* factory) {
  if (serializer == nullptr || world == nullptr) return;
  if (serializer->IsWriting()) {
    std::vector<rbBody*> bodies;
    for (rbBody* body = world->GetBodyList(); body != nullptr; body = body->m_next) {
      if (body == world->GetGroundBody()) continue;
      // The cast is unchecked: any body besides the ground body must have a graphics bridge or
      // null as its user data.
      auto* bridge = static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
      if (bridge == nullptr || !bridge->IsSerialized()) continue;
      bodies.push_back(body);
    }
    // Backwards through the world's list. If the world puts each new body at the head of that
    // list, a save and a load keep the order.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
      CBodyDescription description(*it, nullptr, 0);
      WriteChild(serializer, "Body",
                 [&](vemo::CXmlSerializer* child) { SerializeBodyDef(child, &description); });
    }
  } else if (serializer->IsReading()) {
    vemo::CXmlNode* node = serializer->currentNode;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      vemo::CXmlNode* child = node->GetChild(i);
      // A stop request ends a long load here; the caller sees it too.
      if (vemo::IsTerminateRequested()) break;
      if (child->GetName() != "Body") continue;
      CBodyDescription description(nullptr, factory, 0);
      // All bodies share one element name, so each gets a serializer on its own node instead of a
      // lookup by name.
      vemo::CXmlSerializer bodySerializer(vemo::CXmlSerializer::kRead, child);
      SerializeBodyDef(&bodySerializer, &description);
      // The description ends with this pass and deletes its shape definitions, so the engine may
      // not hold on to them after the body is made.
      CreateBodyFromDescription(world, &description);
    }
  }
}

void SerializeBodyDef(vemo::CXmlSerializer* serializer, CBodyDescription* description) {
  if (serializer == nullptr || description == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    rbBody* body = description->sourceBody;
    if (body == nullptr) return;
    // An id of 0 stands for "none" and leaves the attribute out.
    if (description->id != 0) node->AddAttribute("id", vemo::CAnyContainer(description->id));
    // The file holds one minus the body's factor: 0.75 in the body is written as 0.25. Reading
    // puts the file's number into the body definition without turning it back, as the definition
    // takes the damping itself.
    node->AddAttribute("linearDamping", vemo::CAnyContainer(1.0f - body->m_linearDamping));
    node->AddAttribute("angularDamping", vemo::CAnyContainer(1.0f - body->m_angularDamping));
    WritePointChild(serializer, "Position", body->m_position.x, body->m_position.y);
    vemo::WriteValueChild(serializer, "Rotation", body->m_rotation);
    WriteChild(serializer, "Shapes",
               [&](vemo::CXmlSerializer* child) { SerializeShapes(child, description); });
    auto* bridge = static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
    if (bridge != nullptr && description->writeGfx)
      WriteChild(serializer, "Gfx", [&](vemo::CXmlSerializer* child) { bridge->Serialize(child); });
    return;
  }
  if (!serializer->IsReading()) return;

  ReadIntAttribute(node, "id", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   &description->id);
  rbBodyDef& def = description->bodyDef;
  // Cleared first, so a level that gives no damping gets none.
  def.linearDamping = 0.0f;
  def.angularDamping = 0.0f;
  ReadNumberAttribute(node, "linearDamping", kMaxDamping, &def.linearDamping);
  ReadNumberAttribute(node, "angularDamping", kMaxDamping, &def.angularDamping);
  ReadPointChild(serializer, "Position", kMaxLevelMagnitude, &def.position.x, &def.position.y);
  ReadNumberChild(serializer, "Rotation", kMaxAngle, &def.rotation);
  ReadChild(serializer, "Shapes",
            [&](vemo::CXmlSerializer* child) { SerializeShapes(child, description); });
  // When the definition takes no more shapes the rest are skipped; they stay in the list and are
  // deleted with the description.
  for (rbShapeDef* definition : description->shapeDefinitions)
    if (!def.AddShape(definition)) break;

  if (description->bridgeFactory == nullptr) return;
  // There is no body yet to pass on; CreateBodyFromDescription links the two later. The bridge is
  // made even when the level has no "Gfx" element.
  description->graphicsBridge = description->bridgeFactory->CreateGraphicsBridge(nullptr);
  vemo::physics::IGraphicsBridge* bridge = description->graphicsBridge;
  if (bridge == nullptr) return;
  ReadChild(serializer, "Gfx", [&](vemo::CXmlSerializer* child) { bridge->Serialize(child); });
}

void SerializeShapes(vemo::CXmlSerializer* serializer, CBodyDescription* description) {
  if (serializer == nullptr || description == nullptr) return;
  if (serializer->IsWriting()) {
    if (description->sourceBody == nullptr) return;
    std::vector<rbShape*> shapes;
    for (rbShape* shape = description->sourceBody->m_shapeList; shape != nullptr;
         shape = shape->m_next)
      shapes.push_back(shape);
    // Reversed for the same reason as the bodies: the shape list's order can survive a save and a
    // load.
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
      CShapeEntry entry;
      entry.sourceShape = *it;
      WriteChild(serializer, "Shape",
                 [&](vemo::CXmlSerializer* child) { SerializeShapeDef(child, &entry); });
    }
  } else if (serializer->IsReading()) {
    vemo::CXmlNode* node = serializer->currentNode;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      vemo::CXmlNode* child = node->GetChild(i);
      if (child->GetName() != "Shape") continue;
      // Counted before the shape is read, so a refused one raises this count but adds nothing to
      // shapeDefinitions.
      ++description->shapeElementsRead;
      CShapeEntry entry;
      vemo::CXmlSerializer shapeSerializer(vemo::CXmlSerializer::kRead, child);
      SerializeShapeDef(&shapeSerializer, &entry);
      // Ownership passes from the entry to the description here.
      if (entry.definition != nullptr) description->shapeDefinitions.push_back(entry.definition);
    }
  }
}

void SerializeShapeDef(vemo::CXmlSerializer* serializer, CShapeEntry* entry) {
  if (serializer == nullptr || entry == nullptr) return;
  if (serializer->IsWriting()) {
    if (entry->sourceShape != nullptr) WriteShape(serializer, entry->sourceShape);
  } else if (serializer->IsReading()) {
    // After a failed read the entry holds null, which is how SerializeShapes knows to leave the
    // shape out.
    if (!ReadShape(serializer, entry)) {
      delete entry->definition;
      entry->definition = nullptr;
    }
  }
}

// Writing uses only "source" and reading only "points", so callers pass null for the other.
// Corners are appended in file order.
void SerializeVertexList(vemo::CXmlSerializer* serializer, std::vector<rbVec2>* points,
                         const rbPolyShape* source) {
  if (serializer == nullptr) return;
  if (serializer->IsWriting()) {
    if (source == nullptr) return;
    for (int32_t i = 0; i < source->m_vertexCount; ++i)
      WritePointChild(serializer, "Vertex", source->m_vertices[i].x, source->m_vertices[i].y);
  } else if (serializer->IsReading() && points != nullptr) {
    const vemo::CXmlNode* node = serializer->currentNode;
    for (int i = 0; i < node->GetChildCount(); ++i) {
      const vemo::CXmlNode* child = node->GetChild(i);
      if (child->GetName() != "Vertex") continue;
      // A coordinate that is missing or refused reads as 0.
      rbVec2 point(0.0f, 0.0f);
      // A vertex that gives only x as 2 becomes (2, 0).
      ReadNumberAttribute(child, "x", kMaxLevelMagnitude, &point.x);
      ReadNumberAttribute(child, "y", kMaxLevelMagnitude, &point.y);
      points->push_back(point);
      // Only the first corners can be used; a huge list is not kept whole.
      if (points->size() > static_cast<size_t>(rb_maxPolyVertices)) break;
    }
  }
}

// Returns null when no body was made. Otherwise the bridge belongs to the body's user data, no
// longer to the description.
rbBody* CreateBodyFromDescription(rbWorld* world, CBodyDescription* description) {
  if (world == nullptr || description == nullptr) return nullptr;
  vemo::physics::IGraphicsBridge* bridge = description->graphicsBridge;
  if (!description->HasUsableShapes()) {
    Warn("Level body: a body whose every shape was dropped was not made");
    // No body will take the bridge over, so it is freed here and the description's pointer
    // cleared.
    delete bridge;
    description->graphicsBridge = nullptr;
    return nullptr;
  }
  // Set before the body is made, so that it carries the bridge from the start; SerializeBodyList
  // finds it there when saving.
  description->bodyDef.userData = bridge;
  rbBody* body = world->CreateBody(&description->bodyDef);
  if (bridge != nullptr) {
    // The factory may supply another kind of bridge; only the game's own one is told its body.
    if (auto* gameBridge = dynamic_cast<CTazzleGraphicsBridge*>(bridge)) gameBridge->SetBody(body);
    // Brings the picture to the new body's place at once, without waiting for a later update.
    bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
  }
  return body;
}

}  // namespace tazzle
