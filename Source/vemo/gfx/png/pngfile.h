// Writing 8-bit RGBA pixels as a PNG file with libpng. The file is written
// under a temporary name in the target's folder (which must exist) and
// renamed over the target once it is complete, so a failed save leaves an
// earlier file whole and no partial file behind. Text chunks are stored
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
