// How the physics task reaches the graphics bridge of a body: the bridge is the
// body's user data, stored as a vemo::physics::IGraphicsBridge pointer (the
// same pointer the bridge factory hands out for bodies read from files).
// Internal to the physics task's sources.
#pragma once

#include <string>

#include "Dynamics/rbBody.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"

namespace tazzle {

inline CTazzleGraphicsBridge* GetBridge(const rbBody* body) {
  if (!body || !body->m_userData) return nullptr;
  return static_cast<CTazzleGraphicsBridge*>(
      static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData));
}

inline void SetBridge(rbBody* body, CTazzleGraphicsBridge* bridge) {
  body->m_userData = static_cast<vemo::physics::IGraphicsBridge*>(bridge);
}

inline bool IsNamed(const rbBody* body, const std::string& name) {
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  return bridge && bridge->name == name;
}

inline bool NameContains(const CTazzleGraphicsBridge* bridge, const char* text) {
  return bridge && bridge->name.find(text) != std::string::npos;
}

inline bool HasResetRecord(const CTazzleGraphicsBridge* bridge) {
  return bridge && bridge->resetRecord != nullptr;
}

// The bridge's reset record: position, angle, linear and angular velocity.
struct CResetPose {
  rbVec2 position;
  float angle = 0.0f;
  rbVec2 linearVelocity;
  float angularVelocity = 0.0f;
};

inline CResetPose GetResetPose(const CTazzleGraphicsBridge* bridge) {
  CResetPose pose;
  const CResetRecord* record = bridge->resetRecord.get();
  pose.position.Set(record->x, record->y);
  pose.angle = record->rotation;
  pose.linearVelocity.Set(record->linearVelocityX, record->linearVelocityY);
  pose.angularVelocity = record->angularVelocity;
  return pose;
}

// Makes the record when the bridge has none.
inline void SetResetPose(CTazzleGraphicsBridge* bridge, const CResetPose& pose) {
  if (!bridge->resetRecord) bridge->resetRecord.reset(new CResetRecord());
  CResetRecord* record = bridge->resetRecord.get();
  record->x = pose.position.x;
  record->y = pose.position.y;
  record->rotation = pose.angle;
  record->linearVelocityX = pose.linearVelocity.x;
  record->linearVelocityY = pose.linearVelocity.y;
  record->angularVelocity = pose.angularVelocity;
}

inline bool IsBallBody(const rbBody* body) {
  return IsNamed(body, "da_ball");
}

}  // namespace tazzle
