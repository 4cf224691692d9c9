// The XML form of the rigid bodies of a physics world, with their shapes and
// their game graphics: "Bodies" holds one "Body" per body, each with its
// damping, "Position" (the centre of mass), "Rotation", "Shapes" (circles,
// boxes and polygons of at most 8 vertices) and "Gfx", the data of the body's
// graphics bridge. The level file keeps the world's bodies under "World";
// ropes and the editor's object export bind single bodies through
// SerializeBodyDef under names of their own.
//
// Every binding is two-way: the serializer's mode chooses reading or writing.
// Reading makes a new body in the world for each "Body", with a graphics
// bridge from the given factory that reads its own "Gfx".
//
// What a caller must know:
// - Bodies and shapes are written oldest first (the reverse of the engine's
//   lists, which put the newest first), so reading a written world rebuilds
//   its lists in the same order and a level saved, read and saved again is
//   written the same.
// - Levels are untrusted: every number must be finite and of a sane size or
//   it reads as absent; a circle whose radius is not a positive number is
//   dropped; a polygon that is not convex and counter-clockwise with at least
//   3 distinct corners is replaced by its convex hull, or dropped when that
//   has no area; a body whose every shape was dropped is not made. Each drop
//   leaves a warning line. No invalid shape reaches the engine.
// - A description owns its shape definitions, never its bridge: the bridge
//   belongs to the body it was given to (the caller deletes it when the body
//   is not made).
// Main thread only.
#pragma once

#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbGraphicsBridge.h"

class rbWorld;
class rbShape;
class rbPolyShape;

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CBodyDescription {
 public:
  CBodyDescription(rbBody* sourceBody, vemo::physics::IGraphicsBridgeFactory* factory, int id);
  ~CBodyDescription();
  CBodyDescription(const CBodyDescription&) = delete;
  CBodyDescription& operator=(const CBodyDescription&) = delete;

  // SerializeBodyDef on this description.
  void Serialize(vemo::CXmlSerializer* serializer);

  rbBodyDef* GetBodyDef() { return &bodyDef; }
  vemo::physics::IGraphicsBridge* GetGraphicsBridge() const { return graphicsBridge; }
  int GetId() const { return id; }
  void SetWriteGfx(bool write) { writeGfx = write; }

  // Whether a body should be made from what was read: false when the element
  // named shapes and every one of them was dropped.
  bool HasUsableShapes() const { return shapeElementsRead == 0 || !shapeDefinitions.empty(); }

  bool writeGfx = true;
  vemo::physics::IGraphicsBridge* graphicsBridge = nullptr;
  std::vector<rbShapeDef*> shapeDefinitions;
  rbBodyDef bodyDef;
  rbBody* sourceBody;
  vemo::physics::IGraphicsBridgeFactory* bridgeFactory;
  int id;
  int shapeElementsRead = 0;
};

// One "Shape": the definition made when reading, or the live shape written.
struct CShapeEntry {
  void Serialize(vemo::CXmlSerializer* serializer);

  rbShapeDef* definition = nullptr;
  rbShape* sourceShape = nullptr;
  // Set by reading when the element held a shape that was dropped.
  bool dropped = false;
};

// "Bodies" below the current node.
void SerializeBodies(vemo::CXmlSerializer* serializer, rbWorld* world,
                     vemo::physics::IGraphicsBridgeFactory* factory);
// The "Body" children of the current node ("Bodies").
void SerializeBodyList(vemo::CXmlSerializer* serializer, rbWorld* world,
                       vemo::physics::IGraphicsBridgeFactory* factory);
// One body element at the current node.
void SerializeBodyDef(vemo::CXmlSerializer* serializer, CBodyDescription* description);
// The "Shape" children of the current node ("Shapes").
void SerializeShapes(vemo::CXmlSerializer* serializer, CBodyDescription* description);
void SerializeShapeDef(vemo::CXmlSerializer* serializer, CShapeEntry* entry);
// The "Vertex" children of the current node ("Vertices").
void SerializeVertexList(vemo::CXmlSerializer* serializer, std::vector<rbVec2>* points,
                         const rbPolyShape* source);

// Makes the body a read description describes: in the world, with the
// description's bridge as its user data, told its body and placed once. Null
// (and the bridge deleted) when the description has no usable shapes.
rbBody* CreateBodyFromDescription(rbWorld* world, CBodyDescription* description);

// The polygon the engine may take for `points`: the points themselves when
// they are convex and counter-clockwise with at least 3 distinct corners and
// an area, else their convex hull in that winding; false when not even the
// hull has an area. At most 8 points come in.
bool MakeEnginePolygon(std::vector<rbVec2>* points);

}  // namespace tazzle
