// For the file-system self-checks: the folder and name of the check's own
// source file, and its first bytes as the standard library reads them, to
// hold against what the engine's streams and listings give.
#pragma once

#include <fstream>
#include <string>

namespace vemo {
namespace test {

// The text after the last "/" of `path`.
inline std::string LastPathPart(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The first `count` bytes of the file, or the empty text when the file does
// not hold that many (or cannot be opened).
inline std::string FirstBytesOf(const std::string& path, int count) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes(static_cast<std::string::size_type>(count), '\0');
  if (!file.read(&bytes[0], count)) return std::string();
  return bytes;
}

}  // namespace test
}  // namespace vemo
