// The records of the level map's data files under "data/map/", each with one
// two-way binding (Serialize) that reads in read mode and writes in write
// mode. A missing attribute or element leaves its field as it was, so a
// record read over a fresh one takes the defaults below.
//
// - CLevelMapData ("map_data.xml", root "MapData"): the level boxes
//   ("LevelEntry", placed at the index of their id) and the paths between
//   them ("Connection", in file order).
// - CIslandEntry ("island_data.xml", "IslandEntry"), CIslandCameraData
//   ("islands_and_cameras.xml", "IslandCameraData"), CSeaRoute
//   ("sea_routes.xml", "SeaRoute" with a "DrawData" drawing).
//
// What a caller must know:
// - A level entry's id must lie in 0..kMaxLevelEntryId; an entry outside is
//   skipped with a warning line (a negative id has no place in the list and a
//   huge one would grow it without bound). Ids that leave gaps are filled
//   with default entries numbered by their index (completed in map
//   editing), so writing the data and reading it again gives the same list.
// - A later entry with the same id replaces the earlier one.
// - LevelFilename is written with XML's own characters as entities, so a
//   written file reads back to the same names.
// - "completed" is not stored: it is true for the sea-map boxes (types 1 and
//   3) and, for the others, what the level list holds for the level file.
// - Connections are kept as read; users check both ids against the entries.
// - File names read here ("camera_filename", "ImageFile") are used only
//   through GetConfinedReadPath (tazzle_full/utils/confinedfilename.h).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

class CTazzleDrawingData;

inline constexpr int kMaxLevelEntryId = 4095;

// Level entry types.
inline constexpr int kLevelEntryLevel = 0;
inline constexpr int kLevelEntrySeaMap = 1;
inline constexpr int kLevelEntryLocked = 2;
inline constexpr int kLevelEntrySeaMapExit = 3;

struct CLevelEntry {
  void Serialize(vemo::CXmlSerializer* serializer);

  std::string LevelFilename;
  vemo::CVector2<int> GfxPosition{512, 384};
  int id = 0;
  int type = kLevelEntryLevel;
  int StarAmount = 0;
  int island_id = 0;
  bool completed = false;
};

struct CLevelConnection {
  void Serialize(vemo::CXmlSerializer* serializer);

  int id_first = 0;
  int id_second = 0;
};

struct CLevelMapData {
  // Reading follows the rules above; `mapEditing` (the map screen's reader
  // under the debug option) marks every entry completed.
  void Serialize(vemo::CXmlSerializer* serializer);

  std::vector<CLevelEntry> levels;
  std::vector<CLevelConnection> connections;
  bool mapEditing = false;
};

struct CIslandEntry {
  void Serialize(vemo::CXmlSerializer* serializer);
  // The path to open for ImageFile, empty when the name is refused.
  std::string GetImageReadPath() const;

  int island_id = -1;
  int star_amount = 0;
  std::string ImageFile;
  vemo::CVector2<int> GfxPosition{0, 0};
  vemo::CVector2<float> LockPosition{0.0f, 0.0f};
  vemo::CVector2<float> TextPosition{0.0f, 0.0f};
};

struct CIslandCameraData {
  void Serialize(vemo::CXmlSerializer* serializer);

  int island_id = 0;
  std::string camera_filename;
  int stars_low = 0;
  // Exclusive.
  int stars_high = 100000;
};

struct CSeaRoute {
  CSeaRoute();
  ~CSeaRoute();
  CSeaRoute(CSeaRoute&&) noexcept;
  CSeaRoute& operator=(CSeaRoute&&) noexcept;

  // Reading replaces the drawing by a new default one first, which then reads
  // "DrawData" when there is one; writing writes "DrawData" only when there
  // is a drawing.
  void Serialize(vemo::CXmlSerializer* serializer);

  int island1 = 0;
  int island2 = 0;
  std::unique_ptr<CTazzleDrawingData> drawing;
};

// Map editing, before the map data is written: five passes over the
// connections, in each of which a connection between two ordinary boxes
// (type 0) of which one has island 0 and the other another island gives the
// box of island 0 the other's island. Connections whose ids name no box are skipped.
void SpreadIslands(CLevelMapData* data);

// Every child of `root` named `name`, read in order over default records; a
// null root gives none.
std::vector<CIslandEntry> ReadIslandEntries(vemo::CXmlNode* root);
std::vector<CIslandCameraData> ReadIslandCameras(vemo::CXmlNode* root);
std::vector<CSeaRoute> ReadSeaRoutes(vemo::CXmlNode* root);

// Parses `fileName` (the path as given) into map data; a file that cannot be
// read leaves the data empty. With `mapEditing` every entry is completed.
void LoadLevelMapData(CLevelMapData* data, const std::string& fileName, bool mapEditing = false);

}  // namespace tazzle
