/*
 * Merges the map data and the level list in both directions and then saves them. Levels known only
 * to the list get a map entry, and after that the map's named levels are offered to the list. The
 * list is a shared singleton, so its progress is parked in the player's copy while the installed
 * list is written, then read back into memory. That order of saving, resetting and rereading must
 * stay.
 */
#include "tazzle_full/map/updatelevelmapdata.h"

#include <ostream>
#include <vector>

#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/levelthumbnails.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

const std::string MapDataFileName = "data/map/map_data.xml";

namespace {

const char kInstalledList[] = "data/level_list.xml";
const char kPlayerList[] = "data/player_level_list.xml";

// The match is exact, including upper and lower case.
bool HasEntryFor(const std::vector<CLevelEntry>& entries, const std::string& fileName) {
  for (const CLevelEntry& entry : entries)
    if (entry.LevelFilename == fileName) return true;
  return false;
}

}  // namespace

void UpdateLevelMapData() {
  CreateLevelThumbnails();

  CLevelMapData map;
  vemo::XmlFileState state = vemo::XmlFileState::kWhole;
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(MapDataFileName, &state);
  // A missing file is let through, so the map can start from the list's levels alone; other
  // failures stop before anything could overwrite the file.
  if (state != vemo::XmlFileState::kWhole && state != vemo::XmlFileState::kMissing) {
    vemo::CXmlNode::DeleteNode(root);
    vemo::CLog::GetSingletonPtr()->Error()
        << "DevUpdateLevelMap - " << MapDataFileName
        << " could not be read; nothing was changed" << std::endl;
    return;
  }
  vemo::XmlRead(root, &map);
  vemo::CXmlNode::DeleteNode(root);

  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  for (int i = 0; i < list->GetLevelCount(); ++i) {
    // Entries added in this loop are searched too, so a file name listed twice gets one box.
    const std::string fileName = list->GetLevelFilename(i);
    // The list's placeholders (position 0, unnamed positions) are no levels.
    if (fileName.empty() || HasEntryFor(map.levels, fileName)) continue;
    CLevelEntry entry;
    entry.LevelFilename = fileName;
    entry.GfxPosition = vemo::CVector2<int>(512, 384);
    // The id equals the entry's index in the vector: with 12 entries present, the new one gets 12.
    // It must be taken before push_back.
    entry.id = static_cast<int>(map.levels.size());
    map.levels.push_back(entry);
  }
  // The map's gap fillers have no level to add.
  for (const CLevelEntry& entry : map.levels)
    if (!entry.LevelFilename.empty()) list->AddLevel(entry.LevelFilename);

  // The player's copy keeps the progress; the installed list has none.
  const std::string playerCopy = vemo::GetWritePath(kPlayerList);
  // Without that copy the progress would not come back after the reset.
  if (!vemo::XmlSaveToFile(list, playerCopy, "LevelList")) {
    vemo::NoteFileNotSaved(playerCopy);
    return;
  }
  list->ResetProgress();
  vemo::XmlSaveToFile(list, kInstalledList, "LevelList");
  // Without this rereading, the list in memory would stay reset for the rest of the run.
  vemo::CXmlNode* progress = vemo::XmlParseFileToTree(playerCopy);
  vemo::XmlRead(progress, list);
  vemo::CXmlNode::DeleteNode(progress);

  vemo::XmlSaveToFile(&map, MapDataFileName, "MapData");
}

}  // namespace tazzle
