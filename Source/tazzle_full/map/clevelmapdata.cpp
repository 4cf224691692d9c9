/*
 * Turns the level map's XML records into lists and back, with one Serialize per record serving
 * both directions. LoadLevelMapData empties the data, sets the editing flag and starts the parser,
 * whose read ends in ReadLevelMap. That step places entries by id, so after a read levels[i].id
 * equals i, which lets SpreadIslands use a connection's ids as indexes. Islands, cameras and sea
 * routes take a plainer way through ReadChildren, which keeps them in file order.
 */
#include "tazzle_full/map/clevelmapdata.h"

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

bool IsPlaceableId(int id) {
  return id >= 0 && id <= kMaxLevelEntryId;
}

// The gap entries a list grows by carry their index as id; in map editing
// they are completed like every other box, as they are once written and read
// again.
void GrowLevels(std::vector<CLevelEntry>* levels, int count, bool mapEditing) {
  // Starts at the present size, so entries already placed stay untouched and a count no larger
  // than the list adds nothing. With two entries and a read id of 5, count is 6 and indexes 2 to 5
  // are added; the caller then overwrites index 5.
  for (int i = static_cast<int>(levels->size()); i < count; ++i) {
    CLevelEntry entry;
    entry.id = i;
    entry.completed = mapEditing;
    levels->push_back(entry);
  }
}

template <class T>
std::vector<T> ReadChildren(vemo::CXmlNode* root, const std::string& name) {
  std::vector<T> records;
  if (root == nullptr) return records;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() != name) continue;
    // The record is built inside the vector and read there, which also suits CSeaRoute, a type
    // that can be moved but not copied.
    records.emplace_back();
    vemo::XmlRead(child, &records.back());
  }
  return records;
}

void ReadLevelMap(vemo::CXmlNode* root, CLevelMapData* data) {
  data->levels.clear();
  data->connections.clear();
  CTazzleLevelList* levelList = CTazzleLevelList::GetSingletonPtr();
  for (int i = 0; i < root->GetChildCount(); ++i) {
    vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() == "LevelEntry") {
      CLevelEntry entry;
      vemo::XmlRead(child, &entry);
      // Must come before GrowLevels and the assignment below, since the id becomes both a size and
      // an index: -1 would ask for a count of 0 and then write to levels[-1].
      if (!IsPlaceableId(entry.id)) {
        vemo::CLog::GetSingletonPtr()->Warning()
            << "Map data: skipped LevelEntry with id " << entry.id << " (ids run from 0 to "
            << kMaxLevelEntryId << ")" << std::endl;
        continue;
      }
      // CLevelEntry::Serialize has no binding for completed, so it is worked out here after the
      // record is read. Locked boxes take the same branch as ordinary levels.
      if (entry.type == kLevelEntrySeaMap || entry.type == kLevelEntrySeaMapExit)
        entry.completed = true;
      else
        entry.completed = levelList->IsLevelCompleted(entry.LevelFilename);
      if (data->mapEditing) entry.completed = true;
      // An id that is already within the list adds nothing here, so the assignment below simply
      // replaces the earlier entry.
      GrowLevels(&data->levels, entry.id + 1, data->mapEditing);
      data->levels[entry.id] = entry;
    } else if (child->GetName() == "Connection") {
      CLevelConnection connection;
      vemo::XmlRead(child, &connection);
      data->connections.push_back(connection);
    }
  }
}

}  // namespace

void CLevelEntry::Serialize(vemo::CXmlSerializer* serializer) {
  vemo::XmlBindAttribute(serializer, "id", &id);
  vemo::XmlBindAttribute(serializer, "type", &type);
  vemo::XmlBindAttribute(serializer, "island_id", &island_id);
  BindEscapedText(serializer, "LevelFilename", &LevelFilename);
  vemo::XmlBindObject(serializer, "GfxPosition", &GfxPosition);
  vemo::XmlBindValue(serializer, "StarAmount", &StarAmount);
}

void CLevelConnection::Serialize(vemo::CXmlSerializer* serializer) {
  vemo::XmlBindAttribute(serializer, "id_first", &id_first);
  vemo::XmlBindAttribute(serializer, "id_second", &id_second);
}

void CLevelMapData::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  // Reading bypasses the per-item bindings because each entry needs its id checked and its place
  // found first. A serializer in neither mode leaves the data alone.
  if (serializer->IsReading()) {
    ReadLevelMap(serializer->currentNode, this);
    return;
  }
  if (!serializer->IsWriting()) return;
  // Gap entries are written too, carrying their index as id, so positions survive the round trip.
  for (CLevelEntry& entry : levels) vemo::XmlBindObject(serializer, "LevelEntry", &entry);
  for (CLevelConnection& connection : connections)
    vemo::XmlBindObject(serializer, "Connection", &connection);
}

void CIslandEntry::Serialize(vemo::CXmlSerializer* serializer) {
  vemo::XmlBindAttribute(serializer, "island_id", &island_id);
  vemo::XmlBindAttribute(serializer, "star_amount", &star_amount);
  vemo::XmlBindValue(serializer, "ImageFile", &ImageFile);
  vemo::XmlBindObject(serializer, "GfxPosition", &GfxPosition);
  vemo::XmlBindObject(serializer, "LockPosition", &LockPosition);
  vemo::XmlBindObject(serializer, "TextPosition", &TextPosition);
}

std::string CIslandEntry::GetImageReadPath() const {
  return GetConfinedReadPath(ImageFile);
}

void CIslandCameraData::Serialize(vemo::CXmlSerializer* serializer) {
  vemo::XmlBindAttribute(serializer, "island_id", &island_id);
  vemo::XmlBindAttribute(serializer, "camera_filename", &camera_filename);
  vemo::XmlBindAttribute(serializer, "stars_low", &stars_low);
  vemo::XmlBindAttribute(serializer, "stars_high", &stars_high);
}

// Defined here and not in the header, where CTazzleDrawingData is only declared: destroying the
// unique_ptr needs the complete type.
CSeaRoute::CSeaRoute() = default;
CSeaRoute::~CSeaRoute() = default;
CSeaRoute::CSeaRoute(CSeaRoute&&) noexcept = default;
CSeaRoute& CSeaRoute::operator=(CSeaRoute&&) noexcept = default;

void CSeaRoute::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  vemo::XmlBindAttribute(serializer, "island1", &island1);
  vemo::XmlBindAttribute(serializer, "island2", &island2);
  if (serializer->IsReading()) {
    // A route that has been read therefore has a drawing even when the file gave none, and nothing
    // of an earlier drawing remains.
    drawing = std::make_unique<CTazzleDrawingData>();
    vemo::XmlBindObject(serializer, "DrawData", drawing.get());
  } else if (serializer->IsWriting() && drawing != nullptr) {
    vemo::XmlBindObject(serializer, "DrawData", drawing.get());
  }
}

std::vector<CIslandEntry> ReadIslandEntries(vemo::CXmlNode* root) {
  return ReadChildren<CIslandEntry>(root, "IslandEntry");
}

std::vector<CIslandCameraData> ReadIslandCameras(vemo::CXmlNode* root) {
  return ReadChildren<CIslandCameraData>(root, "IslandCameraData");
}

std::vector<CSeaRoute> ReadSeaRoutes(vemo::CXmlNode* root) {
  return ReadChildren<CSeaRoute>(root, "SeaRoute");
}

void SpreadIslands(CLevelMapData* data) {
  const int count = static_cast<int>(data->levels.size());
  // Changes are made in place, so the reach of a pass depends on the order of the connections.
  // With box 1 on island 4 and boxes 2 and 3 on 0, the order 1-2, 2-3 settles both in one pass;
  // the order 2-3, 1-2 needs two. A chain listed against its direction gains one box per pass,
  // five at the end.
  for (int pass = 0; pass < 5; ++pass) {
    for (const CLevelConnection& connection : data->connections) {
      if (connection.id_first < 0 || connection.id_first >= count || connection.id_second < 0 ||
          connection.id_second >= count)
        continue;
      CLevelEntry& a = data->levels[connection.id_first];
      CLevelEntry& b = data->levels[connection.id_second];
      if (a.type != kLevelEntryLevel || b.type != kLevelEntryLevel || a.island_id == b.island_id)
        continue;
      // Two zeros were passed over by the equality test above. Two different islands that are both
      // non-zero match neither branch, so a border between islands stays where it is.
      if (a.island_id == 0)
        a.island_id = b.island_id;
      else if (b.island_id == 0)
        b.island_id = a.island_id;
    }
  }
}

// The flag has to be set before the parse, because ReadLevelMap consults it for each entry and for
// the gaps it fills.
void LoadLevelMapData(CLevelMapData* data, const std::string& fileName, bool mapEditing) {
  data->levels.clear();
  data->connections.clear();
  data->mapEditing = mapEditing;
  vemo::XmlLoadFromFile(data, fileName);
}

}  // namespace tazzle
