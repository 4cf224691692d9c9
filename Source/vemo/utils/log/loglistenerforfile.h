// CLogListenerForFile: the log listener that writes lines into a text file,
// each behind a four-character marker of its type ("( ) ", "<!> ", "(!) ",
// "(d) ", "(+) ", "(-) ") and two spaces per open group. Every line is written
// to the file with one system call before OnLog returns, so the file is
// complete up to the last finished line at any moment, even after a crash. The
// file stays open between lines; before each line the listener checks that its
// path still names the open file, and opens the path again (making the file
// anew) when the file was removed or moved away meanwhile.
//
// A file starts afresh with a five-line header when it is opened on a path
// other than the one opened last in the process (so at its first opening in a
// run); opening the same path again appends. With collection on, the warnings
// and errors of the file are kept and written as a summary when it is closed.
//
// Failures are silent: a file that cannot be written loses its lines, and each
// later line tries again. Not locked itself; the log calls it under its lock.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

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
  };

  // Appends the text to the file of the path, opening (or making) it first
  // when the open file is no longer the one the path names.
  void Append(const std::string& text);
  void CloseFile();

  void WriteLine(const std::string& text, int type);
  void WriteHeader();
  void WriteSummary();

  std::unique_ptr<SOpenFile> m_file;
  int m_minimumLevel = 1;
};

}  // namespace vemo
