/*
 * Keeps no key state: both notifications ignore their key code.
 */
#include "vemo/input/vemotouikeyboard.h"

namespace vemo {

void CVemoToUiKeyboard::OnKeyDown(int) {}
void CVemoToUiKeyboard::OnKeyUp(int) {}

}  // namespace vemo
