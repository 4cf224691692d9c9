// Fuzzes the narrow phase, the GJK distance and the pair manager.
//
// The input starts with two shapes (a circle or a convex polygon each, with a
// pose) that are put into a world and collided both ways round: a manifold
// holds 0 to 2 points, none of them separated, with a unit normal, and the
// distance of the cores is never negative. The rest of the input is a stream
// of pair-manager operations (add, remove, commit) over 40 proxy ids, checked
// against a set that the callback keeps: a pair is reported added once, and
// removed only while it is known.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <utility>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbBroadPhase.h"
#include "Collision/rbCollision.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "physics_collide_fuzz: %s\n", what);
  std::abort();
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos >= m_size; }
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  // -8 to 8 in steps of 1/16.
  float Coordinate() { return static_cast<int8_t>(Byte()) / 16.0f; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

// A convex counter-clockwise polygon: points on a circle in the order of
// their angles (repeated angles dropped); a box when fewer than 3 remain.
struct ShapeDefs {
  rbCircleDef circle;
  rbPolyDef poly;
  rbBoxDef box;
};

rbShapeDef* ReadShape(Reader& in, ShapeDefs& defs) {
  uint8_t kind = in.Byte();
  float size = 0.05f + in.Byte() / 64.0f;
  if ((kind & 1) == 0) {
    defs.circle.radius = size;
    defs.circle.density = 1.0f;
    return &defs.circle;
  }
  int count = 3 + kind % 6;
  bool used[256] = {};
  for (int i = 0; i < count; ++i) used[in.Byte()] = true;
  int n = 0;
  for (int a = 0; a < 256 && n < rb_maxPolyVertices; ++a) {
    if (!used[a]) continue;
    float angle = 2.0f * rb_pi * a / 256.0f;
    defs.poly.vertices[n++].Set(size * std::cos(angle), size * std::sin(angle));
  }
  if (n < 3) {
    defs.box.extents.Set(size, 0.05f + in.Byte() / 64.0f);
    defs.box.density = 1.0f;
    return &defs.box;
  }
  defs.poly.vertexCount = n;
  defs.poly.density = 1.0f;
  return &defs.poly;
}

void CheckManifold(const rbManifold& m) {
  Check(m.pointCount >= 0 && m.pointCount <= rb_maxManifoldPoints, "point count out of range");
  if (m.pointCount == 0) return;
  Check(m.normal.IsValid(), "normal not finite");
  float length = m.normal.Length();
  Check(length > 0.99f && length < 1.01f, "normal not of unit length");
  for (int i = 0; i < m.pointCount; ++i) {
    Check(!(m.points[i].separation > 0.0f), "separated point in a manifold");
    Check(m.points[i].position.IsValid(), "point not finite");
  }
}

void Collide(rbManifold* m, const rbShape* a, const rbShape* b) {
  bool circleA = a->m_type == e_circleShape;
  bool circleB = b->m_type == e_circleShape;
  if (circleA && circleB) {
    rbCollideCircle(m, static_cast<const rbCircleShape*>(a), static_cast<const rbCircleShape*>(b));
  } else if (!circleA && circleB) {
    rbCollidePolyAndCircle(m, static_cast<const rbPolyShape*>(a),
                           static_cast<const rbCircleShape*>(b));
  } else if (circleA && !circleB) {
    rbCollidePolyAndCircle(m, static_cast<const rbPolyShape*>(b),
                           static_cast<const rbCircleShape*>(a));
  } else {
    rbCollidePoly(m, static_cast<const rbPolyShape*>(a), static_cast<const rbPolyShape*>(b));
  }
}

void FuzzShapes(Reader& in) {
  rbAABB worldBox;
  worldBox.minVertex.Set(-100.0f, -100.0f);
  worldBox.maxVertex.Set(100.0f, 100.0f);
  std::unique_ptr<rbWorld> world(new rbWorld(worldBox, rbVec2(0.0f, 0.0f), true));

  ShapeDefs defs[2];
  rbShape* shapes[2];
  for (int i = 0; i < 2; ++i) {
    rbShapeDef* def = ReadShape(in, defs[i]);
    rbBodyDef bd;
    bd.position.Set(in.Coordinate(), in.Coordinate());
    bd.rotation = 2.0f * rb_pi * in.Byte() / 256.0f;
    bd.AddShape(def);
    shapes[i] = world->CreateBody(&bd)->m_shapeList;
    Check(shapes[i] != nullptr, "body without its shape");
  }

  rbManifold m;
  for (int order = 0; order < 2; ++order) {
    Collide(&m, shapes[order], shapes[1 - order]);
    CheckManifold(m);
    rbVec2 x1, x2;
    float distance = rbDistance(&x1, &x2, shapes[order], shapes[1 - order]);
    Check(!(distance < 0.0f) && !std::isnan(distance), "negative distance");
  }
}

// Keeps the pairs as the callback reports them; proxy i carries &tags[i].
class PairSet : public rbPairCallback {
 public:
  void* PairAdded(void* a, void* b) override {
    Check(pairs.insert(Key(a, b)).second, "pair added twice");
    return this;
  }
  void PairRemoved(void* a, void* b, void* data) override {
    Check(data == this, "removed pair with foreign user data");
    Check(pairs.erase(Key(a, b)) == 1, "unknown pair removed");
  }
  std::pair<int, int> Key(void* a, void* b) const {
    int i = static_cast<int>(static_cast<int*>(a) - tags);
    int j = static_cast<int>(static_cast<int*>(b) - tags);
    Check(i < j, "pair ids out of order");
    return std::make_pair(i, j);
  }
  int tags[rb_maxProxies] = {};
  std::set<std::pair<int, int>> pairs;
};

void FuzzPairs(Reader& in) {
  const int kIds = 40;
  PairSet callback;
  rbAABB worldBox;
  worldBox.minVertex.Set(-1.0f, -1.0f);
  worldBox.maxVertex.Set(1.0f, 1.0f);
  std::unique_ptr<rbBroadPhase> broadPhase(new rbBroadPhase(worldBox, &callback));
  for (int i = 0; i < rb_maxProxies; ++i) broadPhase->m_proxyPool[i].userData = &callback.tags[i];
  rbPairManager& pm = broadPhase->m_pairManager;

  // What the table holds after each commit: the pairs last added and not
  // removed since.
  std::set<std::pair<int, int>> live;
  while (!in.Empty()) {
    uint8_t op = in.Byte();
    int a = in.Byte() % kIds, b = in.Byte() % kIds;
    if (a == b) continue;
    std::pair<int, int> key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    switch (op % 3) {
      case 0:
        pm.AddBufferedPair(a, b);
        live.insert(key);
        break;
      case 1:
        pm.RemoveBufferedPair(a, b);
        live.erase(key);
        break;
      default:
        pm.Commit();
        Check(pm.m_pairBufferCount == 0, "buffer not empty after a commit");
        Check(callback.pairs == live, "reported pairs differ from the live pairs");
        Check(pm.m_pairCount == static_cast<int32_t>(live.size()), "pair count differs");
        break;
    }
  }
  pm.Commit();
  Check(callback.pairs == live, "reported pairs differ from the live pairs");
  Check(!rbGetPairOverflow(), "overflow below the pair limit");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in(data, size);
  FuzzShapes(in);
  FuzzPairs(in);
  return 0;
}
