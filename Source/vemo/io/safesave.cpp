#include "vemo/io/safesave.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>
#include <vector>

#include "vemo/io/keptaside.h"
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
  if (root.empty() || root == "/") return false;
  return path.compare(0, root.size(), root) == 0 &&
         (path.size() == root.size() || path[root.size()] == '/');
}

// Whether a link's target folder lies inside the game's folders: the home
// folder that holds the two per-user roots, and the working folder, all by
// their real paths, so a root reached through a link of its own counts as
// where it leads. A root that is "/" itself holds every path and is no game
// folder; `rootSkipped` tells that one was left out.
bool IsInGameFolders(const std::string& folder, bool* rootSkipped) {
  *rootSkipped = false;
  const std::string real = RealPathOf(folder);
  if (real.empty()) return false;
  for (const std::string& root : {GetFolderFromPath(GetHiddenRoot()), std::string(".")}) {
    const std::string realRoot = RealPathOf(root.empty() ? std::string("/") : root);
    if (realRoot == "/") *rootSkipped = true;
    if (IsWithin(real, realRoot)) return true;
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

// Makes a finished rename last: without it a crash soon after can bring the
// folder back with its old entry.
void SyncFolderOf(const std::string& fileName) {
  const int fd = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// What the rules say of a name: where its chain of links ends, whether it
// was a link, whether its end exists, and, when it is refused, why.
struct STargetCheck {
  std::string end;
  bool wasLink = false;
  bool exists = false;
  int lookError = 0;  // errno of the look at the end when it does not exist
  UserFileOpened refusal = UserFileOpened::kOpened;
  const char* why = nullptr;
};

// The one check of a name before it is saved or opened: a name that is a
// link leads to a regular file or to nothing, in the game's folders; a name
// that is no link is a regular file, nothing, or (when `folderPasses`) a
// folder.
STargetCheck CheckTarget(const std::string& fileName, bool folderPasses) {
  STargetCheck check;
  if (!FollowLinks(fileName, &check.end, &check.wasLink)) {
    check.refusal = UserFileOpened::kNoLinkEnd;
    check.why = "its chain of links does not end";
    return check;
  }
  struct stat status;
  check.exists = ::lstat(check.end.c_str(), &status) == 0;
  if (!check.exists) check.lookError = errno;
  if (check.exists && !S_ISREG(status.st_mode) &&
      !(S_ISDIR(status.st_mode) && folderPasses && !check.wasLink)) {
    check.refusal = UserFileOpened::kNotRegular;
    check.why = check.wasLink ? "its link leads to something that is not a regular file"
                              : "it is not a regular file";
    return check;
  }
  bool rootSkipped = false;
  if (check.wasLink && !IsInGameFolders(FolderOf(check.end), &rootSkipped)) {
    check.refusal = UserFileOpened::kLinkOutside;
    check.why = rootSkipped ? "its link leads outside the game's folders (a home or working "
                              "folder of \"/\" is not taken for one)"
                            : "its link leads outside the game's folders";
  }
  return check;
}

const char kHeldWhy[] = "it could not be read nor moved aside, and is kept as it is";
const char kHardLinkWhy[] =
    "it has more than one hard link, and another may lie outside the game's folders";

void LogOpenRefusal(const std::string& fileName, const char* why) {
  CLog::GetSingletonPtr()->Error()
      << "Refused to open " << EscapeControlCharacters(fileName) << ": " << why << std::endl;
}

}  // namespace

bool CheckSaveTarget(const std::string& fileName, std::string* target) {
  if (fileName.empty()) return false;
  const STargetCheck check = CheckTarget(fileName, true);
  if (check.why != nullptr) {
    LogRefusal(fileName, check.why);
    return false;
  }
  if (IsHeldUnreadable(fileName) || IsHeldUnreadable(check.end)) {
    LogRefusal(fileName, kHeldWhy);
    return false;
  }
  if (target != nullptr) *target = check.end;
  return true;
}

int OpenUserFileQuietly(const std::string& fileName, UserFileOpening opening,
                        UserFileOpened* result, const char** why) {
  const char* unused = nullptr;
  if (why == nullptr) why = &unused;
  *result = UserFileOpened::kMissing;
  *why = nullptr;
  if (fileName.empty()) return -1;
  const STargetCheck check = CheckTarget(fileName, false);
  if (check.why != nullptr) {
    *result = check.refusal;
    *why = check.why;
    return -1;
  }
  const bool reading = opening == UserFileOpening::kRead;
  if (!reading && (IsHeldUnreadable(fileName) || IsHeldUnreadable(check.end))) {
    *result = UserFileOpened::kNotRegular;
    *why = kHeldWhy;
    return -1;
  }
  if (reading && !check.exists) {
    // A link that leads nowhere is there, but holds nothing to read.
    if (check.wasLink) {
      *result = UserFileOpened::kNotRegular;
      *why = "its link leads nowhere";
    } else if (check.lookError != ENOENT && check.lookError != ENOTDIR) {
      *result = UserFileOpened::kUnopenable;
    }
    return -1;
  }
  // The end itself, never a link put there since: O_NOFOLLOW. Not blocking, so
  // a FIFO put there meanwhile is refused rather than waited on.
  int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  if (reading) {
    flags |= O_RDONLY;
  } else {
    flags |= O_WRONLY | O_CREAT;
    if (opening == UserFileOpening::kAppend) flags |= O_APPEND;
  }
  const int fd = ::open(check.end.c_str(), flags, 0666);
  if (fd < 0) {
    if (errno == ELOOP || errno == ENXIO) {
      // A link or a FIFO without a reader put there since the look.
      *result = UserFileOpened::kNotRegular;
      *why = "it is not a regular file";
    } else {
      *result = reading && errno == ENOENT ? UserFileOpened::kMissing : UserFileOpened::kUnopenable;
    }
    return -1;
  }
  struct stat status;
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    *result = UserFileOpened::kNotRegular;
    *why = "it is not a regular file";
    return -1;
  }
  // A second name of the same file may lie anywhere on its file system: a
  // write in place would reach it, so it is refused like a link out.
  if (!reading && status.st_nlink > 1) {
    ::close(fd);
    *result = UserFileOpened::kLinkOutside;
    *why = kHardLinkWhy;
    return -1;
  }
  const int fileFlags = ::fcntl(fd, F_GETFL);
  if (fileFlags < 0 || ::fcntl(fd, F_SETFL, fileFlags & ~O_NONBLOCK) != 0 ||
      (opening == UserFileOpening::kTruncate && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    *result = UserFileOpened::kUnopenable;
    return -1;
  }
  *result = UserFileOpened::kOpened;
  return fd;
}

int OpenUserFile(const std::string& fileName, UserFileOpening opening, UserFileOpened* result) {
  UserFileOpened opened = UserFileOpened::kMissing;
  const char* why = nullptr;
  const int fd = OpenUserFileQuietly(fileName, opening, &opened, &why);
  if (why != nullptr) LogOpenRefusal(fileName, why);
  if (result != nullptr) *result = opened;
  return fd;
}

bool IsRefusal(UserFileOpened result) {
  return result == UserFileOpened::kNotRegular || result == UserFileOpened::kLinkOutside ||
         result == UserFileOpened::kNoLinkEnd;
}

const char* DescribeUserFileOpened(UserFileOpened result) {
  switch (result) {
    case UserFileOpened::kOpened:
      return "opened";
    case UserFileOpened::kMissing:
      return "it does not exist";
    case UserFileOpened::kUnopenable:
      return "the system refused to open it";
    case UserFileOpened::kNotRegular:
      return "it is not a regular file, nor a link to one";
    case UserFileOpened::kLinkOutside:
      return "its link leads outside the game's folders";
    case UserFileOpened::kNoLinkEnd:
      return "its chain of links does not end";
  }
  return "it cannot be opened";
}

bool WriteAllBytes(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool WriteUserFile(const std::string& fileName, const std::string& bytes, UserFileOpening opening) {
  if (opening == UserFileOpening::kRead) return false;
  const int fd = OpenUserFile(fileName, opening);
  if (fd < 0) return false;
  const bool written = WriteAllBytes(fd, bytes.data(), bytes.size());
  return ::close(fd) == 0 && written;
}

std::string TemporaryFileNameFor(const std::string& target) {
  return target + ".tmp";
}

bool IsMkstempRest(const std::string& rest) {
  if (rest.size() != 6) return false;
  for (const char c : rest)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

void RemoveOldTemporaryFiles(const std::string& target,
                             const std::function<bool(const std::string& rest)>& isLeftover,
                             const std::string& mark) {
  const std::string folder = FolderOf(target);
  const std::string::size_type slash = target.rfind('/');
  const std::string prefix =
      (slash == std::string::npos ? target : target.substr(slash + 1)) + mark;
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
  bool written = WriteAllBytes(fd, bytes.data(), bytes.size());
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
