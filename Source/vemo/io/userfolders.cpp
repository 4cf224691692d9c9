#include "vemo/io/userfolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "vemo/io/casttostring.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The one folder separator of these functions; backslashes are ordinary
// characters here.
constexpr char kSeparator = '/';

// A guessed home folder is reported once for each guess: the same guess made
// again is not repeated, but another one (HOME gone, then the password
// database without a home folder) is reported in its turn. The report waits
// while no log exists: the log's own constructor places its file through these
// functions, and making the log from here would recurse.
std::mutex g_homeReportMutex;
std::string g_reportedHomeProblem;
bool g_homePending = false;
bool g_homePendingIsError = false;
std::string g_homePendingMessage;

void ReportHomeProblem(const std::string& message, bool isError) {
  {
    std::lock_guard<std::mutex> lock(g_homeReportMutex);
    if (g_reportedHomeProblem == message) return;
    g_reportedHomeProblem = message;
    if (!CLog::HasInstance()) {
      g_homePending = true;
      g_homePendingIsError = isError;
      g_homePendingMessage = message;
      return;
    }
  }
  CLog* log = CLog::GetSingletonPtr();
  if (isError)
    log->Error();
  else
    log->Warning();
  *log << message << std::endl;
}

std::string HomeFromPasswordDatabase() {
  long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
  if (bufferSize <= 0) bufferSize = 16384;
  std::vector<char> buffer(static_cast<size_t>(bufferSize));
  passwd record{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &record, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr)
    return std::string();
  return found->pw_dir;
}

// The folder below which both per-user roots lie.
std::string GetHomeFolder() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] != '\0') return home;
  std::string fromDatabase = HomeFromPasswordDatabase();
  if (!fromDatabase.empty()) {
    ReportHomeProblem(
        "HOME is not set; using the home folder " + fromDatabase + " of the password database",
        false);
    return fromDatabase;
  }
  ReportHomeProblem(
      "HOME is not set and the account has no home folder; per-user files go to the working "
      "folder",
      true);
  return ".";
}

std::string HiddenPath(const std::string& relativeName) {
  return GetHomeFolder() + "/.Tazzle/" + relativeName;
}

std::string VisiblePath(const std::string& relativeName) {
  return GetHomeFolder() + "/Tazzle/" + relativeName;
}

std::string ReadPathIn(const std::string& candidate, const std::string& relativeName) {
  return FileExists(candidate) ? candidate : relativeName;
}

std::string WritePathIn(const std::string& path) {
  CreateFolder(GetFolderFromPath(path));
  return path;
}

// Logs the refusal of an outside name; true when the name may be used.
bool CheckOutsideName(const std::string& relativeName) {
  std::string why;
  if (IsSafeRelativeName(relativeName, &why)) return true;
  std::string shown;
  for (char c : relativeName) shown += (c == '\0') ? std::string("\\0") : std::string(1, c);
  CLog::GetSingletonPtr()->Error()
      << "Refused the file name \"" << shown << "\": " << why << std::endl;
  return false;
}

}  // namespace

std::string GetReadPath(const std::string& relativeName) {
  return ReadPathIn(HiddenPath(relativeName), relativeName);
}

std::string GetHiddenRoot() {
  return GetHomeFolder() + "/.Tazzle";
}

std::string GetVisibleRoot() {
  return GetHomeFolder() + "/Tazzle";
}

bool IsInUserFolders(const std::string& path) {
  if (path.find("/../") != std::string::npos) return false;
  for (const std::string& root : {HiddenPath(""), VisiblePath("")}) {
    if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) return true;
  }
  return false;
}

std::string GetVisibleReadPath(const std::string& relativeName) {
  return ReadPathIn(VisiblePath(relativeName), relativeName);
}

std::string GetWritePath(const std::string& relativeName) {
  return WritePathIn(HiddenPath(relativeName));
}

std::string GetVisibleWritePath(const std::string& relativeName) {
  return WritePathIn(VisiblePath(relativeName));
}

std::string GetTempPath(const std::string& relativeName) {
  return GetWritePath("temp/" + relativeName);
}

bool IsSafeRelativeName(const std::string& relativeName, std::string* why) {
  const char* reason = nullptr;
  if (relativeName.empty()) {
    reason = "the name is empty";
  } else if (relativeName.find('\0') != std::string::npos) {
    reason = "the name holds a NUL character";
  } else if (relativeName[0] == kSeparator) {
    reason = "the name is absolute";
  } else {
    size_t start = 0;
    while (start <= relativeName.size()) {
      size_t end = relativeName.find(kSeparator, start);
      if (end == std::string::npos) end = relativeName.size();
      if (relativeName.compare(start, end - start, "..") == 0) {
        reason = "the name holds a \"..\" component";
        break;
      }
      start = end + 1;
    }
  }
  if (reason == nullptr) return true;
  if (why != nullptr) *why = reason;
  return false;
}

std::string GetCheckedReadPath(const std::string& relativeName) {
  return CheckOutsideName(relativeName) ? GetReadPath(relativeName) : std::string();
}

std::string GetCheckedVisibleReadPath(const std::string& relativeName) {
  return CheckOutsideName(relativeName) ? GetVisibleReadPath(relativeName) : std::string();
}

std::string GetCheckedWritePath(const std::string& relativeName) {
  return CheckOutsideName(relativeName) ? GetWritePath(relativeName) : std::string();
}

std::string GetCheckedVisibleWritePath(const std::string& relativeName) {
  return CheckOutsideName(relativeName) ? GetVisibleWritePath(relativeName) : std::string();
}

std::string GetCheckedTempPath(const std::string& relativeName) {
  return CheckOutsideName(relativeName) ? GetTempPath(relativeName) : std::string();
}

namespace {

// Any entry, a link that leads nowhere included: its name is taken.
bool EntryExists(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

}  // namespace

std::string GetUniqueFileName(const std::string& base, const std::string& extension) {
  if (!EntryExists(base + "." + extension)) return base;
  for (unsigned long number = 1;; ++number) {
    std::string candidate = base + CastToString(number);
    if (!EntryExists(candidate + "." + extension)) return candidate;
  }
}

bool FileExists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

std::string GetFileTimeText(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_time_type written = std::filesystem::last_write_time(path, error);
  if (error) return std::string();
  // Before C++20 the file clock cannot be converted to calendar time directly.
  // Its epoch lies a whole number of seconds away from the system clock's, so
  // the offset measured now, rounded to seconds, converts exactly. The two
  // readings are rounded as one difference: rounded apart, a half-second
  // falling between them would put the offset a second out.
  using namespace std::chrono;
  const auto fileNow = std::filesystem::file_time_type::clock::now();
  const auto systemNow = system_clock::now();
  const seconds epochOffset =
      round<seconds>(duration_cast<nanoseconds>(fileNow.time_since_epoch()) -
                     duration_cast<nanoseconds>(systemNow.time_since_epoch()));
  const seconds writtenSeconds = floor<seconds>(written.time_since_epoch()) - epochOffset;
  const std::time_t when = static_cast<std::time_t>(writtenSeconds.count());
  std::tm local{};
  if (localtime_r(&when, &local) == nullptr) return std::string();
  char text[32];
  if (std::strftime(text, sizeof text, "%y%m%d%H%M", &local) == 0) return std::string();
  return text;
}

void CreateFolder(const std::string& path) {
  if (path.empty()) return;
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return;
  CreateFolder(GetFolderFromPath(path));
  std::filesystem::create_directory(path, error);
}

std::string GetFolderFromPath(const std::string& path) {
  const size_t last = path.rfind(kSeparator);
  return last == std::string::npos ? std::string() : path.substr(0, last);
}

std::string GetFileNameFromPath(const std::string& path) {
  const size_t last = path.rfind(kSeparator);
  return last == std::string::npos ? std::string() : path.substr(last + 1);
}

std::string GetFileNameWithoutExtension(const std::string& path) {
  const std::string fileName = GetFileNameFromPath(path);
  const size_t dot = fileName.rfind('.');
  return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string GetFileExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return std::string();
  return StringToLower(path.substr(dot + 1));
}

bool TakeUnreportedHomeProblem(std::string* message, bool* isError) {
  std::lock_guard<std::mutex> lock(g_homeReportMutex);
  if (!g_homePending) return false;
  g_homePending = false;
  if (message != nullptr) *message = g_homePendingMessage;
  if (isError != nullptr) *isError = g_homePendingIsError;
  return true;
}

}  // namespace vemo
