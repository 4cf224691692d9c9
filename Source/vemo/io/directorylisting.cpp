/*
 * Lists one folder by splitting a path into folder and mask and testing each entry against the
 * mask. The readers clear the names, run Scan once per kind of entry and then set the cursor,
 * which GetNext moves along. The cursor is an iterator into the object's own list, so whatever
 * replaces the names must set it again.
 */
#include "vemo/io/directorylisting.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

const char kStar[] = "*";

bool EndsWith(const std::string& text, char c) {
  return !text.empty() && text.back() == c;
}

}  // namespace

CDirectoryListing::CDirectoryListing() : m_cursor(m_names.end()) {}

CDirectoryListing::CDirectoryListing(const std::string& path) : m_cursor(m_names.end()) {
  ReadFolders(path);
}

CDirectoryListing::~CDirectoryListing() = default;

CDirectoryListing::CDirectoryListing(const CDirectoryListing& other)
    : m_names(other.m_names), m_cursor(m_names.end()) {
  *this = other;
}

// An iterator into the other list is useless here, so the place travels as a count: with the
// cursor on the second of three names the offset is 1, and it is stepped off again from the start
// of the new list.
CDirectoryListing& CDirectoryListing::operator=(const CDirectoryListing& other) {
  if (this == &other) return *this;
  const auto offset =
      std::distance(other.m_names.begin(), std::list<std::string>::const_iterator(other.m_cursor));
  m_names = other.m_names;
  m_cursor = std::next(m_names.begin(), offset);
  return *this;
}

void CDirectoryListing::ReadAll(const std::string& path) {
  m_names.clear();
  Scan(path, true);
  Scan(path, false);
  // The cursor is set after the scans: taken on the empty list it would be the end, and would stay
  // there while names are appended.
  m_cursor = m_names.begin();
}

void CDirectoryListing::ReadFiles(const std::string& path) {
  m_names.clear();
  Scan(path, false);
  m_cursor = m_names.begin();
}

void CDirectoryListing::ReadFolders(const std::string& path) {
  m_names.clear();
  Scan(path, true);
  m_cursor = m_names.begin();
}

// At the end the cursor stays put, so further calls are harmless. Scan stores no empty name, so an
// empty result means the end.
std::string CDirectoryListing::GetNext() {
  if (m_cursor == m_names.end()) return std::string();
  return *m_cursor++;
}

bool CDirectoryListing::IsAtEnd() const {
  return m_cursor == m_names.end();
}

std::string CDirectoryListing::GetFirst() {
  Rewind();
  return GetNext();
}

void CDirectoryListing::Rewind() {
  m_cursor = m_names.begin();
}

void CDirectoryListing::Clear() {
  m_names.clear();
  m_cursor = m_names.end();
}

// Turns backslashes into slashes and trims spaces and tabs at both ends, keeping those inside.
// Text of blanks alone becomes empty.
std::string CDirectoryListing::NormalizePath(const std::string& path) {
  std::string result = path == "." ? std::string("./*.*") : path;
  for (char& c : result)
    if (c == '\\') c = '/';
  const std::string blanks = " \t";
  const std::string::size_type first = result.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  const std::string::size_type last = result.find_last_not_of(blanks);
  return result.substr(first, last - first + 1);
}

std::string CDirectoryListing::GetMask(const std::string& normalizedPath) {
  const std::string::size_type slash = normalizedPath.rfind('/');
  if (slash == std::string::npos) return normalizedPath;
  const std::string last = normalizedPath.substr(slash + 1);
  if (last.find('.') != std::string::npos) return last;
  return "*.*";
}

std::string CDirectoryListing::GetFolder(const std::string& normalizedPath) {
  const std::string::size_type slash = normalizedPath.rfind('/');
  if (slash == std::string::npos) return ".";
  std::string folder = normalizedPath.substr(0, slash);
  if (EndsWith(folder, '/')) folder.pop_back();
  return folder;
}

// Looks for the mask's fixed parts from left to right, each after the end of the one before.
// Taking the earliest place leaves the most room for the parts that follow.
bool CDirectoryListing::MatchesMask(const std::string& name, const std::string& mask) {
  const std::vector<std::string> parts = Split(kStar, mask);
  if (parts.empty()) return true;
  const bool anchoredAtStart = mask.front() != '*';
  const bool anchoredAtEnd = mask.back() != '*';

  std::string::size_type searchFrom = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    std::string::size_type place;
    // The last part must sit at the very end of the name, so its place is computed: for "*.xml"
    // and "level.xml" it is 9 - 4 = 5. The searchFrom test stops parts from sharing characters:
    // "a*a" does not match "a".
    if (i + 1 == parts.size() && anchoredAtEnd) {
      if (part.size() > name.size()) return false;
      place = name.size() - part.size();
      if (place < searchFrom || name.compare(place, part.size(), part) != 0) return false;
    } else {
      place = name.find(part, searchFrom);
      if (place == std::string::npos) return false;
    }
    // Also settles a mask without a star: "a.txt" is found at place 1 in "xa.txt" and refused.
    if (i == 0 && anchoredAtStart && place != 0) return false;
    searchFrom = place + part.size();
  }
  return true;
}

void CDirectoryListing::Scan(const std::string& path, bool wantFolders) {
  const std::string normalized = NormalizePath(path);
  const std::string mask = GetMask(normalized);
  const std::string folder = GetFolder(normalized);

  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) {
    std::fprintf(stderr, "warning: failed to open directory '%s'\n", folder.c_str());
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat status;
    // stat follows links, so a link to a folder counts as a folder; an entry whose target cannot
    // be examined is skipped.
    if (stat((folder + "/" + name).c_str(), &status) != 0) continue;
    const bool isFolder = S_ISDIR(status.st_mode);
    if (isFolder != wantFolders) continue;
    if (name.empty() || name == "." || name == "..") continue;
    AddIfMatching(name, isFolder, mask);
  }
  closedir(dir);
}

void CDirectoryListing::AddIfMatching(const std::string& name, bool isFolder,
                                      const std::string& mask) {
  // A folder is tested with a "." appended, so that "*.*" takes in every folder.
  if (MatchesMask(isFolder ? name + "." : name, mask)) m_names.push_back(name);
}

}  // namespace vemo
