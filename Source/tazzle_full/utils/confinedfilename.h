// Confined data file names: the one check every name read from a level, a
// drawing or an animation file passes before the game opens it. Such names
// come from files that players trade, so a name alone must never reach past
// the game's data: it is accepted only when
// - it is relative, its first component is "data", and it holds no ".."
//   component, no backslash and no control character;
// - resolved through the read path (a per-user copy under $HOME/.Tazzle/
//   first, else the installed file below the working folder), with every
//   symbolic link followed, it lies inside the installed "data/" folder or the
//   per-user "$HOME/.Tazzle/data/" folder;
// - it is a regular file of at most kMaxConfinedFileSize bytes.
// A refused name gives the warning line "Refused file name: " with the name
// (control characters shown as \xNN) and the caller's default. An empty name
// is not a file at all: it is refused silently. Main thread only.
#pragma once

#include <cstdint>
#include <string>

namespace tazzle {

inline constexpr std::uintmax_t kMaxConfinedFileSize = 16u * 1024u * 1024u;

// The path to open for `name` when it is accepted, else an empty text.
std::string GetConfinedReadPath(const std::string& name);

// `name` itself when GetConfinedReadPath accepts it, else `fallback`. Callers
// that store the name (a drawing's brush file) keep the relative form.
std::string ConfineDataFileName(const std::string& name, const std::string& fallback);

}  // namespace tazzle
