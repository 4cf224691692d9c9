/*
 * Reads one directory at a time into a list of bare names, filtered by kind, and hands them out
 * through a cursor. The public listing calls all end in List, which replaces the names and sets
 * the cursor to the first one. FolderExists borrows the same list for its lookup and then restores
 * names and cursor, so it can be called in the middle of a walk.
 */
#include "vemo/utils/archive/filepackerlisting.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace vemo {

CFilePackerListing::CFilePackerListing(const std::string& path) {
  ListFolders(path, true);
}

void CFilePackerListing::ListAll(const std::string& path, bool addMask) {
  List(path, addMask, EKind::kAll);
}

void CFilePackerListing::ListFiles(const std::string& path, bool addMask) {
  List(path, addMask, EKind::kFiles);
}

void CFilePackerListing::ListFolders(const std::string& path, bool addMask) {
  List(path, addMask, EKind::kFolders);
}

std::string CFilePackerListing::FolderPrefix(const std::string& path) {
  std::string prefix = path;
  if (prefix.size() > 2 && prefix.compare(prefix.size() - 3, 3, "*.*") == 0)
    prefix.resize(prefix.size() - 3);
  // Tested before the "/" is added: a bare "*.*" lists the working folder,
  // not the root.
  if (prefix.empty()) return "./";
  if (prefix.back() != '/') prefix += '/';
  return prefix;
}

void CFilePackerListing::List(std::string path, bool addMask, EKind kind) {
  if (addMask) path += "/*.*";
  Clear();
  const std::string prefix = FolderPrefix(path);
  DIR* dir = opendir(prefix.c_str());
  if (dir == nullptr) {
    std::printf("Error opening directory '%s': %s\n", path.c_str(), std::strerror(errno));
    m_cursor = m_names.begin();
    return;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat status;
    // stat follows symbolic links: a link to a folder counts as a folder, and a dangling link is
    // skipped.
    if (stat((prefix + name).c_str(), &status) != 0) {
      if (kind == EKind::kFiles)
        std::printf("Error reading stat '%s': %s\n", name.c_str(), std::strerror(errno));
      continue;
    }
    const bool isFolder = S_ISDIR(status.st_mode);
    if (kind == EKind::kFiles && isFolder) continue;
    if (kind == EKind::kFolders && !isFolder) continue;
    // Without this, a recursive caller would descend into "." again and again.
    if (name.empty() || name == "." || name == "..") continue;
    m_names.push_back(name);
  }
  closedir(dir);
  // Clear left the cursor at the end, and it stays there while names are appended, so it must be
  // moved to the front.
  m_cursor = m_names.begin();
}

bool CFilePackerListing::FolderExists(const std::string& path) {
  const bool cursorWasAtEnd = IsAtEnd();
  // Kept as a distance, with the end noted apart, because an end iterator does not follow names
  // moved to another list.
  const auto cursorOffset = cursorWasAtEnd ? 0 : std::distance(m_names.cbegin(), m_cursor);
  std::list<std::string> setAside = std::move(m_names);

  const std::string::size_type slash = path.rfind('/');
  const std::string parent = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
  const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
  ListFolders(parent, true);
  bool found = false;
  for (const std::string& name : m_names) found = found || name == last;

  m_names = std::move(setAside);
  m_cursor = cursorWasAtEnd ? m_names.cend() : std::next(m_names.cbegin(), cursorOffset);
  return found;
}

std::string CFilePackerListing::GetNext() {
  if (IsAtEnd()) return std::string();
  return *m_cursor++;
}

std::string CFilePackerListing::GetCurrent() const {
  return IsAtEnd() ? std::string() : *m_cursor;
}

bool CFilePackerListing::IsAtEnd() const {
  return m_cursor == m_names.end();
}

void CFilePackerListing::Clear() {
  m_names.clear();
  // Clearing invalidates an iterator to any name, so the cursor is set anew.
  m_cursor = m_names.end();
}

}  // namespace vemo
