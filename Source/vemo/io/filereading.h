// Measuring and reading whole files, with an optional conversion of line ends
// on the way in. Sizes are signed 32-bit: a file of 2 GiB or more is refused
// with an error line rather than read wrongly. A file that cannot be opened,
// or a folder, gives the error line "Error! Could not open <path> for reading" and leaves
// the buffer as it was. Safe on any thread, each on its own buffer.
#pragma once

#include <istream>
#include <string>

#include "vemo/io/bytebuffer.h"

namespace vemo {

enum EReadMode {
  READ_RAW = 0,         // the bytes as they are
  READ_DROP_CR = 1,     // every carriage return left out
  READ_LF_TO_CRLF = 2,  // a CR put before every LF that does not follow one
};

// Bytes from the stream's beginning to its end; the read position is kept.
int GetStreamSize(std::istream& stream);
// The file's size in bytes; 0 when it cannot be opened.
int GetFileSize(const std::string& path);
// Reads the whole file into the buffer in one of the modes above; any other
// mode gives an empty buffer.
void ReadFileToBuffer(const std::string& path, CByteBuffer& buffer, int mode);

}  // namespace vemo
