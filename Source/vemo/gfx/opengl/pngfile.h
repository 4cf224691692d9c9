// Writing 8-bit RGBA pixels as a PNG file with libpng. The file is written
// under a temporary name in the target's folder and renamed over the target
// once it is complete, so a failed save leaves an earlier file whole and no
// partial file behind.
#pragma once

#include <string>

namespace vemo {

// `rgba`: width x height x 4 bytes, rows top to bottom. One text chunk with
// the key "Comment" and the given text. False when anything failed.
bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const std::string& comment);

}  // namespace vemo
