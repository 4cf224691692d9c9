// COpaqueCollisionListener: the stand-in for a collision behaviour this build
// does not know (a type name other than "scripted" and "cannon"). It keeps
// the "CollisionListener" element exactly as it was read and writes it back
// unchanged, so a level saved by this build keeps its listeners; it does
// nothing on contact. ICollisionListener::CreateNew makes it, after logging
// the unknown type. Main thread only.
#pragma once

#include <string>

#include "tazzle_full/presentation/icollisionlistener.h"

namespace vemo {
class CXmlNode;
}

namespace tazzle {

class COpaqueCollisionListener : public ICollisionListener {
 public:
  explicit COpaqueCollisionListener(const std::string& type);
  ~COpaqueCollisionListener() override;
  COpaqueCollisionListener(const COpaqueCollisionListener&) = delete;
  COpaqueCollisionListener& operator=(const COpaqueCollisionListener&) = delete;

  std::string GetType() override { return m_type; }
  void Reset() override {}
  void OnCollision(rbBody*, float, const rbVec2&) override {}
  // Reading keeps a copy of the element; writing gives its attributes and
  // children back (a listener never read writes just its "type").
  void Serialize(vemo::CXmlSerializer* serializer) override;

 private:
  std::string m_type;
  vemo::CXmlNode* m_element = nullptr;
};

}  // namespace tazzle
