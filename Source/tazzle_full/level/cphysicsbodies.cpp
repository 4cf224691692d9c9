// Bodies from strokes: boxes and circles, triangulated closed outlines, line
// bodies of thin boxes along open strokes, and hollow bodies drawn around
// something that already lies in the world.
#include <cmath>
#include <exception>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Common/rbSettings.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tgrd.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/math/geometry.h"

namespace tazzle {

namespace {

// CreatePolygonShapes stops here because a body takes no more than this many shape definitions;
// further triangles would be lost anyway.
constexpr int kMaxShapeDefinitions = 64;
using Outline = std::vector<vemo::CVector2<float>>;

bool IsFinitePoint(const vemo::CVector2<float>& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// An empty outline passes, so callers that need points check the size themselves.
bool IsFiniteOutline(const Outline& outline) {
  for (const auto& p : outline) {
    if (!IsFinitePoint(p)) return false;
  }
  return true;
}

const COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

void SetMaterial(rbShapeDef* def, float friction, float density) {
  def->friction = friction;
  def->restitution = Gameplay()->physicsDefaultRestitution;
  def->density = density;
}

// Density 0 is how a static shape is described to the engine; such a body has no mass to move.
float DrawnDensity(bool isStatic) {
  return isStatic ? 0.0f : Gameplay()->physicsDefaultDensity;
}

// Makes the body from the definitions (the first 64) and deletes them.
rbBody* CreateDrawnBody(rbWorld* world, const vemo::CVector2<float>& centre, float angle,
                        std::vector<rbShapeDef*>& definitions) {
  rbBody* body = nullptr;
  if (world) {
    rbBodyDef def;
    def.position.Set(centre.x, centre.y);
    def.rotation = angle;
    for (rbShapeDef* shape : definitions) def.AddShape(shape);
    body = world->CreateBody(&def);
  }
  // The definitions are freed after CreateBody has read them, and also when there is no world, so
  // a caller that got this far must not delete them itself.
  for (rbShapeDef* shape : definitions) delete shape;
  definitions.clear();
  return body;
}

// Gives the new body its bridge: body, pose, name, user data.
void FinishBridge(rbBody* body, CTazzleGraphicsBridge* bridge, bool removeable, int shapeType) {
  // With no body the bridge is left untouched and stays with the Add... method that allocated it,
  // which deletes it.
  if (!body || !bridge) return;
  bridge->SetBody(body);
  bridge->Update(body->m_position, body->m_rotation, rbVec2(0.0f, 0.0f));
  if (removeable) bridge->name = "removeable";
  bridge->SetShapeType(shapeType);
  // From here the body's user data leads to the bridge, and the bridge lives as long as the body:
  // NotifyBoundaryViolated deletes it when the body leaves the world.
  SetBridge(body, bridge);
}

// Pins are tested where they are now, so the polygon must be in world coordinates. A missing pin
// list counts as no pin inside.
bool IsUserPinInside(const CUserPinList* pins, const Outline& polygon) {
  if (!pins) return false;
  for (const CUserPin* pin : pins->pins) {
    const rbVec2 p = pin->GetCurrentWorldPosition();
    if (vemo::IsPointInsidePolygon(vemo::CVector2<float>(p.x, p.y), polygon)) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// The facade's body makers.

rbBody* CPhysicsTask::AddBox(const vemo::CVector2<float>& centre, float angle,
                             const vemo::CVector2<float>& size, int shapeType,
                             vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable,
                             const std::vector<vemo::CVector2<float>>& outline) {
  // The refusals come before the script event and the watch record, so a rejected stroke leaves no
  // trace in either.
  if (rbGetPairOverflow()) return nullptr;
  // Written as a negated comparison so that a size that is not a number is refused as well. An
  // infinite size passes this test and is stopped by the next one.
  if (!(size.x > 0.03f && size.y > 0.03f)) {
    vemo::CLog* log = vemo::CLog::GetSingletonPtr();
    if (size.x == 0.0f && size.y == 0.0f) log->Debug() << "Object from hell" << std::endl;
    log->Debug() << "No AddObject called, because: " << size.x << ", " << size.y << std::endl;
    return nullptr;
  }
  if (!IsFinitePoint(centre) || !std::isfinite(angle) || !IsFinitePoint(size) ||
      !IsFiniteOutline(outline)) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "No AddObject called, because: a coordinate is not a number" << std::endl;
    return nullptr;
  }
  // Script and lifting watch hear of the stroke before the body is made, and so even when the
  // maker then returns null. Strokes in the editor are reported to neither.
  if (!m_impl->editorMode_) {
    m_impl->scriptedEvents.OnObjectDrawn(shapeType);
    m_impl->RecordDrawnObject(shapeType, centre);
  }
  rbBody* body =
      m_impl->AddBox(centre, angle, size, shapeType, sprite, isStatic, removeable, outline);
  // Attaching needs a finished body, so it comes last and is skipped when creation failed.
  if (body && m_attachToUserPins && m_impl->userPins) m_impl->userPins->AttachPinsToBody(body);
  return body;
}

rbBody* CPhysicsTask::AddPolygonObject(const vemo::CVector2<float>& centre, float angle,
                                       const std::vector<vemo::CVector2<float>>& outline,
                                       int shapeType, vemo::CSmartPtr<vemo::CSprite> sprite,
                                       bool isStatic, bool removeable) {
  if (rbGetPairOverflow()) return nullptr;
  // Fewer than three points enclose no area to triangulate.
  if (outline.size() < 3) return nullptr;
  if (!IsFinitePoint(centre) || !std::isfinite(angle) || !IsFiniteOutline(outline)) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "No AddObject called, because: a coordinate is not a number" << std::endl;
    return nullptr;
  }
  if (!m_impl->editorMode_) {
    m_impl->scriptedEvents.OnObjectDrawn(shapeType);
    m_impl->RecordDrawnObject(shapeType, centre);
  }
  rbBody* body =
      m_impl->AddPolygonObject(centre, angle, outline, shapeType, sprite, isStatic, removeable);
  if (body && m_attachToUserPins && m_impl->userPins) m_impl->userPins->AttachPinsToBody(body);
  return body;
}

rbBody* CPhysicsTask::AddLineObject(const vemo::CVector2<float>& centre, float angle,
                                    const std::vector<vemo::CVector2<float>>& outline,
                                    int shapeType, vemo::CSmartPtr<vemo::CSprite> sprite,
                                    bool isStatic, bool removeable) {
  if (rbGetPairOverflow()) return nullptr;
  // Two points are the least that give a segment to lay a thin box along.
  if (outline.size() < 2) return nullptr;
  if (!IsFinitePoint(centre) || !std::isfinite(angle) || !IsFiniteOutline(outline)) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "No AddObject called, because: a coordinate is not a number" << std::endl;
    return nullptr;
  }
  if (!m_impl->editorMode_) {
    m_impl->scriptedEvents.OnObjectDrawn(shapeType);
    m_impl->RecordDrawnObject(shapeType, centre);
  }
  rbBody* body =
      m_impl->AddLineObject(centre, angle, outline, shapeType, sprite, isStatic, removeable);
  if (body && m_attachToUserPins && m_impl->userPins) m_impl->userPins->AttachPinsToBody(body);
  return body;
}

// ---------------------------------------------------------------------------
// The implementation's makers.

rbBody* CPhysicsTask::CPhysicsTaskImpl::AddBox(const vemo::CVector2<float>& centre, float angle,
                                               const vemo::CVector2<float>& size, int shapeType,
                                               vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic,
                                               bool removeable,
                                               const std::vector<vemo::CVector2<float>>& outline) {
  // The bridge is allocated first because the body makers hook it to the body. If they return no
  // body nothing else refers to it, so it is deleted here; otherwise it is reached through the
  // body.
  auto* bridge = new CTazzleGraphicsBridge(sprite);
  bridge->SetShapeType(-1);
  // Play and editor each have their own switch for hollow bodies.
  const bool hollowTest = editorMode_ ? Gameplay()->physicsDoHollowObjectsInEditor
                                      : Gameplay()->physicsDoHollowObjectsIfSomethingIsInside;
  rbBody* body = nullptr;
  bool hollow = false;
  if (hollowTest) {
    Outline polygon;
    // The outline is relative to the centre, while pins and bodies are looked up in world
    // coordinates.
    TranslatePoints(centre, outline, &polygon);
    // A user pin inside the outline keeps the shape solid even if something else lies there too.
    // The pin test comes first, so the world is searched only when no pin decides the matter.
    if (!IsUserPinInside(userPins, polygon) && IsSomethingInsidePolygon(world, polygon)) {
      vemo::CLog::GetSingletonPtr()->Debug()
          << "There was something inside: doing a " << shapeType << std::endl;
      // Set before the result is known: if the hollow body fails, the method returns null rather
      // than placing a solid shape over what lies inside.
      hollow = true;
      body = CreateLineBody(centre, angle, outline, bridge, isStatic, removeable);
    }
  }
  if (!hollow) body = CreateBoxBody(centre, angle, size, shapeType, bridge, isStatic, removeable);
  if (!body) {
    delete bridge;
    return nullptr;
  }
  bridge->SetBody(body);
  // CreateLineBody gives every body it makes type 3; this puts the stroke's own type back, so a
  // hollow box or circle still counts as what was drawn.
  bridge->SetShapeType(shapeType);
  return body;
}

rbBody* CPhysicsTask::CPhysicsTaskImpl::AddPolygonObject(
    const vemo::CVector2<float>& centre, float angle,
    const std::vector<vemo::CVector2<float>>& outline, int shapeType,
    vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable) {
  auto* bridge = new CTazzleGraphicsBridge(sprite);
  bridge->SetShapeType(-1);
  const bool hollowTest = editorMode_ ? Gameplay()->physicsDoHollowObjectsInEditor
                                      : Gameplay()->physicsDoHollowObjectsIfSomethingIsInside;
  rbBody* body = nullptr;
  bool hollow = false;
  if (hollowTest) {
    Outline polygon;
    TranslatePoints(centre, outline, &polygon);
    // The same choice as in AddBox: hollow only if no user pin but something else lies inside.
    if (!IsUserPinInside(userPins, polygon) && IsSomethingInsidePolygon(world, polygon)) {
      vemo::CLog::GetSingletonPtr()->Debug()
          << "There was something inside the polygon" << std::endl;
      hollow = true;
      body = CreateLineBody(centre, angle, outline, bridge, isStatic, removeable);
    }
  }
  if (!hollow)
    body = CreatePolygonShapes(centre, angle, outline, shapeType, bridge, isStatic, removeable);
  if (!body) {
    delete bridge;
    return nullptr;
  }
  // The shape type is not set again here, so a polygon that became hollow keeps type 3 from
  // CreateLineBody, while a solid one has the caller's type.
  bridge->SetBody(body);
  return body;
}

rbBody* CPhysicsTask::CPhysicsTaskImpl::AddLineObject(
    const vemo::CVector2<float>& centre, float angle,
    const std::vector<vemo::CVector2<float>>& outline, int shapeType,
    vemo::CSmartPtr<vemo::CSprite> sprite, bool isStatic, bool removeable) {
  (void)shapeType;
  auto* bridge = new CTazzleGraphicsBridge(sprite);
  bridge->SetShapeType(-1);
  rbBody* body = CreateLineBody(centre, angle, outline, bridge, isStatic, removeable);
  if (!body) {
    delete bridge;
    return nullptr;
  }
  bridge->SetBody(body);
  // Line bodies carry type 3 whatever type the caller passed, since the argument is not used.
  bridge->SetShapeType(3);
  return body;
}

rbBody* CPhysicsTask::CPhysicsTaskImpl::CreateBoxBody(const vemo::CVector2<float>& centre,
                                                      float angle,
                                                      const vemo::CVector2<float>& size,
                                                      int shapeType, CTazzleGraphicsBridge* bridge,
                                                      bool isStatic, bool removeable) {
  std::vector<rbShapeDef*> definitions;
  if (shapeType == 0) {
    auto* box = new rbBoxDef();
    // The engine takes half sizes: a 4 by 2 box gets extents 2 and 1.
    box->extents.Set(size.x * 0.5f, size.y * 0.5f);
    definitions.push_back(box);
  } else if (shapeType == 1) {
    auto* circle = new rbCircleDef();
    // Only the width counts for a circle; size.y is ignored.
    circle->radius = size.x * 0.5f;
    definitions.push_back(circle);
  } else {
    // Reached before any definition is allocated. The null tells AddBox to delete the bridge.
    return nullptr;
  }
  SetMaterial(definitions.front(), defaultFriction, DrawnDensity(isStatic));
  rbBody* body = CreateDrawnBody(world, centre, angle, definitions);
  FinishBridge(body, bridge, removeable, shapeType);
  return body;
}

rbBody* CPhysicsTask::CPhysicsTaskImpl::CreatePolygonShapes(
    const vemo::CVector2<float>& centre, float angle,
    const std::vector<vemo::CVector2<float>>& outline, int shapeType, CTazzleGraphicsBridge* bridge,
    bool isStatic, bool removeable) {
  const float density = DrawnDensity(isStatic);
  const float friction = defaultFriction;
  std::vector<rbShapeDef*> definitions;

  // With this option the outline is built from line shapes and the triangulator is not run at all.
  if (Gameplay()->useOnlyLineMethod) {
    Outline points = outline;
    definitions = CreatePolygonLineShape(points, true, friction, density);
  } else {
    // The triangulator takes at most 64 points of an outline closed by its
    // first point: a longer outline is cut after its 63rd point and closed
    // from there back to the first.
    Outline closed(
        outline.begin(),
        outline.begin() + std::min<size_t>(outline.size(), CTriangulationPolygon::kMaxPoints - 1));
    // Four points become five, the last repeating the first. The triangles' indexes refer to this
    // closed list, so n includes the repeated point.
    if (!closed.empty()) closed.push_back(closed.front());
    const int n = static_cast<int>(closed.size());
    CTriangulationPolygon input;
    input.Clear();
    for (int i = 0; i < n; ++i) {
      input.points[i].x = closed[i].x;
      input.points[i].y = closed[i].y;
    }
    input.count = n;
    CTriangulationResult result;
    try {
      result = TriangulatePolygon(input);
    } catch (const std::exception& error) {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreatePolygonShapes() - the triangulator failed: " << error.what() << std::endl;
      // No definition has been allocated yet at this or the following early returns, so there is
      // nothing to free; the bridge is left to AddPolygonObject.
      return nullptr;
    } catch (...) {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreatePolygonShapes() - the triangulator failed" << std::endl;
      return nullptr;
    }
    if (result.count <= 0) {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreatePolygonShapes() - the outline could not be triangulated" << std::endl;
      return nullptr;
    }
    // The reported count may be larger than the array of triangles, so the loop is held to what
    // can be stored.
    const int stored = std::min(result.count, CTriangulationResult::kMaxTriangles);
    for (int t = 0; t < stored; ++t) {
      const CTriangulationTriangle& triangle = result.triangles[t];
      const int a = triangle[0], b = triangle[1], c = triangle[2];
      // The indexes are checked against the closed outline before they are used as subscripts; a
      // triangle that points outside is dropped and the others are kept.
      if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
      const vemo::CVector2<float>& p = closed[a];
      const vemo::CVector2<float>& q = closed[b];
      const vemo::CVector2<float>& r = closed[c];
      const float area =
          ((p.x * q.y - p.y * q.x) + (q.x * r.y - q.y * r.x) + (r.x * p.y - r.y * p.x)) * 0.5f;
      // A triangle without area would give the engine a centroid divided by
      // zero.
      if (area == 0.0f || !std::isfinite(area)) continue;
      auto* poly = new rbPolyDef();
      poly->vertexCount = 3;
      // The sign of the area tells the winding, and the engine is to get one winding throughout.
      // (0,0), (2,0), (0,2) gives +2 and is kept; the same points in reverse give -2, and swapping
      // the first and last corner turns them round.
      if (area > 0.0f) {
        poly->vertices[0].Set(p.x, p.y);
        poly->vertices[1].Set(q.x, q.y);
        poly->vertices[2].Set(r.x, r.y);
      } else {
        poly->vertices[0].Set(r.x, r.y);
        poly->vertices[1].Set(q.x, q.y);
        poly->vertices[2].Set(p.x, p.y);
      }
      SetMaterial(poly, friction, density);
      definitions.push_back(poly);
      // The body is still made from the triangles gathered so far; the rest of the outline gets no
      // collision shape.
      if (static_cast<int>(definitions.size()) == kMaxShapeDefinitions) {
        vemo::CLog::GetSingletonPtr()->Error()
            << "CreatePolygonShapes() - too many polygons for one body" << std::endl;
        break;
      }
    }
    // Triangles may have been found and all dropped as degenerate or out of range, which is
    // treated like a failed triangulation.
    if (definitions.empty()) {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreatePolygonShapes() - the outline could not be triangulated" << std::endl;
      return nullptr;
    }
  }

  rbBody* body = CreateDrawnBody(world, centre, angle, definitions);
  FinishBridge(body, bridge, removeable, shapeType);
  return body;
}

// Serves both open strokes and hollow outlines, which is why it fixes the bridge's type at 3 and
// leaves it to AddBox to set another.
rbBody* CPhysicsTask::CPhysicsTaskImpl::CreateLineBody(
    const vemo::CVector2<float>& centre, float angle,
    const std::vector<vemo::CVector2<float>>& outline, CTazzleGraphicsBridge* bridge, bool isStatic,
    bool removeable) {
  Outline points = outline;
  std::vector<rbShapeDef*> definitions =
      CreatePolygonLineShape(points, false, defaultFriction, DrawnDensity(isStatic));
  // Without this an outline that yields no shapes would create a body that has nothing to collide
  // with.
  if (definitions.empty()) return nullptr;
  rbBody* body = CreateDrawnBody(world, centre, angle, definitions);
  FinishBridge(body, bridge, removeable, 3);
  return body;
}

void CPhysicsTask::CPhysicsTaskImpl::RecordDrawnObject(int shapeType,
                                                       const vemo::CVector2<float>& centre) {
  CShapeLiftingWatch::CDrawnObject record;
  record.shapeType = shapeType;
  record.updateNumber = watch.updateCounter;
  // The distance is fixed at the moment of drawing and does not follow the ball afterwards. It is
  // measured to the stroke's centre, not to its nearest edge, from the position BallPass last
  // stored.
  record.distance = (ballPosition - rbVec2(centre.x, centre.y)).Length();
  // Appending keeps the records ordered by updateNumber, which the lifting watch relies on to stop
  // its backward search early.
  watch.drawnObjects.push_back(record);
}

}  // namespace tazzle
