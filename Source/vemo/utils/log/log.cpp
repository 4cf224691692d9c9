#include "vemo/utils/log/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "vemo/io/userfolders.h"
#include "vemo/utils/log/loglistenerforfile.h"
#include "vemo/version.h"

namespace vemo {

namespace {

constexpr size_t kPrintfBufferSize = 1024;
constexpr size_t kKeptLineCapacity = 4096;

std::atomic<unsigned long> g_lastGeneration{0};

// What one thread has written since its last line end. It belongs to the
// thread, not to a log, so it survives the log's deletion at tear-down.
struct SThreadLine {
  std::string pending;
  int type = CLog::MESSAGE_NORMAL;
  unsigned long generation = 0;
};

// Set once the thread's own line has been destroyed at the thread's (or the
// program's) end; a plain flag, so it outlives every other thread object.
thread_local bool t_threadLineGone = false;

struct SThreadLineHolder {
  SThreadLine line;
  ~SThreadLineHolder() { t_threadLineGone = true; }
};

SThreadLine& ThreadLine(unsigned long generation) {
  SThreadLine* line = nullptr;
  if (t_threadLineGone) {
    // Something that logs from its destructor after the thread's objects are
    // gone (a static object at the program's exit, say) writes into a line
    // that is never freed.
    static SThreadLine* const lateLine = new SThreadLine;
    line = lateLine;
  } else {
    thread_local SThreadLineHolder holder;
    line = &holder.line;
  }
  if (line->generation != generation) {
    line->generation = generation;
    line->type = CLog::MESSAGE_NORMAL;
  }
  return *line;
}

bool SameListeners(ILogListener* const* listening, size_t count,
                   const std::vector<ILogListener*>& now) {
  return count == now.size() && std::equal(listening, listening + count, now.begin());
}

}  // namespace

CLog::CLog() : m_generation(++g_lastGeneration) {
  m_fileListener = new CLogListenerForFile(GetWritePath("log.txt"), GetVersionText(), false);
  m_fileListener->SetMinimumLevel(MESSAGE_DEBUG);
  m_listeners.push_back(m_fileListener);

  // Placing the log file may have had to guess the home folder before any log
  // existed to say so.
  std::string homeProblem;
  bool isError = false;
  if (TakeUnreportedHomeProblem(&homeProblem, &isError)) {
    if (isError)
      Error();
    else
      Warning();
    *this << homeProblem << std::endl;
  }
}

CLog::~CLog() {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto own = std::find(m_listeners.begin(), m_listeners.end(), m_fileListener);
  if (own != m_listeners.end()) m_listeners.erase(own);
  delete m_fileListener;
  m_fileListener = nullptr;
}

CLog& CLog::Error() {
  ThreadLine(m_generation).type = MESSAGE_ERROR;
  return *this;
}

CLog& CLog::Warning() {
  ThreadLine(m_generation).type = MESSAGE_WARNING;
  return *this;
}

CLog& CLog::Debug() {
  ThreadLine(m_generation).type = MESSAGE_DEBUG;
  return *this;
}

CLog& CLog::operator<<(const char* text) {
  if (text != nullptr) WriteText(text, std::strlen(text));
  return *this;
}

CLog& CLog::ApplyManipulator(std::ostream& (*manipulator)(std::ostream&)) {
  // The manipulator nearly every line ends with: its text is one line end.
  if (manipulator == static_cast<std::ostream& (*)(std::ostream&)>(std::endl)) {
    static const std::string kLineEnd(1, '\n');
    Write(kLineEnd);
    return *this;
  }
  std::ostringstream text;
  manipulator(text);
  Write(text.str());
  return *this;
}

void CLog::Write(const std::string& text) {
  WriteText(text.data(), text.size());
}

void CLog::WriteText(const char* data, size_t size) {
  if (size == 0) return;
  SThreadLine& line = ThreadLine(m_generation);
  size_t i = 0;
  while (i < size) {
    // The run up to the next line end joins the pending line whole.
    size_t end = i;
    while (end < size && data[end] != '\n' && data[end] != '\r' && data[end] != '\0') ++end;
    line.pending.append(data + i, end - i);
    if (end == size) break;
    i = end + 1;
    // "\n\r" is one line end; "\r\n" is two.
    if (data[end] == '\n' && i < size && data[i] == '\r') ++i;
    // Taken out first: a listener that logs on this thread starts a line of
    // its own.
    std::string finished;
    finished.swap(line.pending);
    finished += '\n';
    const int type = line.type;
    line.type = MESSAGE_NORMAL;
    Dispatch(finished, type);
    // The finished line's storage serves the next one, unless a listener has
    // begun a line meanwhile; a very long one gives its storage back.
    if (line.pending.empty() && finished.capacity() <= kKeptLineCapacity) {
      finished.clear();
      line.pending.swap(finished);
    }
  }
}

void CLog::WriteVarargs(const char* format, va_list arguments) {
  char buffer[kPrintfBufferSize];
  va_list again;
  va_copy(again, arguments);
  const int needed = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  if (needed < 0) {
    va_end(again);
    return;
  }
  if (static_cast<size_t>(needed) < sizeof buffer) {
    va_end(again);
    Write(std::string(buffer, static_cast<size_t>(needed)));
    return;
  }
  std::string large(static_cast<size_t>(needed) + 1, '\0');
  std::vsnprintf(&large[0], large.size(), format, again);
  va_end(again);
  large.resize(static_cast<size_t>(needed));
  Write(large);
}

void CLog::Printf(const char* format, ...) {
  if (format == nullptr) return;
  va_list arguments;
  va_start(arguments, format);
  WriteVarargs(format, arguments);
  va_end(arguments);
}

CLog& CLog::PrintfChain(const char* format, ...) {
  if (format == nullptr) return *this;
  va_list arguments;
  va_start(arguments, format);
  WriteVarargs(format, arguments);
  va_end(arguments);
  return *this;
}

void CLog::Dispatch(const std::string& text, int type) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  // The line goes to the listeners registered when it was written, so one that
  // removes itself (or adds another) inside OnLog shifts no one out of turn.
  // A listener removed by another during the walk is skipped: its owner may
  // already have deleted it.
  // The usual few listeners are copied onto the stack, not into a new vector.
  constexpr size_t kOnStack = 8;
  ILogListener* onStack[kOnStack];
  std::vector<ILogListener*> onHeap;
  const size_t count = m_listeners.size();
  ILogListener** listening = onStack;
  if (count > kOnStack) {
    onHeap = m_listeners;
    listening = onHeap.data();
  } else {
    std::copy(m_listeners.begin(), m_listeners.end(), onStack);
  }
  for (size_t i = 0; i < count; ++i) {
    if (i > 0 && !SameListeners(listening, count, m_listeners) &&
        std::find(m_listeners.begin(), m_listeners.end(), listening[i]) == m_listeners.end())
      continue;
    listening[i]->OnLog(text, type);
  }
}

CLog& CLog::BeginGroup() {
  Dispatch(std::string(), MESSAGE_GROUP_BEGIN);
  return *this;
}

CLog& CLog::EndGroup() {
  Dispatch(std::string(), MESSAGE_GROUP_END);
  return *this;
}

void CLog::AddListener(ILogListener* listener) {
  if (listener == nullptr) return;
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  m_listeners.push_back(listener);
}

void CLog::RemoveListener(ILogListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (found != m_listeners.end()) m_listeners.erase(found);
}

void CLog::SetLogFile(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_fileListener != nullptr) m_fileListener->Open(path, GetVersionText(), false);
}

void CLog::SetFileLogLevel(int level) {
  std::lock_guard<std::recursive_mutex> lock(m_mutex);
  if (m_fileListener != nullptr) m_fileListener->SetMinimumLevel(level);
}

}  // namespace vemo
