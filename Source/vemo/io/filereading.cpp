#include "vemo/io/filereading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

void ReportUnreadable(const std::string& path) {
  CLog::GetSingletonPtr()->Error()
      << "Error! Could not open " << path << " for reading" << std::endl;
}

// A folder opens as a stream on Linux, but it has no bytes to read and its
// "size" is whatever the file system says (often the largest offset): it counts
// as a file that cannot be opened.
bool OpenForReading(const std::string& path, std::ifstream& file) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) file.open(path, std::ios::binary);
  if (file.is_open()) return true;
  ReportUnreadable(path);
  return false;
}

// The full length as a 64-bit count, or -1 when the stream cannot seek.
long long MeasureStream(std::istream& stream) {
  const std::istream::iostate state = stream.rdstate();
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

int GetStreamSize(std::istream& stream) {
  const long long size = MeasureStream(stream);
  if (size < 0) return 0;
  return size > INT_MAX ? INT_MAX : static_cast<int>(size);
}

int GetFileSize(const std::string& path) {
  std::ifstream file;
  if (!OpenForReading(path, file)) return 0;
  return GetStreamSize(file);
}

void ReadFileToBuffer(const std::string& path, CByteBuffer& buffer, int mode) {
  std::ifstream file;
  if (!OpenForReading(path, file)) return;
  const long long size = MeasureStream(file);
  if (size < 0 || TooLarge(path, size)) return;

  if (mode == READ_RAW) {
    buffer.Allocate(static_cast<int>(size));
    file.read(reinterpret_cast<char*>(buffer.data), size);
    return;
  }

  std::vector<unsigned char> kept;
  if (mode == READ_DROP_CR || mode == READ_LF_TO_CRLF) {
    kept.reserve(static_cast<size_t>(size) + (mode == READ_LF_TO_CRLF ? size / 8 : 0));
    std::istreambuf_iterator<char> at(file);
    const std::istreambuf_iterator<char> end;
    int previous = -1;  // the byte before in the file, not an inserted CR
    for (; at != end; ++at) {
      const unsigned char byte = static_cast<unsigned char>(*at);
      if (mode == READ_DROP_CR) {
        if (byte != '\r') kept.push_back(byte);
      } else {
        if (byte == '\n' && previous != '\r') kept.push_back('\r');
        kept.push_back(byte);
      }
      previous = byte;
    }
  }
  if (kept.size() > static_cast<size_t>(INT_MAX) &&
      TooLarge(path, static_cast<long long>(kept.size())))
    return;
  buffer.Allocate(static_cast<int>(kept.size()));
  if (!kept.empty()) std::memcpy(buffer.data, kept.data(), kept.size());
}

int OpenOutsideFile(const std::string& path, EOutsideRead* result) {
  *result = EOutsideRead::kMissing;
  if (path.empty()) return -1;
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    *result = errno == ENOENT || errno == ENOTDIR ? EOutsideRead::kMissing : EOutsideRead::kUnreadable;
    // A link that leads nowhere is there, but holds nothing to read.
    struct stat link;
    if (*result == EOutsideRead::kMissing && ::lstat(path.c_str(), &link) == 0)
      *result = EOutsideRead::kNotRegular;
    return -1;
  }
  if (!S_ISREG(status.st_mode)) {
    *result = EOutsideRead::kNotRegular;
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *result = errno == ENOENT ? EOutsideRead::kMissing : EOutsideRead::kUnreadable;
    return -1;
  }
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    *result = EOutsideRead::kNotRegular;
    ::close(fd);
    return -1;
  }
  *result = EOutsideRead::kRead;
  return fd;
}

EOutsideRead ReadOutsideFile(const std::string& path, std::size_t maxBytes, std::string* bytes) {
  bytes->clear();
  EOutsideRead result = EOutsideRead::kMissing;
  const int fd = OpenOutsideFile(path, &result);
  if (fd < 0) return result;
  struct stat status;
  if (::fstat(fd, &status) != 0 || status.st_size < 0 ||
      static_cast<unsigned long long>(status.st_size) > maxBytes) {
    ::close(fd);
    return EOutsideRead::kTooLarge;
  }
  // Room for one byte more than the size: a file that grew after its size
  // was taken shows it and is refused once it passes the bound.
  const std::size_t limit = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
  std::size_t room = std::min<std::size_t>(limit, static_cast<std::size_t>(status.st_size) + 1);
  bytes->resize(room);
  std::size_t used = 0;
  result = EOutsideRead::kRead;
  for (;;) {
    if (used == room) {
      if (room >= limit) break;
      room = std::min<std::size_t>(limit, 2 * room + 4096);
      bytes->resize(room);
    }
    const ssize_t got = ::read(fd, &(*bytes)[used], room - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      result = EOutsideRead::kUnreadable;
      break;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  if (result == EOutsideRead::kRead && used > maxBytes) result = EOutsideRead::kTooLarge;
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
  }
  return "unreadable";
}

}  // namespace vemo
