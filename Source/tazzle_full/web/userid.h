// The player identity: an opaque text made once per installation and kept
// as one line in the per-user "userid.txt". It is the scrambled form (under
// the build's identity key) of a random text of 16 to 32 letters and digits,
// so two installations differ even when their random texts are equal. The
// level editor stamps it into the levels it saves; the manager task asks for
// it at its start, so the file exists from the first run on.
//
// A line read from the file is used only when it has the form the game makes:
// the scrambler writes four hexadecimal digits for each of the 16 to 32
// characters and its two lead bytes, so 72 to 136 digits, a multiple of four.
// Anything else gives a new identity, which replaces the file through a
// temporary file and a rename: an empty file simply so, a damaged one (cut
// short, planted, over 4096 bytes, unreadable) after it was kept aside as
// "userid.txt.broken", which the player is told of (vemo/io/keptaside.h).
// A file that cannot be written still gives an identity for the run.
// Main thread.
#pragma once

#include <string>

namespace tazzle {

// Fills an empty `cache` with ReadUserIdFile and returns a copy of it.
std::string GetUserId(std::string& cache);
// The same with the program's one cache: the file is read at most once a run.
std::string GetUserId();
// Reads the identity from "userid.txt", or makes, writes and returns a new one.
std::string ReadUserIdFile();
// Whether a line read from the file may be used as the identity.
bool IsValidUserId(const std::string& id);

}  // namespace tazzle
