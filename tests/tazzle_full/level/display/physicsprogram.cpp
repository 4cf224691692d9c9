// The test build of the program with a "physicsscene" task: a small level
// built in code (a floor, a ramp, the ball and two stars) that the task steps
// in 17 ms steps of the global time, as the gameplay does, so the ball rolls
// down the ramp through the stars. It logs "Physics scene ready" once the
// level stands, "Physics scene: rolling" when it is told to start
// ("Scene::Roll()"), "Physics scene: star N collected" for each star and
// "Physics scene: level complete" once.
#include <memory>
#include <string>
#include <vector>

#include "support/testprogram.h"
#include "tazzle_full/level/collectable.h"
#include "tazzle_full/level/cphysicstask.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

using Points = std::vector<vemo::CVector2<float>>;

Points BoxOutline(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}};
}

class CStarLog : public tazzle::ICollectableListener {
 public:
  void OnCollected(int index, float screenX, float screenY) override {
    *vemo::CLog::GetSingletonPtr() << "Physics scene: star " << index << " collected at " << screenX
                                   << ", " << screenY << std::endl;
  }
};

class CPhysicsSceneTask : public vemo::CTask {
 public:
  CPhysicsSceneTask() : CTask(60, "physicsscene") {}

  bool Init() override {
    m_task = std::make_unique<tazzle::CPhysicsTask>();
    tazzle::SetCollectableListener(&m_stars);
    m_task->AddBox({0.0f, 4.0f}, 0.0f, {28.0f, 0.8f}, 0, {}, true, false, BoxOutline(28.0f, 0.8f));
    m_task->AddBox({-5.0f, -3.0f}, 0.45f, {12.0f, 0.6f}, 0, {}, true, false,
                   BoxOutline(12.0f, 0.6f));
    m_task->AddTheBall({-9.0f, -9.0f});
    m_task->AddCollectable({-2.0f, -2.2f});
    m_task->AddCollectable({5.0f, 2.6f});
    m_task->Update(0.0f);
    m_next = vemo::GetGlobalTime();
    *vemo::CLog::GetSingletonPtr() << "Physics scene ready" << std::endl;
    return true;
  }

  void Update() override {
    const unsigned int now = vemo::GetGlobalTime();
    if (!m_rolling) {
      // The level stands as it was built (sprites placed, world still) until
      // it is told to roll.
      m_task->Update(0.0f);
      m_next = now;
      return;
    }
    for (int steps = 0; steps < 4 && now >= m_next; ++steps, m_next += 17) {
      m_task->Update(0.016f);
    }
    if (!m_reported && m_task->IsLevelComplete()) {
      m_reported = true;
      *vemo::CLog::GetSingletonPtr() << "Physics scene: level complete" << std::endl;
    }
  }

  // "Roll()" (routed as "Scene::Roll()") starts the stepping.
  bool ExecuteCommand(const std::string& line) override {
    if (line.rfind("Roll", 0) != 0 || m_rolling) return true;
    m_rolling = true;
    *vemo::CLog::GetSingletonPtr() << "Physics scene: rolling" << std::endl;
    return true;
  }

  void Exit() override {
    tazzle::SetCollectableListener(nullptr);
    m_task.reset();
  }

 private:
  std::unique_ptr<tazzle::CPhysicsTask> m_task;
  CStarLog m_stars;
  unsigned int m_next = 0;
  bool m_reported = false;
  bool m_rolling = false;
};

const vemo::CTaskPlugFactory::RegisterMaker<CPhysicsSceneTask> kPhysicsScene("physicsscene");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
