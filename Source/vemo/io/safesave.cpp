#include "vemo/io/safesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <vector>

#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The system's own bound on a chain of links; a longer chain, or a loop, is
// refused.
constexpr int kMaxLinkHops = 40;

std::mutex g_saveMutex;

void LogRefusal(const std::string& fileName, const char* why) {
  CLog::GetSingletonPtr()->Error() << "Refused to save " << EscapeControlCharacters(fileName)
                                   << ": " << why << std::endl;
}

std::string FolderOf(const std::string& fileName) {
  const std::string::size_type slash = fileName.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : fileName.substr(0, slash);
}

// The real path of an existing folder; empty when it cannot be resolved.
std::string RealPathOf(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return std::string();
  std::string real = resolved;
  ::free(resolved);
  return real;
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (root.empty()) return false;
  if (root == "/") return true;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// Whether a link's target folder lies inside the game's folders: the home
// folder that holds the two per-user roots, and the working folder, all by
// their real paths, so a root reached through a link of its own counts as
// where it leads.
bool IsInGameFolders(const std::string& folder) {
  const std::string real = RealPathOf(folder);
  if (real.empty()) return false;
  for (const std::string& root : {GetFolderFromPath(GetHiddenRoot()), std::string(".")}) {
    if (IsWithin(real, RealPathOf(root))) return true;
  }
  return false;
}

// The end of the chain of links that starts at `fileName`. False when the
// chain is too long or a link cannot be read.
bool FollowLinks(const std::string& fileName, std::string* target, bool* wasLink) {
  std::string current = fileName;
  *wasLink = false;
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat status;
    if (::lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
      *target = current;
      return true;
    }
    *wasLink = true;
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return false;
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    if (next[0] != '/') {
      const std::string::size_type slash = current.rfind('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = next;
  }
  return false;
}

bool WriteAll(int fd, const std::string& bytes) {
  const char* data = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

// Makes a finished rename last: without it a crash soon after can bring the
// folder back with its old entry.
void SyncFolderOf(const std::string& fileName) {
  const int fd = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

bool CheckSaveTarget(const std::string& fileName, std::string* target) {
  if (fileName.empty()) return false;
  std::string end;
  bool wasLink = false;
  if (!FollowLinks(fileName, &end, &wasLink)) {
    LogRefusal(fileName, "its chain of links does not end");
    return false;
  }
  struct stat status;
  const bool exists = ::lstat(end.c_str(), &status) == 0;
  if (exists && !S_ISREG(status.st_mode) && !(S_ISDIR(status.st_mode) && !wasLink)) {
    LogRefusal(fileName, wasLink ? "its link leads to something that is not a regular file"
                                 : "it is not a regular file");
    return false;
  }
  if (wasLink && !IsInGameFolders(FolderOf(end))) {
    LogRefusal(fileName, "its link leads outside the game's folders");
    return false;
  }
  if (target != nullptr) *target = end;
  return true;
}

std::string TemporaryFileNameFor(const std::string& target) {
  return target + ".tmp";
}

void RemoveOldTemporaryFiles(const std::string& target,
                             const std::function<bool(const std::string& rest)>& isLeftover) {
  const std::string folder = FolderOf(target);
  const std::string::size_type slash = target.rfind('/');
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + ".tmp";
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  std::vector<std::string> leftovers;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (isLeftover(name.substr(prefix.size()))) leftovers.push_back(folder + "/" + name);
  }
  ::closedir(listing);
  // The entries themselves: a leftover that is a link is removed, not followed.
  for (const std::string& path : leftovers) ::unlink(path.c_str());
}

std::string WriteTemporaryFile(const std::string& target, const std::string& bytes,
                               SavedFileAccess access) {
  if (target.empty()) return std::string();
  const std::string temporaryName = TemporaryFileNameFor(target);
  ::unlink(temporaryName.c_str());
  const mode_t mode = access == SavedFileAccess::kPrivate ? 0600 : 0666;
  const int fd =
      ::open(temporaryName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return std::string();
  bool written = WriteAll(fd, bytes);
  // The umask may only have taken bits away; a private file is exactly 0600.
  if (access == SavedFileAccess::kPrivate) {
    written = ::fchmod(fd, 0600) == 0 && written;
  } else {
    // A file the player narrowed (to 0600, say) stays as narrow; one its
    // owner can no longer read or write gets the usual mode back.
    struct stat old;
    struct stat made;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
        (old.st_mode & 0600) == 0600 && ::fstat(fd, &made) == 0) {
      const mode_t narrowed = made.st_mode & old.st_mode & 0777;
      if (narrowed != (made.st_mode & 0777)) written = ::fchmod(fd, narrowed) == 0 && written;
    }
  }
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written) {
    ::unlink(temporaryName.c_str());
    return std::string();
  }
  return temporaryName;
}

bool RenameTemporaryFile(const std::string& temporaryName, const std::string& target) {
  if (temporaryName.empty() || target.empty()) return false;
  if (std::rename(temporaryName.c_str(), target.c_str()) != 0) {
    ::unlink(temporaryName.c_str());
    return false;
  }
  SyncFolderOf(target);
  return true;
}

bool SaveFileSafely(const std::string& fileName, const std::string& bytes,
                    SavedFileAccess access,
                    const std::function<bool(const std::string& rest)>& isOldLeftover) {
  std::string target;
  if (!CheckSaveTarget(fileName, &target)) return false;
  std::lock_guard<std::mutex> lock(g_saveMutex);
  if (isOldLeftover) RemoveOldTemporaryFiles(target, isOldLeftover);
  return RenameTemporaryFile(WriteTemporaryFile(target, bytes, access), target);
}

}  // namespace vemo
