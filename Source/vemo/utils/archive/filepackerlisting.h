// CFilePackerListing: the archive packer's own folder listing. It lists every
// entry of one folder (no mask test), files and folders apart or together, in
// the order the file system gives them, and hands the bare names out through
// a cursor. A listing path is a folder followed by "*.*" ("dir/*.*"), or a
// bare folder with the add-mask flag set. A folder that cannot be opened
// prints "Error opening directory ..." to standard output and gives an empty
// listing; nothing goes to the engine log.
#pragma once

#include <list>
#include <string>

namespace vemo {

class CFilePackerListing {
 public:
  CFilePackerListing() = default;
  // Filled with the folders of `path` (the mask is added).
  explicit CFilePackerListing(const std::string& path);
  CFilePackerListing(const CFilePackerListing&) = delete;
  CFilePackerListing& operator=(const CFilePackerListing&) = delete;

  void ListAll(const std::string& path, bool addMask);
  void ListFiles(const std::string& path, bool addMask);
  void ListFolders(const std::string& path, bool addMask);

  // Whether the last part of `path` is a folder in the path's parent (the
  // working folder when the path holds no "/"). Keeps the listing's names.
  bool FolderExists(const std::string& path);

  // The name at the cursor, moving on; the empty text at the end.
  std::string GetNext();
  // The name at the cursor without moving; the empty text at the end.
  std::string GetCurrent() const;
  bool IsAtEnd() const;
  void Clear();

  // The folder part of a listing path, ending in "/": "dir/*.*" gives "dir/",
  // "dir" gives "dir/", "*.*" and "" give "./".
  static std::string FolderPrefix(const std::string& path);

 private:
  enum class EKind { kAll, kFiles, kFolders };
  void List(std::string path, bool addMask, EKind kind);

  std::list<std::string> m_names;
  std::list<std::string>::const_iterator m_cursor = m_names.end();
};

}  // namespace vemo
