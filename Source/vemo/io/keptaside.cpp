#include "vemo/io/keptaside.h"

#include <cstdio>
#include <mutex>

#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

std::mutex& NoticesLock() {
  static std::mutex lock;
  return lock;
}

std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

}  // namespace

bool KeepFileAside(const std::string& fileName) {
  if (!IsInUserFolders(fileName)) return false;
  const std::string aside = fileName + ".broken";
  // The link itself, not what it names, when the file is a symbolic link.
  const bool moved = std::rename(fileName.c_str(), aside.c_str()) == 0;
  if (moved) {
    CLog::GetSingletonPtr()->Warning()
        << "Unreadable file moved aside: " << EscapeControlCharacters(fileName) << " -> "
        << EscapeControlCharacters(aside) << std::endl;
  } else {
    CLog::GetSingletonPtr()->Error()
        << "Unreadable file could not be moved aside: " << EscapeControlCharacters(fileName)
        << std::endl;
  }
  std::lock_guard<std::mutex> hold(NoticesLock());
  Notices().push_back(fileName);
  return moved;
}

std::vector<std::string> TakeFilesKeptAside() {
  std::lock_guard<std::mutex> hold(NoticesLock());
  std::vector<std::string> taken;
  taken.swap(Notices());
  return taken;
}

}  // namespace vemo
