// Files that hold something of the player's own (the remembered login, the
// update record): saved with SaveFileSafely (vemo/io/safesave.h) as private
// files, written whole to the one temporary name "<name>.tmp" beside the
// target, made with mode 0600, and renamed over it, so a failed write leaves
// the earlier file as it was, nobody else can read the new one at any moment,
// and the next save removes what a killed one left. A link that leads to
// something other than a regular file, or out of the game's folders, is
// refused with an error line.
#pragma once

#include <string>

namespace tazzle {

// True when the file now holds the text.
bool WritePrivateFile(const std::string& path, const std::string& text);

}  // namespace tazzle
