// CSceneTask: what the test-only scene tasks ("strokescene", "pinscene")
// share: a physics task, a mouse controller with the shipped colours fed by
// the real mouse (the task is a global mouseable of the mouse state object),
// and fixed 17 ms steps of the world and the controller, at most four a frame,
// each followed by the scene's own Step.
#pragma once

#include <memory>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "vemo/input/mouse.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle_test {

class CSceneTask : public vemo::CTask, public vemo::CMouseableImpl {
 public:
  explicit CSceneTask(const char* name) : CTask(50, name) {}
  ~CSceneTask() override { StopScene(); }

  bool Init() override { return InitWithParameters(nullptr); }

  void Update() override {
    if (!m_physics) return;
    for (int i = 0; i < 4 && m_timer->GetMilliseconds() >= kStepMs; ++i) {
      *m_timer -= kStepMs;
      m_physics->Update(0.016f);
      m_controller->Update();
      Step();
    }
  }

  void Exit() override { StopScene(); }

  void OnMouseMove(int x, int y) override {
    if (m_controller)
      m_controller->MoveTo(vemo::CVector2<float>(static_cast<float>(x), static_cast<float>(y)));
  }

 protected:
  static constexpr unsigned int kStepMs = 17;

  // The timer and an empty physics task; the scene adds its bodies after.
  void StartPhysics() {
    m_timer = std::make_unique<vemo::CTimer>(vemo::CGlobalAppTimer::GetSingletonPtr());
    m_physics = std::make_unique<tazzle::CPhysicsTask>();
  }

  // The controller on the physics task, drawing in the first shipped colour,
  // and the task listening to the mouse.
  void StartController(tazzle::IMouseControllerListener* listener) {
    m_controller = std::make_unique<tazzle::CMouseController>();
    m_controller->SetPhysicsTask(m_physics.get());
    m_controller->listener = listener;
    tazzle::LoadColorCollection(&m_controller->colors, "data/gfx/game_colors.xml");
    if (!m_controller->colors.colors.empty())
      m_controller->SetDrawingColor(m_controller->colors.colors[m_controller->colors.current]);
    vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
  }

  // Runs after each step.
  virtual void Step() {}

  std::unique_ptr<vemo::CTimer> m_timer;
  std::unique_ptr<tazzle::CPhysicsTask> m_physics;
  std::unique_ptr<tazzle::CMouseController> m_controller;

 private:
  void StopScene() {
    if (vemo::CMouse::HasInstance()) vemo::CMouse::GetSingletonPtr()->RemoveGlobalMouseable(this);
    m_controller.reset();
    m_physics.reset();
    m_timer.reset();
  }
};

}  // namespace tazzle_test
