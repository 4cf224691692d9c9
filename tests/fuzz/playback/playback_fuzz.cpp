// Mouse recordings through the playback parser and player: the input is the
// recording file (seed line, then event lines). It is played against a fake
// clock that runs in uneven steps until every record is replayed. A crash,
// leak, hang or sanitizer report is a finding; so is a replayed move off the
// internal 1024 x 768 screen, or a global time that goes back.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "vemo/input/playbackmouse.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CScreenCheck : public vemo::IMouseListener {
 public:
  void OnMouseMove(int x, int y) override {
    fuzzsupport::Check(x >= 0 && x < 1024 && y >= 0 && y < 768, "a replayed move off the screen");
  }
  void OnMouseMoveRelative(int, int) override {}
  void OnMouseButtonDown(int) override {}
  void OnMouseButtonUp(int) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  static const std::string path = fuzzsupport::Home() + "/recording.txt";
  static CScreenCheck* check = [] {
    auto* listener = new CScreenCheck;
    vemo::CEventBridge::GetSingletonPtr()->AddMouseListener(listener);
    return listener;
  }();
  (void)check;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // The engine owns the clock from here on.
  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(1000);
  {
    vemo::CPlaybackMouse player(path);
    unsigned int previous = vemo::GetGlobalTime();
    // Uneven steps that reach the end of the unsigned range in a few dozen
    // frames; records behind the start are caught up one time per frame.
    unsigned int step = 7;
    for (int frame = 0; frame < 400 && player.GetPendingCount() > 0; ++frame) {
      const unsigned int now = clock->GetTicks();
      clock->Set(now > UINT_MAX - step ? UINT_MAX : now + step);
      step = step < UINT_MAX / 3 ? step * 3 : step;
      player.DoTheMagic();
      const unsigned int global = vemo::GetGlobalTime();
      fuzzsupport::Check(global >= previous, "the global time went back");
      previous = global;
    }
  }
  vemo::SetGlobalTimerImpl(nullptr);
  return 0;
}
