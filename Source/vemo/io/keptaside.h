// A file the program keeps for the player (options, progress, solutions, the
// remembered login, the identity) that is there but cannot be read is kept
// aside: renamed to "<name>.broken" (replacing an older one), so that the
// next save writes a new file and the player can still recover the old one.
// Only files inside the per-user folders are moved; an installed file never.
//
// Each file kept aside (or that could not be moved) also waits as a notice
// for the player: the log tells a developer, and the game takes the notices
// and shows them in a message box once it can (TakeFilesKeptAside). Safe on
// any thread.
#pragma once

#include <string>
#include <vector>

namespace vemo {

// Moves the unreadable file aside with a warning line (an error line when it
// cannot be moved) and leaves a notice. Nothing happens to a file outside the
// per-user folders. True when the file was moved.
bool KeepFileAside(const std::string& fileName);

// The files left as notices since the last call, in the order they came.
std::vector<std::string> TakeFilesKeptAside();

}  // namespace vemo
