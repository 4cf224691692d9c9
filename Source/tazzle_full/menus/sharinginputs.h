// The text inputs of the level-sharing boxes (login, sign-up, upload): made
// as children of their box with the shared text cursor, and the Tab step
// that passes the focus from the input that holds it (its text cursor shown)
// to the next one in the box's order.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/utils/rect/rect.h"

namespace vemo::ui {
class CTextInputWidget;
class CWidget;
}  // namespace vemo::ui

namespace tazzle {

// The cursor every sharing input shows.
extern const char kSharingInputCursor[];

// An input of `box` at `rect` (relative to the box), style name "input".
vemo::ui::CTextInputWidget* MakeSharingInput(vemo::ui::CWidget* box, const vemo::CRect<int>& rect,
                                             const std::string& art, bool singleLine, bool password);

// The first input with the focus gives it to the next; the last one gives
// it to the first when `wrap`, else keeps it. Nothing when none has it.
void PassSharingFocus(vemo::ui::CWidget* box, const std::vector<vemo::ui::CTextInputWidget*>& inputs,
                      bool wrap);

}  // namespace tazzle
