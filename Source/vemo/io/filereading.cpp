#include "vemo/io/filereading.h"

#include <climits>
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

}  // namespace vemo
