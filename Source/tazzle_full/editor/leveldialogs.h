// The level editor's file dialogs: SaveFileDialog and OpenFileDialog ask the
// player for a level picture through the installed dialog (SetOpenFileDialog
// in ctazzlegameplaycommands.h; the program installs the desktop's, tests a
// fake). Both start in "My Levels" of the visible per-user folder, made when
// missing, and leave full screen for the dialog and return to it afterwards.
// Each answers the chosen path, or the empty text on cancel (or without a
// dialog).
//
// The checks the editor's menu makes on an answer live here too: a file to
// load must be a regular file of bounded size, and nothing is saved into the
// installed game's folder.
// Main thread only; the dialogs block the main loop while they are open.
#pragma once

#include <string>

namespace tazzle {

inline constexpr const char* kMyLevelsFolder = "My Levels/";

// The path to save to: ".png" is appended when the chosen name has no
// extension.
std::string SaveFileDialog();
// The chosen file, unchanged.
std::string OpenFileDialog();

// Whether the file is one the editor may open: a regular file of at most
// kMaxLevelFileSize bytes. A warning line names a refused file.
inline constexpr unsigned long long kMaxLevelFileSize = 16ull * 1024ull * 1024ull;
bool IsLoadableLevelFile(const std::string& fileName);
// Whether saving under the name could write into the installed game: no
// name, or a file inside the game's data folder.
bool IsInstalledGameFile(const std::string& fileName);

}  // namespace tazzle
