/*
 * Holds solution records in a map from lower-cased level file name to a list, and moves them to
 * and from XML. Load and Save hand this object to the XML helpers, and Serialize translates
 * between the map and "Solution" elements in either direction. Records read from a file pass
 * through AddSolution, so the key and duplicate rules hold for them too.
 */
#include "tazzle_full/progress/csolutionmanager.h"

#include <filesystem>
#include <system_error>

#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

const char* const CSolutionManager::kFileName = "data/solution_manager.xml";
const char* const CSolutionManager::kRootName = "SolutionManager";

bool CSolutionManager::AddSolution(const CLevelStats& stats) {
  const std::string key = vemo::StringToLower(stats.LevelFilename);
  // Creates the level's list when it is missing. A new list holds no duplicate, so the record is
  // then pushed and no empty list stays behind.
  std::vector<CLevelStats>& list = m_solutions[key];
  for (const CLevelStats& known : list)
    if (known.PlaybackFile == stats.PlaybackFile) return false;
  list.push_back(stats);
  // Keeps the stored name equal to the map key: "data/levels/Foo.xml" becomes
  // "data/levels/foo.xml".
  list.back().LevelFilename = key;
  return true;
}

std::vector<CLevelStats> CSolutionManager::GetSolutions(const std::string& levelFile) const {
  auto found = m_solutions.find(vemo::StringToLower(levelFile));
  return found != m_solutions.end() ? found->second : std::vector<CLevelStats>();
}

bool CSolutionManager::SetAwesome(const std::string& levelFile, const std::string& playbackFile,
                                  bool awesome) {
  auto found = m_solutions.find(vemo::StringToLower(levelFile));
  if (found == m_solutions.end()) return false;
  for (CLevelStats& record : found->second) {
    // Playback names must match exactly, letter case included, unlike the level name.
    if (record.PlaybackFile != playbackFile) continue;
    record.has_awesome_solution = awesome;
    return true;
  }
  return false;
}

void CSolutionManager::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    for (const auto& level : m_solutions) {
      for (const CLevelStats& record : level.second) {
        // The loop sees the records as const, so the name and flag are set on a copy.
        CLevelStats copy = record;
        copy.LevelFilename = level.first;
        copy.withFileNames = true;
        serializer->currentNode->AddChild(vemo::XmlWriteNode(&copy, "Solution"));
      }
    }
    return;
  }
  if (!serializer->IsReading()) return;
  m_solutions.clear();
  vemo::CXmlNode* root = serializer->currentNode;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* child = root->GetChild(i);
    if (child == nullptr || child->GetName() != "Solution") continue;
    CLevelStats record;
    record.withFileNames = true;
    vemo::XmlRead(child, &record);
    // Of two elements with the same level and playback file, the first wins.
    AddSolution(record);
  }
}

void CSolutionManager::Load(const std::string& path) {
  m_solutions.clear();
  std::error_code error;
  // With the error code the check does not throw; a failed query counts as a missing file.
  if (!std::filesystem::exists(path, error)) return;
  // An unreadable per-user file is kept aside for the player instead of
  // being overwritten with an empty list at the next exit; the installed
  // file is never moved.
  vemo::CXmlNode* root = vemo::XmlParseKeptFileToTree(path);
  if (root == nullptr) return;
  vemo::XmlRead(root, this);
  vemo::CXmlNode::DeleteNode(root);
}

bool CSolutionManager::Save(const std::string& path) {
  const bool saved = vemo::XmlSaveToFile(this, path, kRootName);
  if (!saved && vemo::IsInUserFolders(path)) vemo::NoteFileNotSaved(path);
  return saved;
}

}  // namespace tazzle
