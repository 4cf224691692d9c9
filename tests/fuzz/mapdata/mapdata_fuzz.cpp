// Feeds arbitrary bytes to the level map's data file readers. The first byte
// picks the file (taken modulo 5; for the map data, an odd quotient by 5
// turns map editing on), the rest is the file:
//   0 "data/map/map_data.xml" of the installation, read as the map screen
//     reads it, then written and read again;
//   1 "data/map/island_data.xml", 2 "data/map/islands_and_cameras.xml" and
//     3 "data/map/sea_routes.xml" as the player's per-user copy, read through
//     the map's XML cache as the map screen, its camera manager and the
//     island selector read them (the camera manager then loads every camera
//     file the entries name);
//   4 a camera settings file of the per-user copy, "data/map/camera_fuzz.xml".
// A crash, leak, hang or sanitizer report is a finding; so is a level entry
// off its index, a written map that reads back differently, an island
// picture or camera file opened outside the data folders, a sea route
// without its drawing, and a camera setting that is not finite.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"

namespace fs = std::filesystem;
using fuzzsupport::Check;
using fuzzsupport::WriteAll;
using fuzzsupport::InDataFolders;

namespace {

const char kCameraFile[] = "data/map/camera_fuzz.xml";

// The working folder is the installation: a level list, an island picture
// and a camera file that names in the inputs may reach.
void Prepare() {
  static const bool prepared = [] {
    const std::string& home = fuzzsupport::Home();
    if (chdir(home.c_str()) != 0) std::abort();
    WriteAll(home + "/data/level_list.xml", "<LevelList version=\"2\"/>\n");
    WriteAll(home + "/data/map/island01.png", "not a picture");
    WriteAll(home + "/data/map/camera_island00.xml",
             "<MouseMoveCamera><CameraScale>0.5</CameraScale></MouseMoveCamera>\n");
    WriteAll(home + "/outside.xml",
             "<MouseMoveCamera><CameraScale>9</CameraScale></MouseMoveCamera>\n");
    return true;
  }();
  (void)prepared;
}

bool Finite(const vemo::CVector2<float>& v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

void CheckCamera(const tazzle::CMouseMoveCamera& camera) {
  for (const vemo::CVector2<float>* v :
       {&camera.WindowSize, &camera.MoveBuffer, &camera.MaxSpeed, &camera.Acceleration,
        &camera.CameraRectLow, &camera.CameraRectHigh})
    Check(Finite(*v), "a camera setting that is not finite");
  Check(std::isfinite(camera.CameraScale), "a camera scale that is not finite");
}

bool SameEntries(const tazzle::CLevelMapData& a, const tazzle::CLevelMapData& b) {
  if (a.levels.size() != b.levels.size() || a.connections.size() != b.connections.size())
    return false;
  for (size_t i = 0; i < a.levels.size(); ++i) {
    const tazzle::CLevelEntry& x = a.levels[i];
    const tazzle::CLevelEntry& y = b.levels[i];
    if (x.LevelFilename != y.LevelFilename || x.GfxPosition.x != y.GfxPosition.x ||
        x.GfxPosition.y != y.GfxPosition.y || x.id != y.id || x.type != y.type ||
        x.StarAmount != y.StarAmount || x.island_id != y.island_id || x.completed != y.completed)
      return false;
  }
  for (size_t i = 0; i < a.connections.size(); ++i)
    if (a.connections[i].id_first != b.connections[i].id_first ||
        a.connections[i].id_second != b.connections[i].id_second)
      return false;
  return true;
}

void MapData(const std::string& file, bool mapEditing) {
  WriteAll(tazzle::kMapDataFile, file);
  tazzle::CLevelMapData data;
  tazzle::LoadLevelMapData(&data, tazzle::kMapDataFile, mapEditing);
  Check(data.levels.size() <= static_cast<size_t>(tazzle::kMaxLevelEntryId) + 1,
        "too many entries");
  for (size_t i = 0; i < data.levels.size(); ++i)
    Check(data.levels[i].id == static_cast<int>(i), "a level entry off its index");

  const std::string written = "data/map/map_data.xml_out";
  Check(vemo::XmlSaveToFile(&data, written, "MapData"), "the map data could not be written");
  tazzle::CLevelMapData again;
  tazzle::LoadLevelMapData(&again, written, mapEditing);
  Check(SameEntries(data, again), "written map data read back differently");

  tazzle::SpreadIslands(&again);
}

tazzle::CXmlResourceManager::CXmlResource* PerUserCopy(tazzle::CXmlResourceManager* cache,
                                                       const char* name, const std::string& file) {
  WriteAll(vemo::GetWritePath(name), file);
  return cache->GetXml(name);
}

void Islands(const std::string& file) {
  tazzle::CXmlResourceManager cache;
  auto* entry = PerUserCopy(&cache, tazzle::kIslandDataFile, file);
  for (const tazzle::CIslandEntry& island :
       tazzle::ReadIslandEntries(entry ? entry->tree.Get() : nullptr)) {
    const std::string picture = island.GetImageReadPath();
    Check(picture.empty() || InDataFolders(picture), "an island picture outside the data folders");
  }
}

void IslandCameras(const std::string& file) {
  tazzle::CXmlResourceManager cache;
  PerUserCopy(&cache, tazzle::kIslandsAndCamerasFile, file);
  tazzle::CCameraManager manager(nullptr, false);
  manager.ReadIslandCameras(&cache);
  for (const tazzle::CIslandCameraData& entry : manager.islandCameras) {
    const std::string found = manager.FindCameraFile(entry.island_id, entry.stars_low);
    const std::string path = tazzle::GetConfinedReadPath(found);
    Check(path.empty() || InDataFolders(path), "a camera file outside the data folders");
    manager.camera.LoadSettings(found);
    CheckCamera(manager.camera);
  }
}

void SeaRoutes(const std::string& file) {
  tazzle::CXmlResourceManager cache;
  auto* entry = PerUserCopy(&cache, tazzle::kSeaRoutesFile, file);
  for (const tazzle::CSeaRoute& route : tazzle::ReadSeaRoutes(entry ? entry->tree.Get() : nullptr))
    Check(route.drawing != nullptr, "a sea route without its drawing");
}

void CameraSettings(const std::string& file) {
  WriteAll(vemo::GetWritePath(kCameraFile), file);
  tazzle::CMouseMoveCamera camera;
  camera.LoadSettings(kCameraFile);
  CheckCamera(camera);
  const vemo::CVector2<float> target = camera.GetTargetFor(vemo::CVector2<float>(512.0f, 384.0f));
  Check(Finite(target), "a camera target that is not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  Prepare();
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (data[0] % 5) {
    case 0:
      MapData(file, (data[0] / 5) % 2 != 0);
      break;
    case 1:
      Islands(file);
      break;
    case 2:
      IslandCameras(file);
      break;
    case 3:
      SeaRoutes(file);
      break;
    default:
      CameraSettings(file);
      break;
  }
  return 0;
}
