// Feeds arbitrary bytes as the credits, "data/gfx/credits.xml" of the
// player's per-user copy, to the slide show the options box opens, and steps
// the show on a fake clock until it ends: one ordinary frame, then one just
// past the current slide's time, in turn. Slide pictures exist in the
// installation (the shipped credits' names), in the per-user folder
// ("data/gfx/credits/user_slide.xml") and outside both ("outside.xml"). The
// line at the end runs in a console without the engine's commands, where a
// "Game::" line reaches a task that keeps it. A crash, leak, hang or sanitizer
// report is a finding; so is a slide picture opened outside the data folders,
// a line at the end that runs before the last slide is over, and a show of a
// few hundred slides, each of less than 2^31 ms, that has not ended once each
// slide's time has passed.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "support/recordingpixel.h"
#include "tazzle_full/menus/cslideshow.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/commandfactory.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace fs = std::filesystem;
using fuzzsupport::Check;
using fuzzsupport::WriteAll;
using fuzzsupport::InDataFolders;

namespace {

const char kCreditsFile[] = "data/gfx/credits.xml";
constexpr size_t kFewSlides = 300;
constexpr unsigned int kLongestSlide = 1u << 31;
// The clock stays well below the end of its unsigned range.
constexpr unsigned long long kLongestShow = 3500000000ull;

// Lines routed to the "Game" task since the last look.
int g_routedLines = 0;

struct CLineKeeperTask : public vemo::CTask {
  void Update() override {}
  bool ExecuteCommand(const std::string&) override {
    ++g_routedLines;
    return true;
  }
};
vemo::CTaskPlugFactory::RegisterMaker<CLineKeeperTask> s_lineKeeperMaker("fuzz_line_keeper");

void Picture(vemo_test::CRecordingGfxFactory* factory, const std::string& description,
             const std::string& image) {
  factory->AddImage(image, 640, 400);
  WriteAll(description, "<Sprite type=\"sprite_base\"><ImageFilename>" + image +
                            "</ImageFilename><ImageRect x=\"192\" y=\"184\" w=\"640\" h=\"400\"/>"
                            "<Z>-60</Z></Sprite>\n");
}

void Prepare() {
  static const bool prepared = [] {
    const std::string& home = fuzzsupport::Home();
    if (chdir(home.c_str()) != 0) std::abort();
    static vemo_test::CDrawLog log;
    static vemo_test::CRecordingGfxFactory factory(&log);
    Gfx::SetFactory(&factory);
    for (const char* name : {"credits_01", "credits_02", "credits_03"})
      Picture(&factory, std::string("data/gfx/credits/") + name + ".xml",
              std::string("data/gfx/credits/") + name + ".png");
    Picture(&factory, vemo::GetWritePath("data/gfx/credits/user_slide.xml"),
            "data/gfx/credits/credits_01.png");
    Picture(&factory, home + "/outside.xml", "data/gfx/credits/credits_01.png");
    // No "quit", "load" or "starttask" for the lines of the input.
    vemo::CCommandFactory::GetSingletonPtr()->DetachConsole(
        vemo::CApplicationFactory::GetSingletonPtr()->GetConsole());
    vemo::CTaskFactory::GetSingletonPtr()->StartTask("fuzz_line_keeper", "Game", 10, nullptr);
    return true;
  }();
  (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  Prepare();
  WriteAll(vemo::GetWritePath(kCreditsFile),
           std::string(reinterpret_cast<const char*>(data), size));

  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(1000);
  vemo::CGlobalAppTimer* appTimer = vemo::CGlobalAppTimer::GetSingletonPtr();
  if (appTimer->IsPaused()) appTimer->Resume();
  appTimer->SetTime(0);
  g_routedLines = 0;
  {
    tazzle::CSlideShow show(kCreditsFile);
    const size_t slides = show.GetSlides().size();
    bool shortSlides = slides <= kFewSlides;
    for (const tazzle::CSlideShow::CSlide* slide : show.GetSlides())
      if (slide->waitTime >= kLongestSlide) shortSlides = false;

    unsigned long long shown = 0;
    bool timeLeft = true;
    for (size_t update = 0; update < 2 * slides + 4 && !show.IsCloseRequested(); ++update) {
      unsigned int step = 17;
      if (update % 2 == 1 && !show.GetSlides().empty() &&
          show.GetSlides().front()->waitTime < kLongestSlide)
        step = show.GetSlides().front()->waitTime + 1;
      if (shown + step > kLongestShow) {
        timeLeft = false;
        break;
      }
      shown += step;
      clock->Advance(step);
      show.Update();
      Check(g_routedLines == 0 || show.IsCloseRequested(),
            "the line at the end ran before the last slide was over");
      if (!show.GetSlides().empty()) {
        const tazzle::CSlideShow::CSlide* slide = show.GetSlides().front();
        if (slide->sprite)
          Check(InDataFolders(slide->sprite->GetName()),
                "a slide picture outside the data folders");
      }
    }
    if (shortSlides && timeLeft)
      Check(show.IsCloseRequested(), "a show did not end once each slide's time had passed");
  }
  vemo::SetGlobalTimerImpl(nullptr);
  return 0;
}
