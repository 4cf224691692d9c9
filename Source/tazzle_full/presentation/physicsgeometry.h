// Geometry helpers of the physics task: finding bodies at a point, distances
// to shapes and bodies, outline tests, the explosion push, making a body
// static, the thin boxes along a stroke, and recognising the ball, rope pieces
// and removable bodies by their bridges' names.
//
// World metres, y down, angles in radians. Broad-phase queries are bounded (10
// shapes for the containment tests, 20 for the nearest body, 50 for the
// explosion); shapes beyond the bound are not looked at. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "Common/rbMath.h"
#include "vemo/utils/math/vector2.h"

class rbBody;
class rbShape;
class rbWorld;
struct rbShapeDef;

namespace tazzle {

struct CNearestBody {
  rbBody* body = nullptr;
  rbShape* shape = nullptr;
  float distance = 0.0f;
  bool inside = false;
  // The bodies whose shapes contain the point, in query order (a body may
  // appear more than once).
  std::vector<rbBody*> containing;
};

// Takes out, one at a time, the point (never the first or the last) lying
// nearest the segment between its neighbours, until the line has at most
// `maxSegments` segments; a line that short already is left as it is.
void SimplifyPolyline(std::vector<vemo::CVector2<float>>* points, size_t maxSegments);

// A box definition along every pair of consecutive points (the outline closed
// first when asked), at most 64: a longer outline is simplified to 64
// segments first (SimplifyPolyline), over its whole length; the caller
// deletes them.
std::vector<rbShapeDef*> CreatePolygonLineShape(std::vector<vemo::CVector2<float>>& outline,
                                                bool closed, float friction, float density);
void TranslatePoints(const vemo::CVector2<float>& offset,
                     const std::vector<vemo::CVector2<float>>& points,
                     std::vector<vemo::CVector2<float>>* output);

bool IsBodyRemovable(const rbBody* body);
rbBody* FindBallBody(const rbWorld* world);
rbBody* GetRopeHead(rbBody* body);

// Bounds are (smallest x, smallest y, largest x, largest y); upper bounds are
// open.
bool IsPointInsideBoxAndPolygon(const vemo::CVector2<float>& point,
                                const std::vector<vemo::CVector2<float>>& polygon,
                                const float bounds[4]);
bool IsShapeInsidePolygon(const rbShape* shape, const std::vector<vemo::CVector2<float>>& polygon,
                          const float bounds[4]);
bool IsBodyInsidePolygon(const rbBody* body, const std::vector<vemo::CVector2<float>>& polygon,
                         const float bounds[4]);
bool IsSomethingInsidePolygon(rbWorld* world, const std::vector<vemo::CVector2<float>>& polygon);

float GetDistanceToShape(const rbVec2& point, const rbShape* shape);
float GetDistanceToBody(const rbVec2& point, const rbBody* body);
rbVec2 GetClosestPointOnShape(const rbVec2& point, const rbShape* shape);
rbVec2 GetClosestPointOnBody(const rbVec2& point, const rbBody* body);

CNearestBody FindNearestBody(const rbVec2& point, rbWorld* world, float radius, bool allBodies);
std::vector<rbBody*> GetBodiesContainingPoint(const rbVec2& point, rbWorld* world, bool staticToo);
std::vector<rbBody*> GetBodiesAtPoint(const rbVec2& point, rbWorld* world, bool allBodies,
                                      float searchRadius);

rbBody* MakeBodyStatic(rbBody* body);
void ApplyExplosionForce(rbWorld* world, const rbVec2& point, float radius, float strength,
                         bool allBodies);

}  // namespace tazzle
