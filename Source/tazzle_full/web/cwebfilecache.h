// CWebFileCache: which shared levels are already on disk, and where. It maps
// a link key ("tz://" and the level's web id) to a local file in the per-user
// "cache/" folder and keeps the map across runs in "cache/cache_manager.xml"
// (root "WebCache", one "Entry" with the attribute "id" and a child "Value"
// holding the file name per key, in key order). It never downloads, opens or
// deletes level files; it names them, records them and tests whether they
// are on disk.
//
// What a caller must know:
// - Loading (the constructor) drops entries whose file is missing, entries
//   whose file lies outside the per-user "cache/" folder (a damaged or
//   planted file cannot name an arbitrary file), and later ones of an id
//   already taken.
// - Ids and file names are escaped in the file ("&", "<", ">", quotes) and
//   unescaped on reading, as the ids hold outside text.
// - Find does not look at the disk; Exists does. Add keeps the first name.
// - The one instance (Get) is made on first use, lives to the end of the
//   program and is saved by the manager task at exit; an instance made by
//   hand saves itself when it is destroyed. A missing file is an empty
//   cache, with no warning. Main thread.
#pragma once

#include <map>
#include <memory>
#include <string>

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CWebFileCache {
 public:
  CWebFileCache();
  ~CWebFileCache();
  CWebFileCache(const CWebFileCache&) = delete;
  CWebFileCache& operator=(const CWebFileCache&) = delete;

  // The program's one cache, made (and loaded) on first use.
  static CWebFileCache* Get();

  // Writes the map to the per-user "cache/cache_manager.xml".
  void Save();
  // A full path in the per-user "cache/" folder, from the digest of the key,
  // of a file that does not exist yet ("1", "2", ... before the point when
  // taken), with "." and the extension. Changes neither the map nor the disk.
  std::string MakeFileName(const std::string& key, const std::string& extension) const;
  // The stored file name, or the empty text.
  std::string Find(const std::string& key) const;
  // Whether the key is stored and its file is on disk.
  bool Exists(const std::string& key) const;
  // Enters the pair when the key is not stored yet.
  void Add(const std::string& key, const std::string& fileName);
  // Whether the full path names a file of the per-user "cache/" folder
  // itself (not the folder, nothing below a subfolder).
  static bool IsCacheFile(const std::string& fileName);
  // The two-way XML binding of the map.
  void Serialize(vemo::CXmlSerializer* serializer);

 private:
  bool m_save = true;
  std::map<std::string, std::string> m_entries;
};

}  // namespace tazzle
