// The message box for what the player must know of and the log alone would
// not tell: a file the game cannot open, a level that was not saved, a file
// of the player's that was kept aside. Each Tell... opens the game's message box
// ("Game::OpenPopUp" through the console, so any part of the game may call
// it) with the localised "Error" as its title, the localised text, and the
// close button; the log line stays the caller's. Main thread.
#pragma once

#include <string>

namespace tazzle {

// The message box with the title "Error" and the text as it is.
void ShowErrorBox(const std::string& text);
// "Unknown file format! ...": a file (a level picture that holds no level
// the game can read, a solution without its level) that cannot be opened.
void TellFileCannotBeOpened();
// The level could not be saved to the file (named by its last part).
void TellLevelNotSaved(const std::string& fileName);
// The text for a file of the player's that could not be read and was kept
// aside as "<name>.broken" (named by its last part): the game starts it anew.
// The manager task opens its box (vemo/io/keptaside.h).
std::string FileKeptAsideText(const std::string& fileName);

}  // namespace tazzle
