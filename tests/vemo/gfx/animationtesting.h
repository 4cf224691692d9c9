// Shared pieces of the animation, factory and collection tests: a recording
// graphics factory with a few images, a fake global clock, a log recorder,
// a sprite that notes the image rectangles put on it with the updator's time,
// and a watch that notes when a sprite dies.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/loglines.h"
#include "support/recordingpixel.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/spriteattachment.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace vemo_test {

// An animated sprite that notes every image rectangle put on it.
class CNotingSprite : public vemo::CAnimatedSprite {
 public:
  explicit CNotingSprite(vemo::IPixel* image) : CAnimatedSprite(image) {}
  void SetImageRect(const vemo::CRect<int>& rect) override {
    applied.emplace_back(vemo::CAnimationUpdator::GetSingletonPtr()->GetTime(), rect);
    CAnimatedSprite::SetImageRect(rect);
  }
  std::vector<std::pair<unsigned int, vemo::CRect<int>>> applied;
};

// Notes whether (and at which global time) the sprite it watches died.
class CDeathWatch : public vemo::ISpriteAttachment {
 public:
  void OnSpriteDestroyed(vemo::CSprite*) override {
    died = true;
    diedAt = vemo::GetGlobalTime();
  }
  bool died = false;
  unsigned int diedAt = 0;
};

class CAnimationFixture {
 public:
  CAnimationFixture() {
    clock = vemo::testing::InstallFakeClock(1000);
    gfx.factory.AddImage("sheet.png", 300, 100);
    gfx.factory.AddImage("a.png", 32, 16);
    gfx.factory.AddImage("b.png", 20, 10);
    gfx.factory.AddImage("knob.png", 20, 10);
    gfx.factory.AddImage("track.png", 256, 32);
  }
  ~CAnimationFixture() {
    for (vemo::CFakeThread* thread : vemo::CFakeThread::Snapshot()) thread->Kill();
    vemo::CFakeThread::UpdateAll(0);
    for (const std::string& file : myFiles) std::filesystem::remove(file);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  vemo::IPixel* Load(const std::string& name) { return Gfx::LoadImage(name, vemo::kColorKey); }

  // Writes `text` into a new temporary file named `name` and gives its path.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("tazzle_sprites_" + std::to_string(::getpid()) + "_" + name))
                                 .string();
    std::ofstream(path) << text;
    myFiles.push_back(path);
    return path;
  }

  // Lines of the log of at least warning type.
  int Complaints() const {
    int n = 0;
    for (const auto& line : log.lines) n += line.second >= 2 ? 1 : 0;
    return n;
  }

  CRecordingGfx gfx;
  CLogLines log;
  vemo::testing::CFakeClock* clock = nullptr;

 private:
  std::vector<std::string> myFiles;
};

}  // namespace vemo_test
