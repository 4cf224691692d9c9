#include "tazzle_full/web/cwebfilecache.h"

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlescape.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

constexpr char kCacheFile[] = "cache/cache_manager.xml";
constexpr char kCacheFolder[] = "cache/";

}  // namespace

// Only files of the per-user cache folder itself may be named by the file.
bool CWebFileCache::IsCacheFile(const std::string& fileName) {
  const std::string folder = vemo::GetWritePath(kCacheFolder);
  if (fileName.size() <= folder.size() || fileName.compare(0, folder.size(), folder) != 0)
    return false;
  const std::string rest = fileName.substr(folder.size());
  return rest.find('/') == std::string::npos && rest != "." && rest != "..";
}

CWebFileCache::CWebFileCache() {
  // A new player has no cache yet: that is no reason for a warning.
  const std::string file = vemo::GetReadPath(kCacheFile);
  if (vemo::FileExists(file)) vemo::XmlLoadFromFile(this, file);
}

CWebFileCache::~CWebFileCache() {
  if (m_save) Save();
}

CWebFileCache* CWebFileCache::Get() {
  // Made on first use and kept to the end of the program: the manager saves
  // it when it ends, and a save from a static destructor could outlive the log.
  static CWebFileCache* instance = new CWebFileCache();
  return instance;
}

void CWebFileCache::Save() {
  const std::string path = vemo::GetWritePath(kCacheFile);
  if (!vemo::XmlSaveToFile(this, path, "WebCache")) vemo::NoteFileNotSaved(path);
}

std::string CWebFileCache::MakeFileName(const std::string& key, const std::string& extension) const {
  const std::string base = vemo::MakeAlphanumeric("temp_" + vemo::DigestString(key, 16));
  const std::string path = vemo::GetWritePath(std::string(kCacheFolder) + base);
  return vemo::GetUniqueFileName(path, extension) + "." + extension;
}

std::string CWebFileCache::Find(const std::string& key) const {
  const auto found = m_entries.find(key);
  return found == m_entries.end() ? std::string() : found->second;
}

bool CWebFileCache::Exists(const std::string& key) const {
  const auto found = m_entries.find(key);
  return found != m_entries.end() && vemo::FileExists(found->second);
}

void CWebFileCache::Add(const std::string& key, const std::string& fileName) {
  m_entries.emplace(key, fileName);
}

void CWebFileCache::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* root = serializer->currentNode;
  if (serializer->IsWriting()) {
    for (const auto& entry : m_entries) {
      vemo::CXmlNode* item = vemo::CXmlNode::CreateNode();
      item->SetName("Entry");
      item->AddAttribute("id", vemo::CAnyContainer(vemo::EscapeXmlAttributeText(entry.first)));
      vemo::CXmlNode* value = vemo::CXmlNode::CreateNode();
      value->SetName("Value");
      // The content is decoded once when set: escaped twice, it is written
      // escaped once.
      value->SetContent(EscapeXmlText(EscapeXmlText(entry.second)));
      item->AddChild(value);
      root->AddChild(item);
    }
    return;
  }
  m_entries.clear();
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* item = root->GetChild(i);
    if (item == nullptr || item->GetName() != "Entry") continue;
    std::string key;
    if (item->HasAttribute("id")) key = DecodeXmlAttributeText(item->GetAttribute("id")->ToString());
    std::string fileName;
    for (int k = 0; k < item->GetChildCount(); ++k) {
      if (item->GetChild(k)->GetName() != "Value") continue;
      fileName = item->GetChild(k)->GetContent();
      break;
    }
    if (!IsCacheFile(fileName) || !vemo::FileExists(fileName)) continue;
    Add(key, fileName);
  }
}

}  // namespace tazzle
