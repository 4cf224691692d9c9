// CTaskPinScene: a test-only task ("pinscene") for the player's pins and
// ropes, fed by the real mouse like "strokescene": a physics task with a
// static floor across the bottom of the screen, a static beam above the
// middle (x 352..672, y 376..408) and a removeable box on the floor below it
// (x 480..544, y 648..712), a mouse controller with the shipped colours, and
// fixed 17 ms steps. It logs what the test waits for:
//   "Pin scene ready"
//   "User pins: N" after every release of a button, then one line per pin:
//   "User pin: x y on static|dynamic|nothing" (scene pixels)
//   "Rope: P pieces" whenever the number of rope pieces changes
//   "Rope ends after 120 steps: first D1, last D2, middle piece at x y" 120
//     steps after a rope was made: the distance (metres) from each end piece
//     to the nearest pin, and where its middle piece hangs (scene pixels)
//   "Bodies: N, rope pieces: R" after every right click (the floor and the
//     beam not counted)
#include <algorithm>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "scenetask.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cropes.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"

namespace tazzle_test {

namespace {

using Vec = vemo::CVector2<float>;

bool IsRopePiece(rbBody* body) {
  const tazzle::CTazzleGraphicsBridge* bridge = tazzle::CTazzleGraphicsBridge::OfBody(body);
  return bridge != nullptr && bridge->name.find("da_rope") != std::string::npos;
}

class CTaskPinScene : public CSceneTask {
 public:
  CTaskPinScene() : CSceneTask("pinscene") {}

  bool InitWithParameters(vemo::CParameterList*) override {
    StartPhysics();
    const vemo::CSmartPtr<vemo::CSprite> none;
    // The floor (its top at scene y 712) and the beam: static, kept.
    m_physics->AddBox(Vec(0.0f, 4.5f), 0.0f, Vec(28.0f, 1.0f), 0, none, true, false, {});
    m_physics->AddBox(Vec(0.0f, -6.0f), 0.0f, Vec(10.0f, 1.0f), 0, none, true, false, {});
    m_fixedCount = m_physics->GetBodies().size();
    // The box the second pin goes on: loose and removeable.
    m_physics->AddBox(Vec(0.0f, 3.0f), 0.0f, Vec(2.0f, 2.0f), 0, none, false, true, {});
    StartController(nullptr);
    *vemo::CLog::GetSingletonPtr() << "Pin scene ready" << std::endl;
    return true;
  }

  void OnMouseButtonDown(int button) override {
    if (!m_controller) return;
    m_controller->OnMouseButtonDown(button);
    if (button == 4) {
      const std::vector<rbBody*> bodies = m_physics->GetBodies();
      const size_t pieces = std::count_if(bodies.begin(), bodies.end(), IsRopePiece);
      *vemo::CLog::GetSingletonPtr()
          << "Bodies: " << bodies.size() - m_fixedCount << ", rope pieces: " << pieces << std::endl;
      CheckRope();
    }
  }
  void OnMouseButtonUp(int button) override {
    if (!m_controller) return;
    m_controller->OnMouseButtonUp(button);
    LogPins();
    CheckRope();
  }

 private:
  std::vector<Vec> PinPoints() const {
    std::vector<Vec> points;
    const tazzle::CUserPinList* list = m_physics->GetImpl()->userPins;
    if (list == nullptr) return points;
    for (tazzle::CUserPin* pin : list->pins) {
      const rbVec2 at = pin->GetCurrentWorldPosition();
      points.emplace_back(at.x, at.y);
    }
    return points;
  }

  void LogPins() {
    const tazzle::CUserPinList* list = m_physics->GetImpl()->userPins;
    const size_t count = list != nullptr ? list->pins.size() : 0;
    vemo::CLog& log = *vemo::CLog::GetSingletonPtr();
    log << "User pins: " << count << std::endl;
    for (size_t i = 0; i < count; ++i) {
      tazzle::CUserPin* pin = list->pins[i];
      const rbVec2 at = pin->GetCurrentWorldPosition();
      const Vec scene = tazzle::CCamera::GetSingletonPtr()->WorldToScreen(Vec(at.x, at.y));
      const char* on = pin->body == nullptr    ? "nothing"
                       : pin->body->IsStatic() ? "static"
                                               : "dynamic";
      log << "User pin: " << int(scene.x) << " " << int(scene.y) << " on " << on << std::endl;
    }
  }

  void CheckRope() {
    const std::vector<rbBody*> bodies = m_physics->GetBodies();
    const size_t pieces = std::count_if(bodies.begin(), bodies.end(), IsRopePiece);
    if (pieces == m_pieces) return;
    if (pieces > m_pieces) m_stepsSinceRope = 0;
    m_pieces = pieces;
    *vemo::CLog::GetSingletonPtr() << "Rope: " << pieces << " pieces" << std::endl;
  }

  // The distance from the body to the nearest user pin.
  float NearestPin(rbBody* body) const {
    float best = std::numeric_limits<float>::max();
    for (const Vec& p : PinPoints())
      best = std::min(best, tazzle::GetDistanceToBody(rbVec2(p.x, p.y), body));
    return best;
  }

  void Step() override {
    if (m_stepsSinceRope < 0) return;
    if (++m_stepsSinceRope != 120) return;
    m_stepsSinceRope = -1;
    rbBody* piece = nullptr;
    for (rbBody* body : m_physics->GetBodies())
      if (IsRopePiece(body)) piece = body;
    if (piece == nullptr) return;
    tazzle::CRopeRecord rope;
    tazzle::GetRopeOf(&rope, piece);
    if (rope.bodies.empty()) return;
    rbBody* middle = rope.bodies[rope.bodies.size() / 2];
    const Vec at = tazzle::CCamera::GetSingletonPtr()->WorldToScreen(
        Vec(middle->m_position.x, middle->m_position.y));
    *vemo::CLog::GetSingletonPtr()
        << "Rope ends after 120 steps: first " << NearestPin(rope.bodies.front()) << ", last "
        << NearestPin(rope.bodies.back()) << ", middle piece at " << int(at.x) << " " << int(at.y)
        << std::endl;
  }

  size_t m_fixedCount = 0;
  size_t m_pieces = 0;
  int m_stepsSinceRope = -1;
};

const vemo::CTaskPlugFactory::RegisterMaker<CTaskPinScene> kPinScene("pinscene");

}  // namespace

}  // namespace tazzle_test
