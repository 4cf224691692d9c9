// rbBroadPhase: sweep-and-prune over the shapes' boxes, incremental from step
// to step.
//
// Every proxy has a lower and an upper bound per axis, quantized to 16 bits
// over the world box (lower bounds even, upper bounds odd), and the bounds of
// all proxies stay sorted in one array per axis. Creating, destroying and
// moving a proxy slides its bounds through the arrays and tells the pair
// manager of every overlap that may begin or end. CreateProxy and DestroyProxy
// commit the pair manager at once; after MoveProxy the caller must call Commit.
// Everything is fixed-size inside the object: 512 proxies, 1024 bounds per
// axis. Boxes must lie in range (InRange) before they are given here; parts
// beyond the world box are clamped to its edge.
#pragma once

#include <cstdint>

#include "Collision/rbPairManager.h"
#include "Common/rbMath.h"
#include "Common/rbSettings.h"

struct rbBound {
  bool IsLower() const { return (value & 1) == 0; }
  bool IsUpper() const { return (value & 1) == 1; }

  uint16_t value;
  uint16_t proxyId;
  uint16_t stabbingCount;  // intervals open just after this bound
};

struct rbProxy {
  uint16_t GetNext() const { return lowerBounds[0]; }
  void SetNext(uint16_t next) { lowerBounds[0] = next; }
  bool IsValid() const { return overlapCount != rb_invalid; }

  uint16_t lowerBounds[2];
  uint16_t upperBounds[2];
  uint16_t overlapCount;
  uint16_t timeStamp;
  void* userData;
};

class rbBroadPhase {
 public:
  rbBroadPhase(const rbAABB& worldAABB, rbPairCallback* callback);
  ~rbBroadPhase();

  rbBroadPhase(const rbBroadPhase&) = delete;
  rbBroadPhase& operator=(const rbBroadPhase&) = delete;

  // True when the box overlaps the world box; touching its edge is not enough.
  bool InRange(const rbAABB& aabb) const;

  // rb_nullProxy when no proxy is free (or the box is not valid).
  uint16_t CreateProxy(const rbAABB& aabb, void* userData);
  // Ids that are not in use are ignored.
  void DestroyProxy(int32_t proxyId);
  // Ids that are not in use and boxes that are not valid are ignored.
  void MoveProxy(int32_t proxyId, const rbAABB& aabb);
  void Commit();

  rbProxy* GetProxy(int32_t proxyId);

  // The user data of up to maxCount proxies whose boxes overlap the box.
  int32_t Query(const rbAABB& aabb, void** userData, int32_t maxCount);

  void Validate() {}

  rbPairManager m_pairManager;
  rbProxy m_proxyPool[rb_maxProxies];
  uint16_t m_freeProxy;
  rbBound m_bounds[2][2 * rb_maxProxies];
  uint16_t m_queryResults[rb_maxProxies];
  int32_t m_queryResultCount;
  rbAABB m_worldAABB;
  rbVec2 m_quantizationFactor;
  int32_t m_proxyCount;
  uint16_t m_timeStamp;

  // Quantized bounds of a box: lower values even, upper values odd.
  void ComputeBounds(uint16_t* lowerValues, uint16_t* upperValues, const rbAABB& aabb) const;

  bool TestOverlap(const rbProxy* p1, const rbProxy* p2) const;

 private:
  struct BoundValues {
    uint16_t lowerValues[2];
    uint16_t upperValues[2];
  };

  bool TestOverlap(const BoundValues& b, const rbProxy* p) const;
  void QueryAxis(int32_t* lowerIndex, int32_t* upperIndex, uint16_t lowerValue, uint16_t upperValue,
                 const rbBound* bounds, int32_t boundCount, int32_t axis);
  void IncrementOverlapCount(int32_t proxyId);
  void IncrementTimeStamp();
};
