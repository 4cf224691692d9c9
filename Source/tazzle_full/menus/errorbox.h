// The message box for what the player must know of and the log alone would
// not tell: a file the game cannot open, a level that was not saved, a file
// of the player's that was kept aside. Each Tell... opens the game's message box
// ("Game::OpenPopUp" through the console, so any part of the game may call
// it) with the localised "Error" as its title, the localised text, and the
// close button; the log line stays the caller's. Main thread.
#pragma once

#include <string>

#include "vemo/io/keptaside.h"

namespace tazzle {

// The message box with the title "Error" and the text as it is.
void ShowErrorBox(const std::string& text);
// "Unknown file format! ...": a file (a level picture that holds no level
// the game can read, a solution without its level) that cannot be opened.
void TellFileCannotBeOpened();
// The level could not be saved to the file (named by its last part).
void TellLevelNotSaved(const std::string& fileName);
// The text of a notice of vemo/io/keptaside.h: a file kept aside (named by
// the last part of the name it was moved to), one that could not be moved
// aside and is left as it is, or one that could not be saved (named by its
// path below the per-user folder it lies in, else by its last part). The
// manager task opens the box.
std::string FileNoticeText(const vemo::SFileNotice& notice);

}  // namespace tazzle
