// Measuring and reading whole files, with an optional conversion of line ends
// on the way in. Sizes are signed 32-bit: a file of 2 GiB or more is refused
// with an error line rather than read wrongly. Files are opened as outside
// files are (below): a file that cannot be opened, a folder, a FIFO, a device
// or a link out of the game's folders gives the error line "Error! Could not
// open <path> for reading" and leaves the buffer as it was. Safe on any
// thread, each on its own buffer.
#pragma once

#include <cstddef>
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

// Files that come from outside the program (per-user files, dropped files,
// downloads) are read only when they are regular files, and only up to a
// bound: they are opened by OpenUserFileQuietly (vemo/io/safesave.h), so a
// link to a device, a FIFO or a folder is refused before it can block the
// reader or stream without end, and so is a link out of the game's folders;
// a file over the bound is refused rather than read whole.
enum class EOutsideRead {
  kRead,         // the whole file, at most the bound
  kMissing,      // no such file (or an empty name)
  kUnreadable,   // there, but it cannot be opened or read
  kNotRegular,   // a folder, FIFO, device or socket, or a link to one
  kTooLarge,     // a regular file over the bound
  kLinkOutside,  // a link to a file out of the game's folders
};

// A descriptor open for reading on the regular file `path` (a link is
// followed to its end in the game's folders), or -1 with `result` saying why
// not. The file is looked at before it is opened, so a device is never
// opened, and opened without blocking, so a FIFO put in its place meanwhile
// is refused too. The caller closes the descriptor.
int OpenOutsideFile(const std::string& path, EOutsideRead* result);
// The whole of the regular file `path` into `bytes` when it holds at most
// `maxBytes` bytes; otherwise `bytes` is left empty. At most maxBytes + 1
// bytes are ever read, so a file that grows while it is read is refused too.
EOutsideRead ReadOutsideFile(const std::string& path, std::size_t maxBytes, std::string* bytes);
// The text after a name in a log line: "not a regular file", "too large"...
const char* DescribeOutsideRead(EOutsideRead result);

}  // namespace vemo
