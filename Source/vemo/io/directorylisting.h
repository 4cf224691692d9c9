// CDirectoryListing: the names in one folder that match a "*" wildcard mask,
// handed out one by one through a cursor. The game finds every "*.xml" file of
// a folder with it.
//
// A reader's path is a folder followed by a mask ("data/levels/*.xml"); a path
// whose last part holds no "." is taken as a folder followed by the mask "*.*"
// in its parent ("data/levels" lists the folder data, "data/levels/" lists
// data/levels). Only that one folder is read, names come back bare and in the
// order the file system lists them; ReadAll puts every folder before every
// file. Matching is case-sensitive. A folder that cannot be opened gives an
// empty listing and a warning on standard error, never an error result.
#pragma once

#include <list>
#include <string>

namespace vemo {

class CDirectoryListing {
 public:
  CDirectoryListing();
  // Filled at once with the matching folders of `path`, as ReadFolders.
  explicit CDirectoryListing(const std::string& path);
  ~CDirectoryListing();
  // A copy has its own names with the cursor at the same place.
  CDirectoryListing(const CDirectoryListing& other);
  CDirectoryListing& operator=(const CDirectoryListing& other);

  // Each reader replaces the whole contents and puts the cursor on the first
  // name.
  void ReadAll(const std::string& path);
  void ReadFiles(const std::string& path);
  void ReadFolders(const std::string& path);

  // The name at the cursor, moving the cursor on; the empty text at the end.
  std::string GetNext();
  bool IsAtEnd() const;
  std::string GetFirst();
  void Rewind();
  void Clear();

  // The steps the readers share, open for the self-checks.
  static std::string NormalizePath(const std::string& path);
  static std::string GetMask(const std::string& normalizedPath);
  static std::string GetFolder(const std::string& normalizedPath);
  // "*" stands for any run of characters, the empty one included; every other
  // character matches itself, with case.
  static bool MatchesMask(const std::string& name, const std::string& mask);

 private:
  void Scan(const std::string& path, bool wantFolders);
  void AddIfMatching(const std::string& name, bool isFolder, const std::string& mask);

  std::list<std::string> m_names;
  std::list<std::string>::iterator m_cursor;
};

}  // namespace vemo
