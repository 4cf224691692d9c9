// The surroundings of a test that makes the map ball: a temporary HOME, the
// shipped game folder as the working folder (the ball's sprite descriptions
// are read from there) and recording surfaces for its two pictures, all
// undone when it goes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "support/recordingpixel.h"
#include "vemo/gfx/gfx.h"
#include "vemo/io/temphome.h"

namespace tazzle_test {

class CMapBallSurfaces {
 public:
  explicit CMapBallSurfaces(const std::string& gameDir) : m_factory(&m_log) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) m_previous = here;
    EXPECT_EQ(chdir(gameDir.c_str()), 0);
    m_factory.AddImage("data/gfx/ui/map_ball.png", 56, 56);
    m_factory.AddImage("data/gfx/ui/map_ball_shadow.png", 48, 20);
    Gfx::SetFactory(&m_factory);
  }
  ~CMapBallSurfaces() {
    Gfx::SetFactory(nullptr);
    if (!m_previous.empty()) {
      EXPECT_EQ(chdir(m_previous.c_str()), 0);
    }
  }
  CMapBallSurfaces(const CMapBallSurfaces&) = delete;
  CMapBallSurfaces& operator=(const CMapBallSurfaces&) = delete;

 private:
  vemo_test::CTempHome m_home;
  vemo_test::CDrawLog m_log;
  vemo_test::CRecordingGfxFactory m_factory;
  std::string m_previous;
};

}  // namespace tazzle_test
