// A test build of the program with one more task type, "particles": it owns
// a particle system, plays a named effect at a point when it starts and
// again at an interval, and steps the system by 17 ms of its own clock, the
// way a level's scripted events do. Its start-up values are the effect name,
// x, y and the interval in ms (0: once), for example
//   starttask(particles, P, 50, "explosion", 400, 300, 500)
// Start it after the graphics task with a lower priority value, so that it
// ends, and lets its sprites go, before the graphics task shuts down. It logs
// "Particles playing: N live" once the first effect has been stepped 10 times.
#include <memory>
#include <string>

#include "support/testprogram.h"
#include "tazzle_full/effects/cparticlesystem.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/timer.h"

namespace {

constexpr unsigned kStepMs = 17;

class CTaskParticles : public vemo::CTask {
 public:
  bool InitWithParameters(vemo::CParameterList* parameters) override {
    if (parameters == nullptr || parameters->GetCount() < 3) return false;
    m_effect = parameters->GetString(0);
    m_point = vemo::CVector2<float>(static_cast<float>(parameters->GetNumber(1)),
                                    static_cast<float>(parameters->GetNumber(2)));
    if (parameters->GetCount() > 3) m_interval = static_cast<unsigned>(parameters->GetNumber(3));
    m_system = std::make_unique<tazzle::CParticleSystem>();
    m_system->PlayEffect(m_point, m_effect);
    m_timer.Reset();
    return true;
  }

  void Update() override {
    if (!m_system) return;
    const unsigned now = m_timer.GetMilliseconds();
    while (m_stepped + kStepMs <= now) {
      m_stepped += kStepMs;
      if (m_interval > 0 && m_stepped >= m_lastPlay + m_interval) {
        m_lastPlay = m_stepped;
        m_system->PlayEffect(m_point, m_effect);
      }
      m_system->Update(kStepMs);
      if (++m_steps == 10)
        *vemo::CLog::GetSingletonPtr()
            << "Particles playing: " << m_system->GetLiveCount() << " live" << std::endl;
    }
  }

  void Exit() override { m_system.reset(); }

 private:
  std::unique_ptr<tazzle::CParticleSystem> m_system;
  std::string m_effect;
  vemo::CVector2<float> m_point;
  unsigned m_interval = 0;
  unsigned m_lastPlay = 0;
  unsigned m_stepped = 0;
  int m_steps = 0;
  vemo::CTimer m_timer;
};

const vemo::CTaskPlugFactory::RegisterMaker<CTaskParticles> kParticles("particles");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
