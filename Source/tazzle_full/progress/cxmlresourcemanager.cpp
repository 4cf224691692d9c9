/*
 * Keeps level-map data editable in memory and writes it out later. Reading goes from file to tree
 * to drawing. Saving runs the other way: the derived Flush turns drawings into trees, then hands
 * over to the base Flush, which writes the files. Both caches share the key made by KeyOf. The
 * entry pointers handed out stay owned by the caches, and an edit reaches disk only if the entry's
 * changed flag is set before a flush.
 */
#include "tazzle_full/progress/cxmlresourcemanager.h"

#include <filesystem>
#include <system_error>

#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

std::string KeyOf(const std::string& fileName) {
  return vemo::StringToLower(fileName);
}

// The file read for a name: the lower-cased one, else the name as given
// (a file with capitals is found too); empty for a refused name.
std::string ReadPathOf(const std::string& key, const std::string& fileName) {
  const std::string path = vemo::GetCheckedReadPath(key);
  // With the name already in lower case there is no second spelling to try.
  if (path.empty() || key == fileName) return path;
  std::error_code error;
  if (std::filesystem::exists(path, error)) return path;
  const std::string given = vemo::GetReadPath(fileName);
  // When neither spelling exists, the lower-cased path goes back, so the caller still attempts the
  // read.
  return std::filesystem::exists(given, error) ? given : path;
}

}  // namespace

CXmlResourceManager::~CXmlResourceManager() {
  // The derived part is already gone here, so this can reach trees only; drawings must be flushed
  // by the derived destructor.
  CXmlResourceManager::Flush();
  CXmlResourceManager::Clear();
}

CXmlResourceManager::CXmlResource* CXmlResourceManager::GetXml(const std::string& fileName,
                                                               bool load) {
  const std::string key = KeyOf(fileName);
  auto found = myXmlCache.find(key);
  if (found != myXmlCache.end()) return found->second.get();
  if (!load) return nullptr;
  auto entry = std::make_unique<CXmlResource>();
  entry->fileName = key;
  const std::string path = ReadPathOf(key, fileName);
  if (!path.empty()) entry->tree = vemo::XmlParseFileToTree(path);
  CXmlResource* result = entry.get();
  // An entry with an empty tree is cached too, so a file that failed to load is not tried again
  // until Clear. Moving the owner leaves the entry at its address, which keeps result valid.
  myXmlCache[key] = std::move(entry);
  return result;
}

void CXmlResourceManager::Clear() {
  myXmlCache.clear();
}

void CXmlResourceManager::Flush() {
  for (auto& item : myXmlCache) {
    CXmlResource* entry = item.second.get();
    if (!entry->changed) continue;
    // A refused name is never written; a failed write stays changed, so the
    // next flush tries again.
    if (!vemo::IsSafeRelativeName(entry->fileName) ||
        SaveXmlNodeToFile(entry->tree.Get(), entry->fileName))
      entry->changed = false;
  }
}

CTazzleDrawingResourceManager::~CTazzleDrawingResourceManager() {
  // Must run while the drawings still exist, since the base destructor knows nothing of them.
  CTazzleDrawingResourceManager::Flush();
  myDrawingCache.clear();
}

CTazzleDrawingDataCollection* CTazzleDrawingResourceManager::GetDrawing(
    const std::string& fileName) {
  auto* collection = new CTazzleDrawingDataCollection();
  CXmlResource* entry = GetXml(fileName, true);
  // Reads the cached tree, not myDrawingCache, so changes to a cached drawing show here only after
  // Flush.
  if (entry != nullptr && entry->tree.Get() != nullptr) vemo::XmlRead(entry->tree.Get(), collection);
  return collection;
}

CTazzleDrawingResourceManager::CDrawingResource* CTazzleDrawingResourceManager::FindDrawing(
    const std::string& fileName) {
  auto found = myDrawingCache.find(KeyOf(fileName));
  return found == myDrawingCache.end() ? nullptr : found->second.get();
}

CTazzleDrawingResourceManager::CDrawingResource* CTazzleDrawingResourceManager::AddDrawing(
    const std::string& fileName, const DrawingHandle& drawing) {
  auto entry = std::make_unique<CDrawingResource>();
  entry->fileName = KeyOf(fileName);
  entry->drawing = drawing;
  CDrawingResource* result = entry.get();
  // Replacing an entry destroys the old one, with its unflushed changes and any pointer
  // FindDrawing gave out.
  myDrawingCache[entry->fileName] = std::move(entry);
  return result;
}

void CTazzleDrawingResourceManager::Clear() {
  myDrawingCache.clear();
}

void CTazzleDrawingResourceManager::Flush() {
  for (auto& item : myDrawingCache) {
    CDrawingResource* entry = item.second.get();
    if (!entry->changed) continue;
    // From here the file entry's flag carries the pending write, so a failed save is retried from
    // the tree without converting the drawing again.
    entry->changed = false;
    CXmlResource* file = GetXml(entry->fileName, true);
    if (file == nullptr) continue;
    file->tree = vemo::XmlWriteNode(entry->drawing.Get(), "DrawingData");
    file->changed = true;
  }
  // Runs even when no drawing changed, because trees may have been changed directly through
  // GetXml.
  CXmlResourceManager::Flush();
}

bool SaveXmlNodeToFile(const vemo::CXmlNode* node, const std::string& fileName) {
  if (node == nullptr) return false;
  const std::string path = vemo::GetWritePath(fileName);
  const bool saved = vemo::XmlWriteTreeToFile(node, path);
  if (!saved) vemo::NoteFileNotSaved(path);
  return saved;
}

}  // namespace tazzle
