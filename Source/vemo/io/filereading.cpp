/*
 * Measures and reads files whose paths come from outside, with an int as the upper bound because
 * CByteBuffer counts in int. OpenOutsideFile does the opening for both GetFileSize and
 * ReadOutsideFile and turns the opener's answer into an EOutsideRead. ReadFileToBuffer takes the
 * bytes from ReadOutsideFile, converts line ends if asked and logs failures, while ReadOutsideFile
 * itself only returns them.
 */
#include "vemo/io/filereading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "vemo/io/safesave.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

void ReportUnreadable(const std::string& path) {
  CLog::GetSingletonPtr()->Error()
      << "Error! Could not open " << path << " for reading" << std::endl;
}

// The full length as a 64-bit count, or -1 when the stream cannot seek.
long long MeasureStream(std::istream& stream) {
  const std::istream::iostate state = stream.rdstate();
  // tellg answers -1 on a failed stream, so the flags are cleared for the measuring; position and
  // flags are put back afterwards.
  stream.clear();
  const std::streampos kept = stream.tellg();
  stream.seekg(0, std::ios::beg);
  const std::streampos begin = stream.tellg();
  stream.seekg(0, std::ios::end);
  const std::streampos end = stream.tellg();
  stream.seekg(kept);
  stream.clear(state);
  if (begin == std::streampos(-1) || end == std::streampos(-1)) return -1;
  return static_cast<long long>(end - begin);
}

bool TooLarge(const std::string& path, long long size) {
  if (size <= INT_MAX) return false;
  CLog::GetSingletonPtr()->Error()
      << "Error! " << path << " is too large to read (" << size << " bytes)" << std::endl;
  return true;
}

}  // namespace

// A stream that cannot seek counts as 0, and a length over INT_MAX is cut to INT_MAX.
int GetStreamSize(std::istream& stream) {
  const long long size = MeasureStream(stream);
  if (size < 0) return 0;
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

// Asks the opened descriptor rather than the path, so the size belongs to the very file that
// passed the opening checks. A result of 0 can mean an empty file or a failure; only a failed
// opening is logged.
int GetFileSize(const std::string& path) {
  EOutsideRead result = EOutsideRead::kMissing;
  const int fd = OpenOutsideFile(path, &result);
  if (fd < 0) {
    ReportUnreadable(path);
    return 0;
  }
  struct stat status;
  const long long size = ::fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
  ::close(fd);
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

// On failure the buffer keeps its earlier contents, so a caller cannot tell from a filled buffer
// that the read worked.
void ReadFileToBuffer(const std::string& path, CByteBuffer& buffer, int mode) {
  // Through the outside reader: a FIFO or a device is never read from.
  std::string bytes;
  const EOutsideRead result = ReadOutsideFile(path, static_cast<std::size_t>(INT_MAX), &bytes);
  if (result == EOutsideRead::kTooLarge) {
    struct stat status;
    // When the size cannot be had, INT_MAX + 1 stands in, which is just enough for TooLarge to log
    // the error.
    TooLarge(path, ::stat(path.c_str(), &status) == 0 ? status.st_size : INT_MAX + 1LL);
    return;
  }
  if (result != EOutsideRead::kRead) {
    ReportUnreadable(path);
    return;
  }
  if (mode == READ_RAW) {
    buffer.Allocate(static_cast<int>(bytes.size()));
    if (!bytes.empty()) std::memcpy(buffer.data, bytes.data(), bytes.size());
    return;
  }

  std::vector<unsigned char> kept;
  if (mode == READ_DROP_CR || mode == READ_LF_TO_CRLF) {
    kept.reserve(bytes.size() + (mode == READ_LF_TO_CRLF ? bytes.size() / 8 : 0));
    int previous = -1;  // the byte before in the file, not an inserted CR
    for (const char at : bytes) {
      const unsigned char byte = static_cast<unsigned char>(at);
      if (mode == READ_DROP_CR) {
        if (byte != '\r') kept.push_back(byte);
      } else {
        // "a\nb" becomes "a\r\nb", while "a\r\nb" stays as it is, because the byte before its line
        // feed is already a carriage return.
        if (byte == '\n' && previous != '\r') kept.push_back('\r');
        kept.push_back(byte);
      }
      previous = byte;
    }
  }
  // Inserted carriage returns can push a file that fitted over the bound, so the size is tested
  // again before the cast to int.
  if (kept.size() > static_cast<size_t>(INT_MAX) &&
      TooLarge(path, static_cast<long long>(kept.size())))
    return;
  buffer.Allocate(static_cast<int>(kept.size()));
  if (!kept.empty()) std::memcpy(buffer.data, kept.data(), kept.size());
}

// The caller must close a descriptor that is not negative. Both refusals about the kind of file
// are reported as kNotRegular.
int OpenOutsideFile(const std::string& path, EOutsideRead* result) {
  UserFileOpened opened = UserFileOpened::kMissing;
  const int fd = OpenUserFileQuietly(path, UserFileOpening::kRead, &opened);
  switch (opened) {
    case UserFileOpened::kOpened:
      *result = EOutsideRead::kRead;
      break;
    case UserFileOpened::kMissing:
      *result = EOutsideRead::kMissing;
      break;
    case UserFileOpened::kUnopenable:
      *result = EOutsideRead::kUnreadable;
      break;
    case UserFileOpened::kLinkOutside:
      *result = EOutsideRead::kLinkOutside;
      break;
    case UserFileOpened::kNotRegular:
    case UserFileOpened::kNoLinkEnd:
      *result = EOutsideRead::kNotRegular;
      break;
  }
  return fd;
}

EOutsideRead ReadOutsideFile(const std::string& path, std::size_t maxBytes, std::string* bytes) {
  bytes->clear();
  EOutsideRead result = EOutsideRead::kMissing;
  const int fd = OpenOutsideFile(path, &result);
  if (fd < 0) return result;
  struct stat status;
  // A size that cannot be taken is refused like one over the bound.
  if (::fstat(fd, &status) != 0 || status.st_size < 0 ||
      static_cast<unsigned long long>(status.st_size) > maxBytes) {
    ::close(fd);
    return EOutsideRead::kTooLarge;
  }
  // Room for one byte more than the size: a file that grew after its size
  // was taken shows it and is refused once it passes the bound.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  // With a bound of 100 and a size of 10, limit is 101 and room 11: the first read can take 10
  // bytes and the next finds the end without growing the text. A file that keeps growing fills all
  // 101 bytes and is refused.
  std::size_t room = std::min<std::size_t>(limit, static_cast<std::size_t>(status.st_size) + 1);
  bytes->resize(room);
  std::size_t used = 0;
  result = EOutsideRead::kRead;
  for (;;) {
    // There must be room before each read, since a read of zero bytes returns 0 and would pass for
    // the end of the file.
    if (used == room) {
      if (room >= limit) break;
      room = std::min<std::size_t>(limit, 2 * room + 4096);
      bytes->resize(room);
    }
    const ssize_t got = ::read(fd, &(*bytes)[used], room - used);
    if (got < 0) {
      // A signal interrupted the read before any byte came, so it is tried again.
      if (errno == EINTR) continue;
      result = EOutsideRead::kUnreadable;
      break;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (result == EOutsideRead::kRead && used > maxBytes) result = EOutsideRead::kTooLarge;
  // A failed read hands back no bytes, not even those that had already arrived.
  if (result != EOutsideRead::kRead) used = 0;
  bytes->resize(used);
  bytes->shrink_to_fit();
  return result;
}

const char* DescribeOutsideRead(EOutsideRead result) {
  switch (result) {
    case EOutsideRead::kRead: return "read";
    case EOutsideRead::kMissing: return "missing";
    case EOutsideRead::kUnreadable: return "unreadable";
    case EOutsideRead::kNotRegular: return "not a regular file";
    case EOutsideRead::kTooLarge: return "too large";
    case EOutsideRead::kLinkOutside:
      return "a link out of the game's folders";
  }
  // Reached only by a value outside the enumerators above.
  return "unreadable";
}

}  // namespace vemo
