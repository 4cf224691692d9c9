// Feeds arbitrary bytes as "Level" XML through LoadLevelFromNode into one
// physics task, steps the world a few times, and writes the level back and
// reads that again. A crash, leak, hang or sanitizer report is a finding; so
// is a body whose position is not finite after the steps, or a written level
// that does not read back with the same number of bodies.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "../fuzzsupport.h"
#include "Dynamics/rbBody.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/xml/xmlfile.h"

namespace {

int CountBodies(tazzle::CPhysicsTask* task) {
  int count = 0;
  for (rbBody* body : task->GetBodies())
    if (tazzle::CTazzleGraphicsBridge::OfBody(body) != nullptr) ++count;
  return count;
}

tazzle::CPhysicsTask* Task() {
  return fuzzsupport::MadeInHome<tazzle::CPhysicsTask>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzsupport::Home();
  tazzle::CPhysicsTask* task = Task();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  task->LoadLevelFromNode(root);
  vemo::CXmlNode::DeleteNode(root);

  for (int step = 0; step < 4; ++step) task->Update(0.016f);
  for (rbBody* body : task->GetBodies())
    fuzzsupport::Check(std::isfinite(body->m_position.x) && std::isfinite(body->m_position.y),
                       "a body left the finite numbers");

  const int bodies = CountBodies(task);
  vemo::CXmlNode* written = task->SaveLevelToNode();
  task->LoadLevelFromNode(written);
  vemo::CXmlNode::DeleteNode(written);
  fuzzsupport::Check(CountBodies(task) == bodies, "a written level read back differently");
  task->ClearLevel();
  return 0;
}
