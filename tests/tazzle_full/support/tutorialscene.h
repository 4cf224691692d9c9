// The surroundings of a tutorial test: a temporary working folder with page
// pictures under "data/tutorials/" (sprite descriptions of stub images that a
// recording graphics factory makes), the clock in the test's hand, and a
// frame step that moves the clock, runs the tutorial, the fades and the
// delayed releases. Process-wide state is put back at the end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/support/animationstep.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spriteattachment.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace tazzle_test {

// Notes when the sprite it is attached to dies.
class CDeathWatch : public vemo::ISpriteAttachment {
 public:
  void OnSpriteDestroyed(vemo::CSprite*) override { died = true; }
  bool died = false;
};

class CTutorialScene {
 public:
  // The frame length of Frame(): one page step per frame.
  static constexpr unsigned int kFrame = 15;

  CTutorialScene() : clock(vemo::testing::InstallFakeClock(50000)) {
    vemo::CGlobalAppTimer::GetSingletonPtr();
    std::filesystem::create_directories("data/tutorials");
  }
  ~CTutorialScene() {
    // Fades and releases still pending end with the scene.
    for (int i = 0; i < 4; ++i) Advance(1000);
    vemo::CGlobalAppTimer::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // A page picture "data/tutorials/<name>.xml" showing a 64 x 32 stub image.
  void AddPicture(const std::string& name) {
    const std::string image = "data/tutorials/" + name + ".png";
    gfx.factory.AddImage(image, 64, 32);
    std::ofstream("data/tutorials/" + name + ".xml")
        << "<Sprite type=\"sprite_base\"><ImageFilename>" << image
        << "</ImageFilename><ImageRect x=\"10\" y=\"20\" w=\"64\" h=\"32\"/></Sprite>\n";
  }
  void Write(const std::string& file, const std::string& text) { std::ofstream(file) << text; }

  void Animate() { tazzle_test::RunAnimationsNow(); }
  void Advance(unsigned int ms) {
    clock->Advance(ms);
    Animate();
  }
  // `frames` frames of kFrame ms, `update` once in each.
  void Frames(int frames, const std::function<void()>& update) {
    for (int i = 0; i < frames; ++i) {
      Advance(kFrame);
      update();
    }
  }

  CGameTestEnvironment env;
  CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
  vemo::testing::CFakeClock* clock;
};

}  // namespace tazzle_test
