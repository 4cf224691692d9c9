/*
 * Supplies the base class with fixed settings and adds no behaviour; the base constructor replaces
 * the first target height of 662 with the shown height 718, so the button does not rise at the
 * start.
 */
#include "tazzle_full/menus/cstopmenubutton.h"

namespace tazzle {

CStopMenuButton::CStopMenuButton()
    : CSlidingButton({718.0f, 718.0f, 662.0f, vemo::CRect<int>(824, 662, 159, 107), "StopButton",
                      vemo::CRect<int>(824, 718, 159, 107),
                      "data/gfx/editor/editor_play_background.xml",
                      vemo::CVector2<float>(824.0f, 718.0f), vemo::CVector2<float>(824.0f, 662.0f),
                      vemo::CRect<int>(23, 5, 110, 102), "data/gfx/editor/editor_stop_button.xml",
                      true, false}) {}

}  // namespace tazzle
