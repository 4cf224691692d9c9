// Feeds arbitrary bytes as an in-level tutorial file to the generic tutorial
// runner and steps it frame by frame on a fake clock, as the game task does.
// The first byte picks the player (bit 0: the player does at every frame
// what the current page asks; bit 1: the menu comes and goes, hiding and
// showing the page), the rest is the file. The level's start-up line names
// the file, which passes the confined-name check, and the runner opens the
// name as it stands, relative to the working folder (the installation), so
// the input is written there as "data/tutorials/fuzz.xml". Page pictures
// exist in the installation ("data/tutorials/page.xml" and the shipped
// pages' names), in the per-user folder ("data/tutorials/user_page.xml")
// and outside both ("outside.xml" in the working folder's parent's view).
// A crash, leak, hang or sanitizer report is a finding; so is a page picture
// opened outside the data folders, a page whose time runs past its end
// (3500 ms, or its time-out when later, and a step) while the player does
// what it asks or it has a time-out, and a tutorial of a few pages, each
// ended by an event, that is not done once the player did what each asked.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "support/recordingpixel.h"
#include "tazzle_full/tutorials/ctutorialgeneric.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/sprite.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace fs = std::filesystem;
using fuzzsupport::Check;
using fuzzsupport::WriteAll;
using fuzzsupport::InDataFolders;
using tazzle::CTutorialPageTiming;

namespace {

const char kTutorialFile[] = "data/tutorials/fuzz.xml";
// About ten pages' worth of frames of 15 ms.
constexpr int kFrames = 2400;
constexpr size_t kFewPages = 8;

// A sprite description showing a 64 x 32 stub image.
void Picture(vemo_test::CRecordingGfxFactory* factory, const std::string& description,
             const std::string& image) {
  factory->AddImage(image, 64, 32);
  WriteAll(description, "<Sprite type=\"sprite_base\"><ImageFilename>" + image +
                            "</ImageFilename><ImageRect x=\"10\" y=\"20\" w=\"64\" h=\"32\"/>"
                            "</Sprite>\n");
}

void Prepare() {
  static const bool prepared = [] {
    const std::string& home = fuzzsupport::Home();
    if (chdir(home.c_str()) != 0) std::abort();
    static vemo_test::CDrawLog log;
    static vemo_test::CRecordingGfxFactory factory(&log);
    Gfx::SetFactory(&factory);
    for (const char* name : {"page", "text_pin_it", "text_rope_it", "text_pin_the_plank"})
      Picture(&factory, std::string("data/tutorials/") + name + ".xml",
              std::string("data/tutorials/") + name + ".png");
    Picture(&factory, vemo::GetWritePath("data/tutorials/user_page.xml"),
            "data/tutorials/page.png");
    Picture(&factory, home + "/outside.xml", "data/tutorials/page.png");
    return true;
  }();
  (void)prepared;
}

// The sprite layer's work of one frame: fades and delayed releases.
void Animate() {
  vemo::CAnimationUpdator::GetSingletonPtr()->Update(vemo::GetGlobalTime());
  vemo::CFakeThread::UpdateAll(0);
}

// The picture of a page is looked at once: `checked` holds the picture and
// the count of pages left when it was.
struct CChecked {
  const vemo::CSprite* picture = nullptr;
  size_t pages = 0;
};

void CheckPage(const tazzle::CTutorialGeneric& runner, bool acting, CChecked* checked) {
  const vemo::CSprite* picture = runner.GetPageSprite();
  const size_t pages = runner.GetPages().size();
  if (picture != nullptr && (picture != checked->picture || pages != checked->pages))
    Check(InDataFolders(picture->GetName()), "a page picture outside the data folders");
  checked->picture = picture;
  checked->pages = pages;
  if (runner.GetPages().empty()) return;
  const tazzle::CTutorialPage& page = runner.GetPages().front();
  const bool endsByEvent = acting && page.eventTrigger != 0;
  if (!endsByEvent && !page.useTimeout) return;
  unsigned long long end = CTutorialPageTiming::kEndAfter;
  if (!endsByEvent) end = std::max<unsigned long long>(end, page.timeout);
  Check(runner.GetPageTime() <= end + CTutorialPageTiming::kStep, "a page ran past its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  Prepare();
  const bool acting = (data[0] & 1) != 0;
  const bool menu = (data[0] & 2) != 0;
  WriteAll(kTutorialFile, std::string(reinterpret_cast<const char*>(data + 1), size - 1));

  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(50000);
  vemo::CGlobalAppTimer* appTimer = vemo::CGlobalAppTimer::GetSingletonPtr();
  if (appTimer->IsPaused()) appTimer->Resume();
  appTimer->SetTime(0);
  {
    tazzle::CTutorialGeneric runner;
    const std::string name = tazzle::ConfineDataFileName(kTutorialFile, std::string());
    Check(name == kTutorialFile, "the tutorial's own name was refused");
    runner.LoadFromFile(name);
    bool fewEventPages = acting && runner.GetPages().size() <= kFewPages;
    for (const tazzle::CTutorialPage& page : runner.GetPages())
      if (page.eventTrigger == 0) fewEventPages = false;

    CChecked checked;
    for (int frame = 0; frame < kFrames && !runner.IsDone(); ++frame) {
      clock->Advance(15);
      runner.Update();
      if (acting && !runner.GetPages().empty())
        runner.OnEvent(runner.GetPages().front().eventTrigger);
      if (menu && frame % 50 == 0) runner.Hide();
      if (menu && frame % 50 == 25) runner.Show();
      Animate();
      CheckPage(runner, acting, &checked);
    }
    if (fewEventPages) Check(runner.IsDone(), "a tutorial did not end though each page was done");
  }
  // Fades and releases still pending end here.
  for (int i = 0; i < 4; ++i) {
    clock->Advance(1000);
    Animate();
  }
  vemo::SetGlobalTimerImpl(nullptr);
  return 0;
}
