#include "tazzle_full/cleveleditor.h"

#include <cctype>

#include "tazzle_full/cphysicsserializer.h"
#include "tazzle_full/cphysicstask.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/versiontext.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlparser.h"

namespace tazzle {

namespace {

// The oldest level format the reader takes.
constexpr const char* kOldestLevelVersion = "1.3.0";

// The XML reader takes a cut-off file as far as it goes; a level is only
// whole when its text ends with the root element's end (its closing tag, or
// a root that closes itself).
bool EndsWithRootElement(const std::string& fileName, const std::string& rootName) {
  std::string text;
  if (vemo::ReadXmlFile(fileName, &text) != vemo::XmlReadResult::kRead) return false;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.size() < 2 || text.back() != '>') return false;
  const std::size_t open = text.rfind('<');
  if (open == std::string::npos) return false;
  std::string tag = text.substr(open + 1, text.size() - open - 2);
  if (!tag.empty() && tag.front() == '/') {
    tag.erase(0, 1);
    while (!tag.empty() && std::isspace(static_cast<unsigned char>(tag.back()))) tag.pop_back();
    return tag == rootName;
  }
  // <Level ... />: the whole file is that one element.
  return !tag.empty() && tag.back() == '/' && tag.compare(0, rootName.size(), rootName) == 0;
}

}  // namespace

CLevelEditor::CLevelEditor(const std::string& levelFile) : m_physicsTask(new CPhysicsTask()) {
  m_physicsTask->SetEditorMode(true);
  if (!levelFile.empty()) LoadLevel(levelFile);
}

CLevelEditor::~CLevelEditor() = default;

bool CLevelEditor::LoadLevel(const std::string& fileName) {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(fileName);
  if (root != nullptr && !EndsWithRootElement(fileName, root->GetName())) {
    vemo::CXmlNode::DeleteNode(root);
    root = nullptr;
  }
  if (root == nullptr) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CLevelEditor - couldn't parse the level file: " << fileName << std::endl;
    return false;
  }
  std::string version = kLevelFormatVersion;
  ReadTextAttribute(root, "version", &version);
  if (CompareVersionTexts(version, kOldestLevelVersion) < 0) {
    vemo::CLog::GetSingletonPtr()->Error() << "CLevelEditor - the level file " << fileName
                                           << " is of the refused version " << version << std::endl;
    vemo::CXmlNode::DeleteNode(root);
    return false;
  }
  m_physicsTask->LoadLevelFromNode(root);
  vemo::CXmlNode::DeleteNode(root);
  return true;
}

bool CLevelEditor::SaveLevel(const std::string& fileName) {
  return m_physicsTask->SaveLevelToFile(fileName);
}

}  // namespace tazzle
