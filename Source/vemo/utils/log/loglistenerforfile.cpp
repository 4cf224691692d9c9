#include "vemo/utils/log/loglistenerforfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "vemo/io/safesave.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/version.h"

namespace vemo {

namespace {

#define VEMO_LOG_TEXT_OF(x) #x
#define VEMO_LOG_NUMBER_TEXT(x) VEMO_LOG_TEXT_OF(x)
#if defined(__clang__)
// Built from the numbers: __clang_version__ ends in a blank.
const char kCompilerText[] =
    "Clang " VEMO_LOG_NUMBER_TEXT(__clang_major__) "." VEMO_LOG_NUMBER_TEXT(
        __clang_minor__) "." VEMO_LOG_NUMBER_TEXT(__clang_patchlevel__);
#elif defined(__GNUC__)
const char kCompilerText[] = "GCC " __VERSION__;
#else
const char kCompilerText[] = "an unknown compiler";
#endif
#undef VEMO_LOG_NUMBER_TEXT
#undef VEMO_LOG_TEXT_OF

// The path opened last by any file listener of the process: opening it again
// appends instead of starting a new file.
std::mutex g_lastPathMutex;
std::string& LastOpenedPath() {
  static std::string* path = new std::string;  // never freed: used until exit
  return *path;
}

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// What a watch of a folder on the log's path reports: any change of a name in
// it (one of them may be the next folder or the file) and a move or removal of
// the folder itself.
constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;
// And of the file: a removal (its link count drops) or a move. The file's name
// changing is seen in its folder too; this catches a file reached by a link.
constexpr uint32_t kFileEvents = IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;

constexpr std::size_t kKeptLineCapacity = 4096;

// A watch descriptor that has events to read raises this signal (whose
// default is to be ignored, so a stray one harms nothing), and its handler
// counts. A listener reads its descriptor only when the count has moved since
// it last looked, so a line costs no call but its write while nothing on the
// path changes. The kernel raises the signal in the call that made the change:
// when this process removes or moves the file itself, the count has moved
// before that call returns.
constexpr int kWatchSignal = SIGURG;
// Without any signal seen, the watches are still read every this many lines,
// in case the signal is blocked or taken over.
constexpr unsigned kLinesBetweenReads = 64;

std::atomic<unsigned> g_watchSignals{0};
struct sigaction g_previousAction;

void OnWatchSignal(int signal, siginfo_t* info, void* context) {
  g_watchSignals.fetch_add(1, std::memory_order_relaxed);
  // Whoever had the signal before still gets it.
  if (g_previousAction.sa_flags & SA_SIGINFO) {
    if (g_previousAction.sa_sigaction != nullptr)
      g_previousAction.sa_sigaction(signal, info, context);
  } else if (g_previousAction.sa_handler != SIG_DFL && g_previousAction.sa_handler != SIG_IGN) {
    g_previousAction.sa_handler(signal);
  }
}

// Installs the handler once per process; false when it could not be.
bool WatchSignalInstalled() {
  static const bool installed = [] {
    static_assert(std::atomic<unsigned>::is_always_lock_free, "the handler must not lock");
    struct sigaction action = {};
    action.sa_sigaction = OnWatchSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    return ::sigaction(kWatchSignal, &action, &g_previousAction) == 0;
  }();
  return installed;
}

// Asks for the signal whenever the descriptor has events; false when it
// cannot be had, and the descriptor is read before every line instead.
bool SignalWhenReadable(int watchFd) {
  if (!WatchSignalInstalled()) return false;
  if (::fcntl(watchFd, F_SETSIG, kWatchSignal) != 0) return false;
  if (::fcntl(watchFd, F_SETOWN, ::getpid()) != 0) return false;
  const int flags = ::fcntl(watchFd, F_GETFL);
  return flags >= 0 && ::fcntl(watchFd, F_SETFL, flags | O_ASYNC | O_NONBLOCK) == 0;
}

void WriteAll(int fd, const char* data, std::size_t left) {
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    data += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

CLogListenerForFile::CLogListenerForFile() = default;

CLogListenerForFile::CLogListenerForFile(const std::string& path, const std::string& versionText,
                                         bool collect) {
  Open(path, versionText, collect);
}

CLogListenerForFile::~CLogListenerForFile() {
  Close();
}

void CLogListenerForFile::Open(const std::string& path, const std::string& versionText,
                               bool collect) {
  Close();
  m_file = std::make_unique<SOpenFile>();
  m_file->path = path;
  m_file->versionText = versionText;
  m_file->collect = collect;
  m_file->markers = {{1, "( ) "}, {3, "<!> "},  {2, "(!) "},
                     {0, "(d) "}, {-2, "(+) "}, {-1, "(-) "}};
  {
    std::lock_guard<std::mutex> lock(g_lastPathMutex);
    if (LastOpenedPath() == path) return;
    LastOpenedPath() = path;
  }
  // Emptied through the same guarded opening as every later line: a FIFO or
  // a link out of the game's folders at the path is never opened.
  const int fd = OpenLogFile(vemo::UserFileOpening::kTruncate);
  if (fd >= 0) ::close(fd);
  WriteHeader();
}

void CLogListenerForFile::Close() {
  if (!m_file) return;
  if (m_file->collect) WriteSummary();
  CloseFile();
  m_file.reset();
}

void CLogListenerForFile::CloseFile() {
  if (m_file->fd >= 0) ::close(m_file->fd);
  m_file->fd = -1;
  if (m_file->watchFd >= 0) ::close(m_file->watchFd);
  m_file->watchFd = -1;
}

int CLogListenerForFile::OpenLogFile(UserFileOpening opening) {
  UserFileOpened result = UserFileOpened::kMissing;
  const char* why = nullptr;
  const int fd = OpenUserFileQuietly(m_file->path, opening, &result, &why);
  // The log cannot log its own refusal: it goes to the standard error, once
  // per opening of the listener, while each later line tries again.
  if (why != nullptr && !m_file->refusalReported) {
    m_file->refusalReported = true;
    const std::string line =
        "Refused to open the log file " + EscapeControlCharacters(m_file->path) + ": " + why + "\n";
    WriteAll(STDERR_FILENO, line.data(), line.size());
  }
  return fd;
}

void CLogListenerForFile::OpenFile() {
  CloseFile();
  const int fd = OpenLogFile(UserFileOpening::kAppend);
  if (fd < 0) return;
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return;
  }
  m_file->fd = fd;
  m_file->device = static_cast<unsigned long long>(status.st_dev);
  m_file->inode = static_cast<unsigned long long>(status.st_ino);
  WatchPath();
  // The path may have changed between the opening and the watches: the next
  // line looks once more.
  m_file->lookAtPath = true;
}

void CLogListenerForFile::WatchPath() {
  const std::string& path = m_file->path;
  // A relative path follows the working folder, which no watch sees change.
  if (path.empty() || path[0] != '/') return;
  const int watchFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watchFd < 0) return;
  bool watched = ::inotify_add_watch(watchFd, path.c_str(), kFileEvents) >= 0;
  std::string folder = path;
  while (watched && folder.size() > 1) {
    const std::size_t slash = folder.find_last_of('/');
    folder.resize(slash == 0 ? 1 : slash);
    watched = ::inotify_add_watch(watchFd, folder.c_str(), kFolderEvents) >= 0;
  }
  if (!watched) {
    // Without every watch the path is looked at before each line instead.
    ::close(watchFd);
    return;
  }
  m_file->watchFd = watchFd;
  m_file->signalled = SignalWhenReadable(watchFd);
  m_file->seenSignals = g_watchSignals.load(std::memory_order_acquire);
  m_file->linesUnread = 0;
}

bool CLogListenerForFile::PathMayHaveMoved() {
  if (m_file->lookAtPath || m_file->watchFd < 0) return true;
  if (m_file->signalled) {
    const unsigned signals = g_watchSignals.load(std::memory_order_acquire);
    if (signals == m_file->seenSignals && ++m_file->linesUnread < kLinesBetweenReads) return false;
    m_file->seenSignals = signals;
    m_file->linesUnread = 0;
  }
  // An event is only a sign to look at the path: they are drained, not read.
  alignas(struct inotify_event) char events[4096];
  bool any = false;
  for (;;) {
    const ssize_t got = ::read(m_file->watchFd, events, sizeof events);
    if (got > 0) {
      any = true;
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return any;
    // The watches cannot be trusted any longer: look before every line.
    ::close(m_file->watchFd);
    m_file->watchFd = -1;
    return true;
  }
}

void CLogListenerForFile::Append(const char* data, std::size_t size) {
  // Cheap while nothing on the path changes, and it keeps the old promise: a
  // log file removed or moved away while the program runs is made again by
  // the next line.
  if (m_file->fd < 0 || PathMayHaveMoved()) {
    m_file->lookAtPath = false;
    struct stat status;
    const bool pathIsOpenFile = m_file->fd >= 0 && ::stat(m_file->path.c_str(), &status) == 0 &&
                                status.st_dev == m_file->device && status.st_ino == m_file->inode;
    if (!pathIsOpenFile) OpenFile();
    if (m_file->fd < 0) return;
  }
  WriteAll(m_file->fd, data, size);
}

CLogListenerForFile& CLogListenerForFile::SetMinimumLevel(int level) {
  m_minimumLevel = level;
  return *this;
}

void CLogListenerForFile::OnLog(const std::string& text, int type) {
  if (!m_file) return;
  if (type >= 0 && type < m_minimumLevel) return;
  WriteLine(text, type);
}

void CLogListenerForFile::WriteLine(const std::string& text, int type) {
  if (m_file->collect && (type == 2 || type == 3)) {
    const std::tm local = LocalTimeNow();
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    m_file->problems.push_back(std::string(clock) + (type == 2 ? " [WARNING] " : " [ERROR] ") +
                               text);
  }
  if (type == -2) ++m_file->depth;
  if (type == -1) --m_file->depth;
  if (text.empty()) return;

  std::string& line = m_line;
  line.clear();
  auto marker = m_file->markers.find(type);
  if (marker != m_file->markers.end()) line = marker->second;
  if (m_file->depth < 1) {
    m_file->depth = 0;
  } else {
    for (int level = 0; level < m_file->depth; ++level) line += m_file->indentUnit;
  }
  line += text;
  Append(line);
  // A very long line gives its storage back rather than keep it for good.
  if (line.capacity() > kKeptLineCapacity) std::string().swap(line);
}

void CLogListenerForFile::WriteHeader() {
  const std::string rule(62, '-');
  const std::tm local = LocalTimeNow();
  char created[80];
  if (std::strftime(created, sizeof created, "%a,%b %d,%I:%M %p", &local) == 0) created[0] = '\0';

  WriteLine(rule + "\n", 1);
  WriteLine(std::string("New log created on ") + created + "\n", 1);
  WriteLine("Using " + m_file->versionText + "\n", 1);
  WriteLine(std::string("Build in ") + kCompilerText + " at " + __DATE__ + " " + __TIME__ + "\n",
            1);
  WriteLine(rule + "\n", 1);
}

void CLogListenerForFile::WriteSummary() {
  const std::string rule(24, '-');
  const std::string version = GetVersionText();
  std::string summary = "\n" + rule + version + rule + "\n\n";
  int errors = 0;
  int warnings = 0;
  for (const std::string& entry : m_file->problems) {
    summary += entry + "\n";
    if (entry.find("[ERROR]") != std::string::npos) ++errors;
    if (entry.find("[WARNING]") != std::string::npos) ++warnings;
  }
  summary += "\n" + version + " - " + std::to_string(errors) + " error(s), " +
             std::to_string(warnings) + " warning(s)\n";
  Append(summary);
}

}  // namespace vemo
