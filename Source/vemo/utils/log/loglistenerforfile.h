// CLogListenerForFile: the log listener that writes lines into a text file,
// each behind a four-character marker of its type ("( ) ", "<!> ", "(!) ",
// "(d) ", "(+) ", "(-) ") and two spaces per open group. Every line is written
// to the file with one system call before OnLog returns, so the file is
// complete up to the last finished line at any moment, even after a crash. The
// file stays open between lines; the listener notices when its path may no
// longer name the open file (the file removed or moved away, a folder on the
// path moved or changed) and then opens the path again, making the file anew.
// Noticing costs nothing while nothing on the path changes: the inotify
// descriptor watching it raises a signal (SIGURG, ignored by default; a handler
// that was there before is still called) when it has events, and only then
// are they read and the path looked at. Where the signal cannot be had the
// descriptor is read before every line, and where inotify cannot be had (or
// the path is relative) the path is looked at before every line.
//
// A file starts afresh with a five-line header when it is opened on a path
// other than the one opened last in the process (so at its first opening in a
// run); opening the same path again appends. With collection on, the warnings
// and errors of the file are kept and written as a summary when it is closed.
//
// The file is opened through OpenUserFileQuietly (vemo/io/safesave.h): only a
// regular file, or a new one, never a FIFO or a link out of the game's folders,
// and never in a way that blocks, so a FIFO on the path cannot hold the
// program's start, where the log is first used. A refusal is told once on the
// standard error, since the log cannot hold it.
//
// Other failures are silent: a file that cannot be written loses its lines, and
// each later line tries again. Not locked itself; the log calls it under its lock.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vemo/io/safesave.h"
#include "vemo/utils/log/loglistener.h"

namespace vemo {

class CLogListenerForFile : public ILogListener {
 public:
  CLogListenerForFile();
  CLogListenerForFile(const std::string& path, const std::string& versionText, bool collect);
  virtual ~CLogListenerForFile();

  void OnLog(const std::string& text, int type) override;

  void Open(const std::string& path, const std::string& versionText, bool collect);
  void Close();
  // Lines of a lower type are not written (default 1); group markers always
  // pass.
  CLogListenerForFile& SetMinimumLevel(int level);

 private:
  struct SOpenFile {
    std::string path;
    std::string versionText;
    bool collect = false;
    int depth = 0;
    std::string indentUnit = "  ";
    std::vector<std::string> problems;
    std::map<int, std::string> markers;
    // The open file (-1 when none is) and its identity, to notice a removal or
    // a move of the path.
    int fd = -1;
    unsigned long long device = 0;
    unsigned long long inode = 0;
    // The inotify instance watching the open file and every folder of the
    // path (-1 when there is none), and whether the next line must look at
    // the path whatever the watches say.
    int watchFd = -1;
    bool lookAtPath = true;
    // Whether the watches raise a signal when they have events, the signal
    // count last seen, and the lines written since the watches were read.
    bool signalled = false;
    unsigned seenSignals = 0;
    unsigned linesUnread = 0;
    // Whether a refusal of the path has been told on the standard error.
    bool refusalReported = false;
  };

  // Appends the text to the file of the path, opening (or making) it first
  // when the open file is no longer the one the path names.
  void Append(const char* data, std::size_t size);
  void Append(const std::string& text) { Append(text.data(), text.size()); }
  // Whether anything happened that may have taken the path from the open file.
  bool PathMayHaveMoved();
  // The path opened through OpenUserFileQuietly; -1 when it is missing or
  // refused.
  int OpenLogFile(UserFileOpening opening);
  void OpenFile();
  void WatchPath();
  void CloseFile();

  void WriteLine(const std::string& text, int type);
  void WriteHeader();
  void WriteSummary();

  std::unique_ptr<SOpenFile> m_file;
  int m_minimumLevel = 1;
  // The line being written, kept so that its storage serves every line.
  std::string m_line;
};

}  // namespace vemo
