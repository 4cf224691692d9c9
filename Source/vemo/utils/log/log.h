// CLog: the one log of the process. Code writes to it as to an output stream,
// `*CLog::GetSingletonPtr() << "x = " << x << std::endl;`, or printf-style, and
// marks a line with Error(), Warning() or Debug() before ending it. The log
// cuts what it is given into finished lines ("\n", "\r", "\n\r" or a NUL ends
// one) and hands each, with its type, to every listener in the order they were
// added. Its own file listener writes "log.txt" in the per-user folder.
//
// Threads: any thread may log. Each thread builds its own pending line and
// line type, and a finished line reaches the listeners under the log's lock, so
// lines of two threads never mix. The type set by Error() and the like applies
// to the next line the same thread ends, and only to that one.
//
// Ownership: the log owns its file listener only; other listeners remain the
// adder's and must be removed before they die. The log is made on first use and
// deleted at tear-down; it must not be deleted while other threads still log.
#pragma once

#include <cstdarg>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/io/casttostring.h"
#include "vemo/utils/log/loglistener.h"

namespace vemo {

class CLogListenerForFile;

class CLog : public CStaticSingleton<CLog> {
 public:
  enum MessageType {
    MESSAGE_GROUP_BEGIN = -2,
    MESSAGE_GROUP_END = -1,
    MESSAGE_DEBUG = 0,
    MESSAGE_NORMAL = 1,
    MESSAGE_WARNING = 2,
    MESSAGE_ERROR = 3,
  };

  CLog();
  virtual ~CLog();

  // Set the type of the next line this thread ends.
  CLog& Error();
  CLog& Warning();
  CLog& Debug();

  // Writes the value as a fresh, default-formatted output stream writes it.
  template <class T>
  CLog& operator<<(const T& value) {
    Write(CastToString(value));
    return *this;
  }
  // A null character pointer writes nothing.
  CLog& operator<<(const char* text);
  CLog& operator<<(char* text) { return *this << static_cast<const char*>(text); }
  CLog& operator<<(std::ostream& (*manipulator)(std::ostream&)) {
    return ApplyManipulator(manipulator);
  }
  // Writes what the manipulator puts into a fresh stream; std::endl ends the
  // pending line.
  CLog& ApplyManipulator(std::ostream& (*manipulator)(std::ostream&));

  void Write(const std::string& text);
  // Output longer than the usual 1023 characters is written whole.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  // Printf that returns the log for chaining.
  CLog& PrintfChain(const char* format, ...) __attribute__((format(printf, 2, 3)));

  void Dispatch(const std::string& text, int type);
  // Group markers go out at once, ahead of any pending line.
  CLog& BeginGroup();
  CLog& EndGroup();

  // Duplicates are allowed and receive every line once per registration; a
  // null pointer is ignored. RemoveListener drops the first registration. A
  // line reaches the listeners registered when it was written, even when one
  // of them adds or removes listeners while it is told.
  void AddListener(ILogListener* listener);
  void RemoveListener(ILogListener* listener);

  // Reopens the file listener on another path.
  void SetLogFile(const std::string& path);
  // Lowest line type the file receives (0 by default, so debug lines too).
  void SetFileLogLevel(int level);

 private:
  void WriteText(const char* data, size_t size);
  void WriteVarargs(const char* format, va_list arguments);

  std::vector<ILogListener*> m_listeners;
  CLogListenerForFile* m_fileListener = nullptr;
  // Guards the listener list and every call of a listener. Recursive so that a
  // listener may itself log.
  std::recursive_mutex m_mutex;
  // Told apart from earlier logs so that a new log starts every thread's line
  // type afresh.
  unsigned long m_generation = 0;
};

}  // namespace vemo
