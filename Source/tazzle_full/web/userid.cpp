#include "tazzle_full/web/userid.h"

#include <sys/stat.h>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/filereading.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/scrambler/scrambler.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

constexpr char kUserIdFile[] = "userid.txt";
// The identities the game makes: 16 to 32 random characters behind the
// scrambler's two lead bytes, four hexadecimal digits each.
constexpr std::string::size_type kMinUserIdLength = 4 * (16 + 2);
constexpr std::string::size_type kMaxUserIdLength = 4 * (32 + 2);
// The most of the file that is looked at: the identity's line with room for a
// carriage return and blanks. A longer file holds no identity of the game.
constexpr std::size_t kMaxUserIdFileBytes = 4096;

// Something that is no identity of the game (a file cut short, too large or
// unreadable, say) is kept for the player rather than written over; a
// per-user file only. A link stays as it is: the save of the new identity
// refuses to write through one that leads out of the game's folders.
void KeepAsideUnlessLink(const std::string& path) {
  struct stat status;
  const bool link = ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
  if (!link) vemo::KeepFileAside(path);
}

// The identity on the first line of the file, or the empty text.
std::string ReadIdentityLine(const std::string& path) {
  std::string bytes;
  const vemo::EOutsideRead result = vemo::ReadOutsideFile(path, kMaxUserIdFileBytes, &bytes);
  if (result != vemo::EOutsideRead::kRead) {
    if (result != vemo::EOutsideRead::kMissing)
      vemo::CLog::GetSingletonPtr()->Warning()
          << "Player identity file refused, " << vemo::DescribeOutsideRead(result) << ": "
          << vemo::EscapeControlCharacters(path) << std::endl;
    // The new identity would replace such a file; a folder, device or link
    // out of the game's folders is no file that could be lost that way.
    if (result == vemo::EOutsideRead::kTooLarge || result == vemo::EOutsideRead::kUnreadable)
      KeepAsideUnlessLink(path);
    return std::string();
  }
  const std::string line = bytes.substr(0, bytes.find('\n'));
  if (IsValidUserId(line)) return line;
  if (!bytes.empty()) KeepAsideUnlessLink(path);
  return std::string();
}

std::string& ProgramCache() {
  static std::string cache;
  return cache;
}

}  // namespace

bool IsValidUserId(const std::string& id) {
  if (id.size() < kMinUserIdLength || id.size() > kMaxUserIdLength || id.size() % 4 != 0)
    return false;
  for (char c : id) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

std::string ReadUserIdFile() {
  const std::string kept = ReadIdentityLine(vemo::GetReadPath(kUserIdFile));
  if (!kept.empty()) return kept;
  const int length = vemo::RandomInt(16, 32);
  const std::string id =
      vemo::ScrambleText(RandomString(static_cast<unsigned>(length)), std::string(kUserIdKey));
  const std::string path = vemo::GetWritePath(kUserIdFile);
  // A link to a device, a FIFO or out of the game's folders is refused there,
  // with a line in the log: the identity then holds for this run only, and
  // the player is told.
  if (!vemo::SaveFileSafely(path, id + "\n")) vemo::NoteFileNotSaved(path);
  return id;
}

std::string GetUserId(std::string& cache) {
  if (cache.empty()) cache = ReadUserIdFile();
  return cache;
}

std::string GetUserId() {
  return GetUserId(ProgramCache());
}

}  // namespace tazzle
