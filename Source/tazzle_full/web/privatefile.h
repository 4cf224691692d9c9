// Files that hold something of the player's own (the remembered login, the
// update record): written whole to a new file of mode 0600 beside the target
// and renamed over it, so a failed write leaves the earlier file as it was
// and nobody else can read the new one at any moment.
#pragma once

#include <string>

namespace tazzle {

// True when the file now holds the text.
bool WritePrivateFile(const std::string& path, const std::string& text);

}  // namespace tazzle
