// Writing 8-bit RGBA pixels as a PNG file with libpng. The picture is encoded
// in memory and saved with SaveFileSafely (vemo/io/safesave.h): through the
// one temporary name "<name>.tmp" in the target's folder (which must exist),
// renamed over the target once it is complete, so a failed or killed save
// leaves an earlier file whole and the next save removes what it left. A link
// to something other than a regular file, or out of the game's folders, is
// refused, and the file gets the usual mode (safesave.h). Text chunks are stored
// uncompressed (tEXt), in the order given, so their bytes stand in the file
// as they are.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vemo {

// A text chunk: the key (1 to 79 bytes) and its value.
using PngTexts = std::vector<std::pair<std::string, std::string>>;

// `rgba`: width x height x 4 bytes, rows top to bottom. False when anything
// failed.
bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const PngTexts& texts);
// The same with the one text chunk "Comment".
bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const std::string& comment);

}  // namespace vemo
