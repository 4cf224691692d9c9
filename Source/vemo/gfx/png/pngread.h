// Reading PNG files with libpng: 8-bit RGBA pixels, the uncompressed text
// chunks (tEXt) as (key, value) pairs in the order of the file, and an error
// number, 0 for success. Outside files are untrusted: the file, the image
// and each text value have a size limit, and a file over the limit is
// refused before its pixels are allocated. Every chunk's CRC is checked.
// A text chunk whose key has no terminating zero is reported as
// kPngErrorTextChunk, so a caller can take another way to the file's text;
// a key with an empty value is read normally.
#pragma once

#include <string>
#include <vector>

#include "vemo/gfx/png/pngfile.h"

namespace vemo {

inline constexpr int kPngErrorFileRead = 78;     // cannot open or read the file
inline constexpr int kPngErrorSignature = 28;    // not a PNG
inline constexpr int kPngErrorChunk = 30;        // a chunk cut short or out of order
inline constexpr int kPngErrorCrc = 57;          // a chunk's CRC does not match
inline constexpr int kPngErrorTextChunk = 75;    // a text chunk without its zero
inline constexpr int kPngErrorTooLarge = 92;     // file, image or text over the limits
inline constexpr int kPngErrorPixels = 48;       // libpng could not decode the pixels

inline constexpr long long kMaxPngFileBytes = 16LL * 1024 * 1024;
inline constexpr int kMaxPngSide = 4096;
inline constexpr std::size_t kMaxPngTextBytes = 8u * 1024 * 1024;

struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // width x height x 4, rows top to bottom
  PngTexts texts;
};

// The file's bytes; empty when it cannot be read or is over `maxBytes`. Read
// with ReadOutsideFile (vemo/io/filereading.h): a FIFO, a device or a link out
// of the game's folders is refused with a log line, never waited on.
std::vector<unsigned char> LoadPngFileBytes(const std::string& fileName,
                                            long long maxBytes = kMaxPngFileBytes);
// Decodes `bytes`. With `withPixels` false only the chunks are walked (the
// text keys and the size from the header), and no pixel memory is taken.
// Returns the error number; on failure `image` may hold the texts found up
// to the fault.
int DecodePng(const std::vector<unsigned char>& bytes, PngImage* image, bool withPixels = true);
// LoadPngFileBytes and DecodePng; kPngErrorFileRead for a file that cannot
// be read and kPngErrorTooLarge for one over the size limit.
int DecodePngFile(const std::string& fileName, PngImage* image, bool withPixels = true);
// A short English text for an error number.
const char* PngErrorText(int error);

}  // namespace vemo
