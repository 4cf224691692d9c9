// CPath: the engine's value type for a file-system path. It keeps the text it
// was written as, the process-wide working directory in force when it was
// made, and its absolute, normalised form ("/a/b", "C:/a", or "/.." groups for
// a path that climbed above the root). Paths compare by that absolute form,
// byte for byte. Nothing here touches the disk.
//
// Backslashes count as separators and a first component "X:" counts as a
// drive. The working directory is "/" unless SetWorkingDirectory changes it;
// a path keeps the one it copied. Only the file-system front and the engine's
// self-checks use these types; the rest of the program handles paths as plain
// texts. The odd results of the rules (a relative form with a trailing "../"
// for a parent, "/file.txt" having no file name) are relied on by the
// self-checks and must stay.
#pragma once

#include <string>

namespace vemo {

class CPath {
 public:
  CPath();
  CPath(const std::string& text);  // NOLINT: paths are made from texts implicitly
  CPath(const char* text);         // NOLINT
  CPath(const CPath& other);
  CPath& operator=(const CPath& other);
  virtual ~CPath();

  // Appends the other path's written text to this absolute form; this path's
  // text and working directory stay.
  virtual CPath& operator+=(const CPath& other);
  virtual CPath operator+(const CPath& other) const;
  virtual bool operator==(const CPath& other) const;
  virtual bool operator!=(const CPath& other) const;
  // Relative to the working directory this path was made under; "." for it.
  virtual std::string GetRelativePath() const;
  virtual std::string GetAbsolutePath() const;
  // Relative to the other path's absolute form, climbing with "../".
  virtual std::string GetRelativePathTo(const CPath& other) const;

  // Sets the process-wide working directory, backslashes turned into "/" and
  // nothing else changed: give it a normalised absolute text without a
  // trailing "/". Paths made earlier keep theirs.
  static void SetWorkingDirectory(const std::string& directory);

 private:
  std::string m_text;
  std::string m_workingDirectory;
  std::string m_absolute;
};

CPath operator+(const std::string& text, const CPath& path);
CPath operator+(const char* text, const CPath& path);
bool operator==(const std::string& text, const CPath& path);
bool operator!=(const std::string& text, const CPath& path);

}  // namespace vemo
