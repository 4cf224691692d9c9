// The Checksum element of a solution file: the playback's checksum text (see
// CPlaybackPlayer::MakeChecksumText) wrapped with a random lead, the game's
// version and a digest, then scrambled with the playback key, a fixed value
// of the build. It tells a damaged or hand-edited file from the one the game
// wrote; it proves nothing: anyone with the program can make a matching one.
#pragma once

#include <string>

namespace tazzle {

// The 44 bytes that scramble the Checksum element; files written with another
// key do not decode.
const std::string& GetPlaybackKey();

// The Checksum element's content for the text; differs on every call.
std::string EncodePlaybackChecksum(const std::string& checksumText);
// The checksum text again, or the empty text when the content does not
// decode to a whole, matching record.
std::string DecodePlaybackChecksum(const std::string& content);

}  // namespace tazzle
