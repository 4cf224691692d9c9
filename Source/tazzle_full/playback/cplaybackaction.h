// CPlaybackAction: one timed action of a recorded attempt at a level, as the
// temporary recording and the solution file carry it and the solution player
// replays it. The frame counts fixed gameplay steps (17 ms each) from the
// level's start. The action owns its mouse path; the player that holds the
// action frees it (DeletePath), the action itself does not, so that actions
// move freely between lists.
#pragma once

#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CMousePath;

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
  // Strokes only; null for the other types. Owned.
  CMousePath* mousePath = nullptr;
  // (0, 0, 0, 0) when none was recorded.
  vemo::CColor<unsigned char> color;

  void DeletePath();
};

// The colour packed as the temporary recording stores it: red in bits 0-7,
// green 8-15, blue 16-23, alpha 24-31.
unsigned int PackPlaybackColor(const vemo::CColor<unsigned char>& color);
vemo::CColor<unsigned char> UnpackPlaybackColor(unsigned int packed);

}  // namespace tazzle
