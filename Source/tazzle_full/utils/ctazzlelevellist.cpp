/*
 * Keeps the ordered list of levels with their completed flags and islands, and stores it as XML
 * together with the star manager. The constructor sends the installed list and then the player's
 * copy through the same Read, so the second file is laid over the first. Methods that take a file
 * name look it up with Find, and the index in m_levels is the level's position. Setters change
 * memory only; CompleteCurrentLevel and the destructor write the player's copy.
 */
#include "tazzle_full/utils/ctazzlelevellist.h"

#include <cstdlib>
#include <filesystem>

#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

const char kInstalledList[] = "data/level_list.xml";
const char kPlayerList[] = "data/player_level_list.xml";
constexpr int kLastPosition = 9999;

// Leaves the value untouched and returns false when the attribute is missing or does not start
// with a number, so callers preset their default. Text after the digits is ignored: "12abc" reads
// as 12.
bool ReadInt(const vemo::CXmlNode* node, const std::string& name, int* value) {
  const vemo::CAnyContainer* stored = node->GetAttribute(name);
  if (stored == nullptr) return false;
  const std::string text = stored->ToString();
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str()) return false;
  *value = static_cast<int>(parsed);
  return true;
}

std::string ReadText(const vemo::CXmlNode* node, const std::string& name) {
  const vemo::CAnyContainer* stored = node->GetAttribute(name);
  return stored == nullptr ? std::string() : stored->ToString();
}

}  // namespace

CTazzleLevelList::CTazzleLevelList() {
  // The installed list has to come first: Read compares the version of the player's copy with the
  // m_version this file leaves behind.
  LoadFile(kInstalledList);
  // A first run has no player's copy yet: that is no error worth a log line.
  const std::string playerCopy = vemo::GetReadPath(kPlayerList);
  std::error_code ignored;
  if (std::filesystem::exists(playerCopy, ignored)) LoadFile(playerCopy);
}

CTazzleLevelList::~CTazzleLevelList() {
  // Changes made since the last save, such as those of SetCompleted or SetLevelIsland, reach the
  // disk here.
  SavePlayerCopy();
}

void CTazzleLevelList::LoadFile(const std::string& path) {
  // The player's copy holds the progress: unreadable, it is kept aside.
  vemo::CXmlNode* root = vemo::XmlParseKeptFileToTree(path);
  // Without a tree the list stays as it was, so the installed levels remain when the player's copy
  // cannot be read.
  if (root == nullptr) return;
  Read(root);
  vemo::CXmlNode::DeleteNode(root);
}

bool CTazzleLevelList::SavePlayerCopy() {
  vemo::CXmlNode* root = Write();
  const bool saved = vemo::XmlWriteTreeToFile(root, vemo::GetWritePath(kPlayerList));
  vemo::CXmlNode::DeleteNode(root);
  return saved;
}

void CTazzleLevelList::Read(vemo::CXmlNode* root) {
  // A file without a version counts as being of the current one, and its levels are then taken by
  // position.
  int fileVersion = m_version;
  ReadInt(root, "version", &fileVersion);
  int showMapValue = 0;
  if (ReadInt(root, "show_map", &showMapValue)) showMap = showMapValue != 0;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() == "LastPlayedLevel") {
      LastPlayedLevel = child->GetContent();
      break;
    }
  }
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() != "Level") continue;
    int position = 0;
    if (!ReadInt(child, "position", &position) || !child->HasAttribute("filename")) continue;
    CLevelRecord record;
    record.fileName = ReadText(child, "filename");
    record.levelName = ReadText(child, "level_name");
    int completed = 0;
    record.completed = ReadInt(child, "completed", &completed) && completed != 0;
    ReadInt(child, "island_id", &record.island);
    // With m_version 5 from the installed list and 4 in the player's copy, only the completed flag
    // and the island are taken over, while names and order stay as installed. An equal or higher
    // file version replaces the whole record at its position instead.
    if (m_version > fileVersion) {
      // An older file brings its progress, by file name, to the installed order.
      const int index = Find(record.fileName);
      // A level that the installed list no longer has is dropped.
      if (index < 0) continue;
      m_levels[index].completed = record.completed;
      m_levels[index].island = record.island;
      continue;
    }
    // Position 0 is the placeholder that Write puts out, so it is skipped on the way back in. The
    // upper limit bounds how far one entry can grow the list.
    if (position < 1 || position > kLastPosition) continue;
    // The list grows so that index and position stay equal. Position 5 in an empty list makes six
    // records, and 0 to 4 stay blank until their own entries arrive.
    if (static_cast<int>(m_levels.size()) < position + 1) m_levels.resize(position + 1);
    m_levels[position] = record;
  }
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() != "StarManager") continue;
    // Stars are keyed by file name and not by position, so they are read whatever the file version
    // is. They replace those of the file read before; a file without this element leaves them
    // alone.
    m_starManager.Read(child);
    break;
  }
  // Set only after the level loop, which still needs the version of the file read before.
  m_version = fileVersion;
}

// The caller gets the whole tree and has to release it with DeleteNode, as SavePlayerCopy does.
vemo::CXmlNode* CTazzleLevelList::Write() const {
  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("LevelList");
  root->AddAttribute("version", vemo::CAnyContainer(m_version));
  root->AddAttribute("show_map", vemo::CAnyContainer(showMap ? 1 : 0));
  vemo::CXmlNode* last = vemo::CXmlNode::CreateNode();
  last->SetName("LastPlayedLevel");
  last->SetContent(LastPlayedLevel);
  root->AddChild(last);
  // Position 0 is written too, as the placeholder it always is.
  for (int i = 0; i < GetLevelCount(); ++i) {
    const CLevelRecord& record = m_levels[i];
    vemo::CXmlNode* level = vemo::CXmlNode::CreateNode();
    level->SetName("Level");
    level->AddAttribute("position", vemo::CAnyContainer(i));
    level->AddAttribute("filename", vemo::CAnyContainer(record.fileName));
    level->AddAttribute("level_name", vemo::CAnyContainer(record.levelName));
    level->AddAttribute("completed", vemo::CAnyContainer(record.completed ? 1 : 0));
    level->AddAttribute("island_id", vemo::CAnyContainer(record.island));
    root->AddChild(level);
  }
  root->AddChild(m_starManager.Write());
  return root;
}

// The comparison is exact, letter case included, unlike the star keys. With duplicates the first
// position wins, and -1 means not found.
int CTazzleLevelList::Find(const std::string& fileName) const {
  for (int i = 0; i < static_cast<int>(m_levels.size()); ++i)
    if (m_levels[i].fileName == fileName) return i;
  return -1;
}

std::string CTazzleLevelList::CompleteCurrentLevel() {
  // After the last level the index equals the level count: with 3 records and index 2, record 2 is
  // completed, the index becomes 3 and the returned name is empty. A further call then only saves.
  if (m_currentLevel >= 0 && m_currentLevel < GetLevelCount()) {
    m_levels[m_currentLevel].completed = true;
    ++m_currentLevel;
  }
  SavePlayerCopy();
  return GetLevelFilename(m_currentLevel);
}

void CTazzleLevelList::SetCurrentLevel(const std::string& fileName) {
  const int index = Find(fileName);
  // An unknown name keeps the current level, so the index never becomes -1 here.
  if (index >= 0) m_currentLevel = index;
}

std::string CTazzleLevelList::GetFirstUncompletedLevel() const {
  const int count = GetLevelCount();
  if (count == 0) return std::string();
  // A single record sits at index 0 and is returned as it is. In longer lists the search starts at
  // 1, past the placeholder, and falls back to the last level when everything is completed.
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

bool CTazzleLevelList::IsLevelCompleted(const std::string& fileName) const {
  const int index = Find(fileName);
  return index >= 0 && m_levels[index].completed;
}

std::string CTazzleLevelList::GetLevelName(const std::string& fileName) const {
  const int index = Find(fileName);
  if (index < 0) return std::string();
  // A level without a title of its own shows its file name; an unknown file gives an empty text.
  return m_levels[index].levelName.empty() ? fileName : m_levels[index].levelName;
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

// Order, names and islands stay. The player's copy keeps the old progress until the next
// SavePlayerCopy.
void CTazzleLevelList::ResetProgress() {
  for (CLevelRecord& record : m_levels) record.completed = false;
  m_starManager.ClearCollectedStars();
}

void CTazzleLevelList::CheatAllStars() {
  for (CLevelRecord& record : m_levels) {
    record.completed = true;
    // Star indices run from 0 to 4, and SetStarCollected is called directly because nobody needs
    // to know which stars are new.
    for (int star = 0; star < 5; ++star) m_starManager.SetStarCollected(record.fileName, star);
  }
}

void CTazzleLevelList::SetLevelIsland(const std::string& fileName, int island) {
  const int index = Find(fileName);
  if (index >= 0) m_levels[index].island = island;
}

// Records without a file name, the placeholder and gaps between positions, are left out, since
// their island value belongs to no level.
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
