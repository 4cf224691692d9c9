// Key names: scripts name keys by text ("escape", "left_ctrl", "world_0",
// "[+]" for keypad plus), the engine by number. The numbers are the SDL 1.2
// key symbols the platform delivers with every key event, 0 to 322; 0 is no
// key, and 323 is one past the last.
//
// KeyNameToCode compares exactly (whole text, case-sensitive, no trimming) and
// gives 0 for anything it does not know, so an unknown name never fails
// loudly: callers that want to tell the user check for 0 themselves. Besides
// the table names it knows three one-character aliases: a tab, a blank and a
// back-quote. KeyCodeToName gives the table name, or "unknown key".
#pragma once

#include <string>

namespace vemo {

// One past the highest key code.
constexpr int kKeyCodeCount = 323;
// The code of no key.
constexpr int kNoKeyCode = 0;

int KeyNameToCode(const std::string& name);
std::string KeyCodeToName(int code);

}  // namespace vemo
