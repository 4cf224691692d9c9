#include "tazzle_full/progress/ctazzlelevellist.h"

#include <climits>
#include <filesystem>
#include <utility>

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

const char kInstalledList[] = "data/level_list.xml";
const char kPlayerList[] = "data/player_level_list.xml";
const char kRootName[] = "LevelList";
constexpr int kLastPosition = 9999;
// The star count at the map's last island reveal; readers that do not know
// the attribute pass over it.
const char kRevealStars[] = "stars_at_last_island_reveal";

bool ReadInt(const vemo::CXmlNode* node, const std::string& name, int* value) {
  return ReadIntAttribute(node, name, INT_MIN, INT_MAX, value);
}

}  // namespace

CTazzleLevelList::CTazzleLevelList() {
  LoadFile(kInstalledList);
  // A first run has no player's copy yet: that is no error worth a log line.
  const std::string playerCopy = vemo::GetReadPath(kPlayerList);
  std::error_code ignored;
  if (std::filesystem::exists(playerCopy, ignored)) LoadFile(playerCopy);
  // A level from outside the list, kept as the one played last by an earlier
  // game, would open the map where it has no island.
  if (!LastPlayedLevel.empty() && !HasLevel(LastPlayedLevel)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Level list: the level played last is no level of the list, forgotten: "
        << vemo::EscapeControlCharacters(LastPlayedLevel) << std::endl;
    LastPlayedLevel.clear();
  }
}

CTazzleLevelList::~CTazzleLevelList() {
  SavePlayerCopy();
}

void CTazzleLevelList::LoadFile(const std::string& path) {
  // The player's copy holds the progress: unreadable, it is kept aside.
  vemo::CXmlNode* root = vemo::XmlParseKeptFileToTree(path);
  if (root == nullptr) return;
  vemo::XmlRead(root, this);
  vemo::CXmlNode::DeleteNode(root);
}

bool CTazzleLevelList::SavePlayerCopy() {
  const std::string path = vemo::GetWritePath(kPlayerList);
  const bool saved = vemo::XmlSaveToFile(this, path, kRootName);
  if (!saved) vemo::NoteFileNotSaved(path);
  return saved;
}

int CTazzleLevelList::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return m_version;
  if (serializer->IsWriting())
    Write(serializer);
  else if (serializer->IsReading())
    Read(serializer);
  return m_version;
}

void CTazzleLevelList::Read(vemo::CXmlSerializer* serializer) {
  const vemo::CXmlNode* root = serializer->currentNode;
  int fileVersion = m_version;
  ReadInt(root, "version", &fileVersion);
  int showMapValue = 0;
  if (ReadInt(root, "show_map", &showMapValue)) showMap = showMapValue != 0;
  // Lists written before the reveal count was kept lack it: they keep 0, and
  // a count below 0 is no count of stars.
  if (root != nullptr && root->HasAttribute(kRevealStars) &&
      !ReadIntAttribute(root, kRevealStars, 0, INT_MAX, &starsAtLastIslandReveal))
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Level list: ignoring a bad " << kRevealStars << " value" << std::endl;
  ReadText(serializer, "LastPlayedLevel", &LastPlayedLevel);
  const bool olderFile = m_version > fileVersion;
  ReadEachChild(serializer, "Level", [&](vemo::CXmlSerializer* level) {
    const vemo::CXmlNode* node = level->currentNode;
    int position = 0;
    CLevelRecord record;
    if (!ReadInt(node, "position", &position) ||
        !ReadTextAttribute(node, "filename", &record.fileName))
      return;
    // A blank entry names no level: it neither replaces the level at its
    // position nor brings progress to the placeholders.
    if (record.fileName.empty()) return;
    ReadTextAttribute(node, "level_name", &record.levelName);
    int completed = 0;
    record.completed = ReadInt(node, "completed", &completed) && completed != 0;
    ReadInt(node, "island_id", &record.island);
    if (olderFile) {
      // An older file brings its progress, by file name, to the installed order.
      const int index = Find(record.fileName);
      if (index < 0) return;
      m_levels[index].completed = record.completed;
      m_levels[index].island = record.island;
      return;
    }
    if (position < 1 || position > kLastPosition) return;
    if (static_cast<int>(m_levels.size()) < position + 1) m_levels.resize(position + 1);
    m_levels[position] = std::move(record);
  });
  ReadChild(serializer, "StarManager",
            [this](vemo::CXmlSerializer* stars) { m_starManager.Serialize(stars); });
  m_version = fileVersion;
}

void CTazzleLevelList::Write(vemo::CXmlSerializer* serializer) {
  vemo::CXmlNode* root = serializer->currentNode;
  root->AddAttribute("version", vemo::CAnyContainer(m_version));
  root->AddAttribute("show_map", vemo::CAnyContainer(showMap ? 1 : 0));
  // Written once an island has been revealed: the lists of a new player and
  // the installed list keep their earlier layout.
  if (starsAtLastIslandReveal > 0)
    root->AddAttribute(kRevealStars, vemo::CAnyContainer(starsAtLastIslandReveal));
  WriteEscapedText(serializer, "LastPlayedLevel", LastPlayedLevel);
  // Position 0 is written too, as the placeholder it always is.
  for (int i = 0; i < GetLevelCount(); ++i) {
    const CLevelRecord& record = m_levels[i];
    vemo::CXmlNode* level = vemo::CXmlNode::CreateNode();
    level->SetName("Level");
    level->AddAttribute("position", vemo::CAnyContainer(i));
    WriteTextAttribute(level, "filename", record.fileName);
    WriteTextAttribute(level, "level_name", record.levelName);
    level->AddAttribute("completed", vemo::CAnyContainer(record.completed ? 1 : 0));
    level->AddAttribute("island_id", vemo::CAnyContainer(record.island));
    root->AddChild(level);
  }
  WriteChild(serializer, "StarManager",
             [this](vemo::CXmlSerializer* stars) { m_starManager.Serialize(stars); });
}

int CTazzleLevelList::Find(const std::string& fileName) const {
  for (int i = 0; i < static_cast<int>(m_levels.size()); ++i)
    if (m_levels[i].fileName == fileName) return i;
  return -1;
}

std::string CTazzleLevelList::CompleteCurrentLevel() {
  if (m_currentLevel >= 0 && m_currentLevel < GetLevelCount()) {
    m_levels[m_currentLevel].completed = true;
    ++m_currentLevel;
  }
  SavePlayerCopy();
  return GetLevelFilename(m_currentLevel);
}

void CTazzleLevelList::SetCurrentLevel(const std::string& fileName) {
  // A level the list lacks (a dropped or downloaded one) is no level of the
  // list: finishing it must not complete the one played before.
  m_currentLevel = Find(fileName);
}

bool CTazzleLevelList::HasLevel(const std::string& fileName) const {
  return !fileName.empty() && Find(fileName) >= 0;
}

void CTazzleLevelList::NoteLevelPlayed(const std::string& fileName) {
  if (HasLevel(fileName)) LastPlayedLevel = fileName;
}

std::string CTazzleLevelList::GetFirstUncompletedLevel() const {
  const int count = GetLevelCount();
  if (count == 0) return std::string();
  if (count == 1) return m_levels[0].fileName;
  for (int i = 1; i < count; ++i)
    if (!m_levels[i].completed) return m_levels[i].fileName;
  return m_levels[count - 1].fileName;
}

std::string CTazzleLevelList::GetLevelFilename(int index) const {
  if (index < 0 || index >= GetLevelCount()) return std::string();
  return m_levels[index].fileName;
}

bool CTazzleLevelList::IsCompleted(int index) const {
  if (index < 0 || index >= GetLevelCount()) return false;
  return m_levels[index].completed;
}

bool CTazzleLevelList::HasProgress() const {
  for (const CLevelRecord& record : m_levels)
    if (record.completed) return true;
  return m_starManager.HasCollectedStars();
}

bool CTazzleLevelList::IsLevelCompleted(const std::string& fileName) const {
  const int index = Find(fileName);
  return index >= 0 && m_levels[index].completed;
}

std::string CTazzleLevelList::GetLevelName(const std::string& fileName) const {
  const int index = Find(fileName);
  if (index < 0) return std::string();
  return m_levels[index].levelName.empty() ? fileName : m_levels[index].levelName;
}

std::string CTazzleLevelList::GetShownLevelName(const std::string& fileName) const {
  return GetLocalizedLevelName(GetLevelName(fileName));
}

void CTazzleLevelList::SetCompleted(const std::string& fileName, bool completed) {
  const int index = Find(fileName);
  if (index >= 0) m_levels[index].completed = completed;
}

void CTazzleLevelList::AddLevel(const std::string& fileName) {
  if (Find(fileName) >= 0) return;
  CLevelRecord record;
  record.fileName = fileName;
  m_levels.push_back(record);
}

void CTazzleLevelList::ResetProgress() {
  for (CLevelRecord& record : m_levels) record.completed = false;
  m_starManager.ClearCollectedStars();
  // With the stars gone every island opens anew, and its reveal with it.
  starsAtLastIslandReveal = 0;
}

void CTazzleLevelList::CheatAllStars() {
  for (CLevelRecord& record : m_levels) {
    record.completed = true;
    for (int star = 0; star < 5; ++star) m_starManager.SetStarCollected(record.fileName, star);
  }
}

int CTazzleLevelList::GetLevelIsland(int index) const {
  if (index < 0 || index >= GetLevelCount()) return 0;
  return m_levels[index].island;
}

void CTazzleLevelList::SetLevelIsland(const std::string& fileName, int island) {
  const int index = Find(fileName);
  if (index >= 0) m_levels[index].island = island;
}

int CTazzleLevelList::CountLevelsOnIsland(int island) const {
  int count = 0;
  for (const CLevelRecord& record : m_levels)
    count += !record.fileName.empty() && record.island == island ? 1 : 0;
  return count;
}

int CTazzleLevelList::CountCompletedLevelsOnIsland(int island) const {
  int count = 0;
  for (const CLevelRecord& record : m_levels)
    count += !record.fileName.empty() && record.island == island && record.completed ? 1 : 0;
  return count;
}

}  // namespace tazzle
