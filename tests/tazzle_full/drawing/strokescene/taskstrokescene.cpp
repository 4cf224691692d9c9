// CTaskStrokeScene: a test-only task ("strokescene") that plays the stroke
// road of the game without the rest of it: a physics task with a static floor
// across the bottom of the screen, a mouse controller fed by the real mouse
// (the task is a global mouseable of the mouse state object; the window is
// 1024 x 768, so screen and scene pixels are the same), and fixed 17 ms steps
// of the world and the controller. It logs what the test waits for:
//   "Stroke scene ready"
//   "Stroke body: type T, shapes S (box B), colour r g b, centre x y"
//     when a stroke has made a body (T the bridge's shape type, S the number
//     of shapes, B how many of them are four-cornered polygons)
//   "Stroke body after 60 steps: centre x y" (and after 240 steps, at rest)
//   "Bodies: N" after every right click
//   "Drawing colour: r g b" after every wheel click
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/Shapes/rbShape.h"
#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "scenetask.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"

namespace tazzle_test {

namespace {

using Vec = vemo::CVector2<float>;

class CTaskStrokeScene : public CSceneTask, public tazzle::IMouseControllerListener {
 public:
  CTaskStrokeScene() : CSceneTask("strokescene") {}

  bool InitWithParameters(vemo::CParameterList*) override {
    StartPhysics();
    // The floor: 28 m wide and 1 m thick, its top at scene y 712.
    m_physics->AddBox(Vec(0.0f, 4.5f), 0.0f, Vec(28.0f, 1.0f), 0, vemo::CSmartPtr<vemo::CSprite>(),
                      true, false, {});
    m_floorCount = m_physics->GetBodies().size();
    m_knownCount = m_floorCount;
    StartController(this);
    *vemo::CLog::GetSingletonPtr() << "Stroke scene ready" << std::endl;
    return true;
  }

  void OnMouseButtonDown(int button) override {
    if (m_controller) m_controller->OnMouseButtonDown(button);
  }
  void OnMouseButtonUp(int button) override {
    if (!m_controller) return;
    m_controller->OnMouseButtonUp(button);
    if (button == 8 || button == 16) {
      const auto c = m_controller->GetDrawingColor();
      *vemo::CLog::GetSingletonPtr()
          << "Drawing colour: " << int(c.r) << " " << int(c.g) << " " << int(c.b) << std::endl;
    }
    CheckForNewBody();
  }

  void OnStrokeFinished(const tazzle::CMousePath& path,
                        const vemo::CColor<unsigned char>&) override {
    *vemo::CLog::GetSingletonPtr()
        << "Stroke finished: " << path.PathPoints.size() << " points" << std::endl;
  }
  void OnRightClick(const vemo::CVector2<int>&) override {
    *vemo::CLog::GetSingletonPtr()
        << "Bodies: " << m_physics->GetBodies().size() - m_floorCount << std::endl;
  }
  void OnLeftClick(const vemo::CVector2<int>&) override {}

 private:
  void CheckForNewBody() {
    const std::vector<rbBody*> bodies = m_physics->GetBodies();
    if (bodies.size() <= m_knownCount) {
      m_knownCount = bodies.size();
      return;
    }
    m_knownCount = bodies.size();
    // A new body goes to the head of the world's list.
    rbBody* body = bodies.front();
    m_watched = body;
    m_stepsSince = 0;
    int shapes = 0;
    int boxes = 0;
    for (rbShape* s = body->m_shapeList; s != nullptr; s = s->GetNext()) {
      ++shapes;
      if (s->GetType() == e_polyShape && static_cast<rbPolyShape*>(s)->m_vertexCount == 4) ++boxes;
    }
    auto* bridge = dynamic_cast<tazzle::CTazzleGraphicsBridge*>(
        static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData));
    int type = -1;
    vemo::CColor<unsigned char> colour(0, 0, 0, 0);
    if (bridge != nullptr) {
      type = bridge->shapeType;
      const tazzle::CTazzleDrawingDataCollection* drawings = bridge->drawingData.get();
      if (drawings != nullptr && !drawings->Children.empty()) colour = drawings->Children[0]->Color;
    }
    const Vec centre = Scene(body);
    *vemo::CLog::GetSingletonPtr()
        << "Stroke body: type " << type << ", shapes " << shapes << " (box " << boxes
        << "), colour " << int(colour.r) << " " << int(colour.g) << " " << int(colour.b)
        << ", centre " << int(centre.x) << " " << int(centre.y) << std::endl;
  }

  void Step() override {
    if (m_watched == nullptr) return;
    ++m_stepsSince;
    if (m_stepsSince != 60 && m_stepsSince != 240) return;
    bool alive = false;
    for (rbBody* body : m_physics->GetBodies()) alive = alive || body == m_watched;
    if (!alive) return;
    const Vec centre = Scene(m_watched);
    *vemo::CLog::GetSingletonPtr() << "Stroke body after " << m_stepsSince << " steps: centre "
                                   << int(centre.x) << " " << int(centre.y) << std::endl;
  }

  static Vec Scene(rbBody* body) {
    return tazzle::CCamera::GetSingletonPtr()->WorldToScreen(
        Vec(body->m_position.x, body->m_position.y));
  }

  size_t m_floorCount = 0;
  size_t m_knownCount = 0;
  rbBody* m_watched = nullptr;
  int m_stepsSince = 0;
};

const vemo::CTaskPlugFactory::RegisterMaker<CTaskStrokeScene> kStrokeScene("strokescene");

}  // namespace

}  // namespace tazzle_test
