/*
 * Decides whether a data file name may be opened and returns the path to open. CheckedPath tests
 * the written form first, then resolves links and compares the real location with the data
 * folders, and last looks at file type and size. An empty text stands for refusal throughout, and
 * the public functions turn it into a warning or a fallback.
 */
#include "tazzle_full/utils/confinedfilename.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

namespace fs = std::filesystem;

const char* const kDataFolder = "data";

bool IsControlCharacter(char c) {
  // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20, so UTF-8
  // names would be refused.
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// The written form of the name: relative, "data" first, no "..", no backslash,
// no control character.
bool HasAcceptableForm(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  for (char c : name)
    if (c == '\\' || IsControlCharacter(c)) return false;
  size_t start = 0;
  bool first = true;
  // Whole components are compared: "data/a.png" gives "data" and "a.png", while "database/a.png"
  // fails on its first one.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string component = name.substr(start, end - start);
    if (component == "..") return false;
    if (first && component != kDataFolder) return false;
    first = false;
    start = end + 1;
  }
  return true;
}

// The folder with every link resolved, or empty when it does not exist.
fs::path CanonicalFolder(const std::string& folder) {
  // The error code overloads report a missing folder without throwing.
  std::error_code error;
  fs::path resolved = fs::canonical(folder, error);
  if (error || !fs::is_directory(resolved, error)) return fs::path();
  return resolved;
}

bool LiesInside(const fs::path& file, const fs::path& folder) {
  // An empty folder text would match the start of every absolute path, and the "/" test would then
  // pass too.
  if (folder.empty()) return false;
  const std::string f = file.string();
  const std::string d = folder.string();
  // The separator test keeps "/g/database/x" out of "/g/data". Both paths must already be
  // canonical, as this compares text only.
  return f.size() > d.size() && f.compare(0, d.size(), d) == 0 && f[d.size()] == '/';
}

std::string ShownName(const std::string& name) {
  std::string shown;
  for (char c : name) {
    if (IsControlCharacter(c)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string CheckedPath(const std::string& name) {
  if (!HasAcceptableForm(name)) return std::string();
  const std::string readPath = vemo::GetReadPath(name);
  std::error_code error;
  // Fails for a file that does not exist, so a missing file is refused like a forbidden one.
  const fs::path resolved = fs::canonical(readPath, error);
  if (error) return std::string();
  // The per-user data folder exists only when the read path finds it there.
  const std::string userData = vemo::GetReadPath(kDataFolder);
  const bool inside = LiesInside(resolved, CanonicalFolder(kDataFolder)) ||
                      (userData != kDataFolder && LiesInside(resolved, CanonicalFolder(userData)));
  if (!inside) return std::string();
  const fs::file_status status = fs::status(resolved, error);
  if (error || !fs::is_regular_file(status)) return std::string();
  const std::uintmax_t size = fs::file_size(resolved, error);
  // Exactly 16777216 bytes still pass; one more is refused.
  if (error || size > kMaxConfinedFileSize) return std::string();
  return readPath;
}

}  // namespace

std::string GetConfinedReadPath(const std::string& name) {
  if (name.empty()) return std::string();
  std::string path = CheckedPath(name);
  if (path.empty())
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Refused file name: " << ShownName(name) << std::endl;
  return path;
}

// The fallback is returned without any check, so it must be a name the caller can vouch for.
std::string ConfineDataFileName(const std::string& name, const std::string& fallback) {
  return GetConfinedReadPath(name).empty() ? fallback : name;
}

}  // namespace tazzle
