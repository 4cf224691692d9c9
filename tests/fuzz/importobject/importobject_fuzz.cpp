// Feeds arbitrary bytes as an object file, "data/editor/objects/fuzz.xml" of
// the player's per-user copy, to the level editor's import: the name found
// as the editor's "ImportObject" line finds it, the object made by the
// physics task's draggable factory, dropped at a point and let go. The first
// byte picks the point (16 places across the playfield), the rest is the
// file. The world then runs for half a second and the level is cleared. A
// crash, leak, hang or sanitizer report is a finding; so is a body, wall
// pin, force arrow or user pin whose position is not finite after the steps.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "Dynamics/rbBody.h"
#include "tazzle_full/editor/leveldialogs.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/io/userfolders.h"

namespace {

using fuzzsupport::Check;

const char kObjectFile[] = "data/editor/objects/fuzz.xml";
constexpr int kSteps = 30;

bool Finite(const rbVec2& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// The editor's "ImportObject" line: an exported object of the per-user
// folder, or a data file of the game.
std::string ImportPath(const std::string& name) {
  std::string path = vemo::GetCheckedReadPath(name);
  if (!path.empty() && !tazzle::IsLoadableLevelFile(path)) path.clear();
  if (path.empty()) path = tazzle::GetConfinedReadPath(name);
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  tazzle::CPhysicsTask* task = fuzzsupport::MadeInHome<tazzle::CPhysicsTask>();
  std::ofstream(vemo::GetWritePath(kObjectFile), std::ios::binary | std::ios::trunc)
      << std::string(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = ImportPath(kObjectFile);
  Check(!path.empty(), "the object's own name was refused");
  const rbVec2 point(-14.0f + 2.0f * static_cast<float>(data[0] % 16), -6.0f);
  task->ImportObject(path, point);

  for (int step = 0; step < kSteps; ++step) task->Update(0.016f);
  for (rbBody* body : task->GetBodies())
    Check(Finite(body->m_position) && std::isfinite(body->m_rotation),
          "a body left the finite numbers");
  tazzle::CPhysicsTask::CPhysicsTaskImpl* impl = task->GetImpl();
  for (const tazzle::CWallPin* pin : impl->wallPins)
    Check(Finite(pin->position), "a wall pin off the finite numbers");
  for (const tazzle::CForceObject* arrow : impl->forceObjects)
    Check(Finite(arrow->position), "a force arrow off the finite numbers");
  if (impl->userPins != nullptr)
    for (const tazzle::CUserPin* pin : impl->userPins->pins)
      Check(Finite(pin->GetCurrentWorldPosition()), "a user pin off the finite numbers");
  task->ClearLevel();
  return 0;
}
