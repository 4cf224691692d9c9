// Self-check of fake threads: one started, paused, resumed and made to kill
// itself while the scheduler runs (about 800 ms).
#include "vemo/tasks/fakethread.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

namespace {

unsigned int g_killTime = 0;
bool g_armed = false;
int g_updates = 0;
bool g_deleted = false;

class CFakeThreadTestThread : public CFakeThread {
 public:
  ~CFakeThreadTestThread() override { g_deleted = true; }
  void Update() override {
    ++g_updates;
    if (GetTime() > g_killTime && g_armed) Kill();
  }
};

}  // namespace

int CFakeThreadTest() {
  tester::CCheck check;
  g_killTime = 0;
  g_armed = false;
  g_updates = 0;
  g_deleted = false;
  auto* thread = new CFakeThreadTestThread;
  thread->Start();
  CFakeThread::UpdateAll(100);
  check.Expect(g_updates > 0);

  thread->Pause();
  const int beforePause = g_updates;
  CFakeThread::UpdateAll(100);
  // At most the one update that was already due when it was paused.
  check.Expect(g_updates <= beforePause + 1);

  thread->Resume();
  const int beforeResume = g_updates;
  CFakeThread::UpdateAll(100);
  check.Expect(g_updates > beforeResume);

  g_killTime = thread->GetTime() + 100;
  g_armed = true;
  CFakeThread::UpdateAll(500);
  // The thread killed itself and the scheduler deleted it.
  check.Expect(g_deleted);
  g_armed = false;
  return check.Result();
}

namespace {
const tester::CTester s_fakeThreadTest(&CFakeThreadTest, "CFakeThreadTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
