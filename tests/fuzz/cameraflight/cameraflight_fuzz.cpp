// Feeds arbitrary bytes as a camera flight to the game camera's animator and
// runs the flight on a fake clock. The first byte picks the file (taken
// modulo 2), the rest is the file, written as the player's per-user copy:
//   0 a "CameraAnimation" file, "data/gfx/fuzz_camera.xml", loaded as the
//     level scripts' "CameraLoadAnimation" line loads it (the name through
//     the confined-name check, then the animator's own);
//   1 a "CameraTarget" file, "data/gfx/mainmenu_camera_start.xml", read as
//     the main menu reads its flight's start and end, and flown to in 2 s.
// The flight then runs for up to 300 frames of uneven lengths (skipped,
// ordinary and stalled ones), the mouse is mapped through the camera at every
// frame, and the flight is stopped. A crash, leak, hang or sanitizer report
// is a finding; so is a camera zoom, angle or position that is not finite,
// and a camera not back at its default view after the stop.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/gfx/gfx.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/xml/xmlfile.h"

namespace fs = std::filesystem;
using fuzzsupport::Check;
using fuzzsupport::WriteAll;
using Vec = vemo::CVector2<float>;

namespace {

const char kAnimationFile[] = "data/gfx/fuzz_camera.xml";
const char kTargetFile[] = "data/gfx/mainmenu_camera_start.xml";
constexpr int kFrames = 300;
// Frame lengths in turn: skipped (16 ms and less), ordinary and stalled
// (more than the 350 ms an update takes at most).
const unsigned int kFrameLengths[] = {17, 5, 12, 33, 400, 17, 2000, 20};

bool Finite(const Vec& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void CheckCamera() {
  const tazzle::CCamera* camera = tazzle::CCamera::GetSingletonPtr();
  Check(std::isfinite(camera->GetZoom()), "a camera zoom that is not finite");
  Check(std::isfinite(camera->GetAngle()), "a camera angle that is not finite");
  Check(Finite(camera->GetPosition()), "a camera position that is not finite");
}

// The mouse at the corners and the middle of the screen, as the game maps it.
void MapMouse() {
  vemo::ICamera* view = Gfx::GetCamera();
  for (const vemo::CVector2<int>& point :
       {vemo::CVector2<int>(0, 0), vemo::CVector2<int>(1023, 767), vemo::CVector2<int>(512, 384)})
    (void)view->InverseTransform(point);
}

// The main menu's reading of a flight's end point.
tazzle::CCameraTarget ReadTarget(const std::string& name) {
  tazzle::CCameraTarget target;
  vemo::XmlLoadFromFile(&target, vemo::GetReadPath(name));
  return target;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  static const bool inHome = chdir(fuzzsupport::Home().c_str()) == 0;
  Check(inHome, "the temporary home is the working folder");
  const bool animationFile = data[0] % 2 == 0;
  const char* name = animationFile ? kAnimationFile : kTargetFile;
  WriteAll(vemo::GetWritePath(name),
           std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(1000);
  vemo::CGlobalAppTimer* appTimer = vemo::CGlobalAppTimer::GetSingletonPtr();
  if (appTimer->IsPaused()) appTimer->Resume();
  appTimer->SetTime(0);
  {
    tazzle::CCameraAnimator animator;
    if (animationFile) {
      const std::string confined = tazzle::ConfineDataFileName(name, std::string());
      Check(confined == name, "the flight's own name was refused");
      animator.LoadFromFile(confined);
    } else {
      animator.AnimateTo(ReadTarget(name), 2000);
    }
    for (int frame = 0; frame < kFrames && !animator.IsFinished(); ++frame) {
      clock->Advance(kFrameLengths[frame % (sizeof kFrameLengths / sizeof kFrameLengths[0])]);
      animator.Update();
      CheckCamera();
      MapMouse();
    }
    animator.Stop();
    const tazzle::CCamera* camera = tazzle::CCamera::GetSingletonPtr();
    Check(camera->GetZoom() == 1.0f && camera->GetAngle() == 0.0f &&
              camera->GetPosition().x == 512.0f && camera->GetPosition().y == 384.0f,
          "the camera is not back at its default view");
  }
  vemo::SetGlobalTimerImpl(nullptr);
  return 0;
}
