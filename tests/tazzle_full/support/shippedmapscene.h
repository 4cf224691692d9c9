// The level map on the shipped game data without a display: a temporary
// HOME, a working folder that is the shipped game folder (or a scratch copy
// of it, for tests whose map writes into the game folder), a recording
// surface of its real size for every shipped picture, a hand-set clock and
// a recorder of the log. The options, the level list, the camera, the widget
// desktop and the graphics factory go when the scene goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/gfx.h"
#include "vemo/io/temphome.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle_test {

// The width and height of a PNG file, from its header.
inline bool PngSize(const std::filesystem::path& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  const auto word = [&header](int at) {
    return static_cast<int>((static_cast<std::uint32_t>(header[at]) << 24) |
                            (static_cast<std::uint32_t>(header[at + 1]) << 16) |
                            (static_cast<std::uint32_t>(header[at + 2]) << 8) | header[at + 3]);
  };
  *width = word(16);
  *height = word(20);
  return true;
}

class CShippedMapScene {
 public:
  // `scratch`: the working folder is a copy of the game folder in the
  // temporary HOME.
  explicit CShippedMapScene(bool scratch = false)
      : factory(&drawLog), clock(vemo::testing::InstallFakeClock(10000)) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) m_previous = here;
    gameFolder = TAZZLE_SHIPPED_GAME_DIR;
    if (scratch) {
      gameFolder = home.Path() + "/game";
      std::filesystem::copy(TAZZLE_SHIPPED_GAME_DIR, gameFolder,
                            std::filesystem::copy_options::recursive);
    }
    EXPECT_EQ(chdir(gameFolder.c_str()), 0);
    for (const char* folder : {"data/gfx/ui", "data/fonts", "data/map", "data/gui", "data/gfx"}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        int w = 0;
        int h = 0;
        if (entry.path().extension() == ".png" && PngSize(entry.path(), &w, &h))
          factory.AddImage(entry.path().generic_string(), w, h);
      }
    }
    Gfx::SetFactory(&factory);
    tazzle::COptionsGameplay* gameplay = tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
    gameplay->showStarCounter = true;
    gameplay->drawingAnimationDuration = 0;
  }
  ~CShippedMapScene() {
    map.reset();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    tazzle::CCamera::SetSingletonPtr(nullptr);
    Gfx::SetFactory(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }
  CShippedMapScene(const CShippedMapScene&) = delete;
  CShippedMapScene& operator=(const CShippedMapScene&) = delete;

  // Opens the map (made once) at the level, without a won star.
  tazzle::CTazzleLevelMap::CTazzleLevelMapImpl& OpenAt(const std::string& level) {
    if (!map) map.reset(new tazzle::CTazzleLevelMap);
    map->SetCurrentLevel(level);
    map->Open(false);
    return *map->GetScreen();
  }
  // Frames of 20 ms.
  void Frames(int count) {
    for (int i = 0; i < count && map; ++i) {
      clock->Advance(20);
      map->Update();
    }
  }
  std::string UserFile(const std::string& relative) const {
    return home.Path() + "/.Tazzle/" + relative;
  }

  vemo_test::CTempHome home;
  vemo_test::CDrawLog drawLog;
  vemo_test::CRecordingGfxFactory factory;
  vemo::testing::CFakeClock* clock;
  CLogRecorder log;
  std::string gameFolder;
  std::unique_ptr<tazzle::CTazzleLevelMap> map;

 private:
  std::string m_previous;
};

}  // namespace tazzle_test
