// Caches of the level map's data files.
//
// CXmlResourceManager keeps parsed XML trees by file name: a file is read
// once, on its first request, through the per-user read path (a per-user copy
// wins over the installed file); every later request for the same name, in
// any letter case, gets the same entry. The key is the lower-cased name; the
// file read is the lower-cased one when it exists, else the name as first
// given. Each entry has a changed flag, which the caller sets
// after changing the tree; Flush writes every changed tree to the per-user
// folder (so it becomes the per-user copy later reads prefer), Clear forgets
// everything without writing, and the destructor flushes and clears.
//
// CTazzleDrawingResourceManager also keeps drawings (drawing collections) by
// lower-cased file name, each with a changed flag. Its Flush turns every
// changed drawing into a "DrawingData" tree that replaces its file's tree and
// then writes every changed file; its destructor flushes as well.
//
// What a caller must know:
// - Names are the program's relative data names ("data/map/..."); a name that
//   is absolute or climbs out with ".." is refused with an error line: it is
//   never read, and its entry is never written.
// - A file that cannot be read gives an entry with an empty tree.
// - Writing goes through the safe save (temporary file and rename), always
//   under the lower-cased name; an entry whose write failed stays changed,
//   so the next flush tries again.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/utils/xmlnodedeletor.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CXmlResourceManager {
 public:
  struct CXmlResource {
    XmlTreeHandle tree;
    std::string fileName;
    bool changed = false;
  };

  CXmlResourceManager() = default;
  virtual ~CXmlResourceManager();
  CXmlResourceManager(const CXmlResourceManager&) = delete;
  CXmlResourceManager& operator=(const CXmlResourceManager&) = delete;

  // The cached entry of the file; with `load`, a file not cached yet is read
  // and cached first, else null is given for it. Never touches the changed
  // flag.
  CXmlResource* GetXml(const std::string& fileName, bool load = true);
  virtual void Clear();
  virtual void Flush();

 private:
  std::map<std::string, std::unique_ptr<CXmlResource>> myXmlCache;
};

using DrawingHandle = vemo::CSmartPtr<CTazzleDrawingDataCollection>;

class CTazzleDrawingResourceManager : public CXmlResourceManager {
 public:
  struct CDrawingResource {
    DrawingHandle drawing;
    std::string fileName;
    bool changed = false;
  };

  CTazzleDrawingResourceManager() = default;
  ~CTazzleDrawingResourceManager() override;

  // A new collection the caller owns, read from the file's cached tree;
  // empty when the file is missing or holds no drawing.
  CTazzleDrawingDataCollection* GetDrawing(const std::string& fileName);

  // The drawing entry of a file, or null.
  CDrawingResource* FindDrawing(const std::string& fileName);
  // Caches `drawing` for the file (replacing an earlier entry), unchanged.
  CDrawingResource* AddDrawing(const std::string& fileName, const DrawingHandle& drawing);

  // Forgets the drawings; the XML cache stays.
  void Clear() override;
  void Flush() override;

 private:
  std::map<std::string, std::unique_ptr<CDrawingResource>> myDrawingCache;
};

// Writes `node` and its subtree to the per-user folder under `fileName`
// (GetWritePath, folders made), replacing any earlier file safely; false,
// with an error line, when that failed.
bool SaveXmlNodeToFile(const vemo::CXmlNode* node, const std::string& fileName);

}  // namespace tazzle
