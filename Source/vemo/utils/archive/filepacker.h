// CFilePacker: the engine's small archiver. Pack stores every file of a folder
// (with its sub-folders when asked) in one archive file; Unpack writes the
// entries back below a destination folder, making missing folders.
//
// Archive layout, all numbers decimal ASCII padded with "0" to their width, no
// separators: entry count (4), then per entry name length (4), name, size
// (12), then the data blocks in header order. Packing refuses, before touching
// the archive file, any number that does not fit its field (more than 9999
// entries, a stored name longer than 9999 bytes, a negative size).
//
// Unpacking trusts nothing in the archive: an entry whose name is empty,
// absolute or holds a ".." component, or whose size is larger than the bytes
// left, is refused with a log line and not written, and Unpack then returns
// false. Stored names never begin with "/": packing drops a leading "/" that a
// base path given with its trailing "/" leaves.
//
// Messages: failures are appended to GetErrorText (never cleared: read it after
// a call), collecting prints each file to standard output, unpacking writes one
// log line per entry. One thread at a time.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>

namespace vemo {

class IFilePackerListener;

class CFilePacker {
 public:
  struct SEntry {
    std::string name;
    std::int32_t size = 0;
  };

  // `folderPath` ends in "/*.*". False when nothing was written.
  bool Pack(const std::string& archivePath, const std::string& folderPath, bool recursive);
  // False when the archive could not be opened, was refused whole, or an entry
  // of it was refused.
  bool Unpack(const std::string& archivePath, const std::string& destination);

  // Appends an entry per file of the folder, every sub-folder's entries first
  // when recursive. A file that cannot be opened is entered with size 0.
  void AddFolder(const std::string& folderPath, bool recursive);
  void AddFile(const std::string& path);
  void AddEntry(const SEntry& entry);
  void ClearEntries();
  const std::list<SEntry>& GetEntries() const { return m_entries; }

  // Cut from the front of stored names: a name beginning with the base path is
  // stored from the base path's last character on; leading "/"s are dropped.
  void SetBasePath(const std::string& basePath);
  std::string StripBasePath(const std::string& name) const;

  void SetListener(IFilePackerListener* listener) { m_listener = listener; }
  const std::string& GetErrorText() const { return m_errorText; }

  bool WriteArchive(const std::string& archivePath);
  void WriteHeader(std::ostream& out);
  void WriteData(std::ostream& out);
  // False when the header is refused whole (its entries are then cleared).
  bool ReadHeader(std::istream& in);
  // False when an entry was refused.
  bool Extract(std::istream& in, const std::string& destination);

  // The first `size` bytes of the file (zeros past a short file's end), or
  // null when it cannot be opened.
  std::unique_ptr<char[]> ReadWholeFile(const std::string& path, std::int32_t size);
  std::int32_t GetFileSize(const std::string& path);
  void WriteWholeFile(const std::string& path, const char* bytes, std::int32_t count);
  void CreateFolderForFile(const std::string& path);

  static std::string ReadText(std::istream& in, std::int64_t length);
  static std::int64_t ReadNumber4(std::istream& in);
  static std::int64_t ReadNumber12(std::istream& in);
  // All digits of the number, padded on the left to the width; the caller
  // checks that it fits.
  static std::string FormatNumber(std::int64_t number, int width);
  // Leading spaces skipped, digits up to the first other character; 0 when
  // there are none.
  static std::int64_t ParseNumber(const std::string& text);
  static void NormalizeSlashes(std::string& path);

 private:
  bool CheckFieldsFit();
  void Fail(const std::string& message);

  std::string m_errorText;
  std::string m_basePath;
  IFilePackerListener* m_listener = nullptr;
  std::list<SEntry> m_entries;
};

}  // namespace vemo
