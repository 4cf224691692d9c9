/*
 * Creates the sharing boxes' text inputs and moves the focus between them, using the visible
 * cursor as the sign of focus.
 */
#include "tazzle_full/menus/sharinginputs.h"

#include "vemo/ui/textinputwidget.h"

namespace tazzle {

const char kSharingInputCursor[] = "data/gfx/ui/login_box_text_cursor.xml";

vemo::ui::CTextInputWidget* MakeSharingInput(vemo::ui::CWidget* box, const vemo::CRect<int>& rect,
                                             const std::string& art, bool singleLine, bool password) {
  auto* input = new vemo::ui::CTextInputWidget(box, rect, true, "input", art, kSharingInputCursor, singleLine);
  if (password) input->SetPassword(true);
  return input;
}

void PassSharingFocus(vemo::ui::CWidget* box, const std::vector<vemo::ui::CTextInputWidget*>& inputs,
                      bool wrap) {
  for (size_t i = 0; i < inputs.size(); ++i) {
    if (inputs[i] == nullptr || !inputs[i]->IsCursorShown()) continue;
    size_t next = i + 1;
    // With three inputs, Tab on the last (i = 2) gives 0 when wrapping, else 2 again.
    if (next == inputs.size()) next = wrap ? 0 : i;
    box->SetFocus(inputs[next]);
    // Stops here, or the loop could find the newly focused input and pass the focus on again.
    return;
  }
}

}  // namespace tazzle
