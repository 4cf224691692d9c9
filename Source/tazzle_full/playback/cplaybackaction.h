// CPlaybackAction: one timed action of a recorded attempt at a level, as the
// temporary recording and the solution file carry it and the solution player
// replays it. The frame counts fixed gameplay steps (17 ms each) from the
// level's start. The action owns its mouse path: an action can be moved
// between lists but not copied, and its path goes with it.
#pragma once

#include <memory>

#include "tazzle_full/drawing/cmousepath.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

struct CPlaybackAction {
  enum Type {
    kRightClick = 1,
    kStroke = 2,
    kLoadNextLevel = 3,
    kLeftClick = 4,
    kResetLevel = 5,
  };

  unsigned int frame = 0;
  int type = 0;
  // Clicks: the controller's position in whole pixels; (0, 0) otherwise.
  vemo::CVector2<int> position;
  // Strokes only; null for the other types.
  std::unique_ptr<CMousePath> mousePath;
  // (0, 0, 0, 0) when none was recorded.
  vemo::CColor<unsigned char> color;
};

// The colour packed as the temporary recording stores it: red in bits 0-7,
// green 8-15, blue 16-23, alpha 24-31.
unsigned int PackPlaybackColor(const vemo::CColor<unsigned char>& color);
vemo::CColor<unsigned char> UnpackPlaybackColor(unsigned int packed);

}  // namespace tazzle
