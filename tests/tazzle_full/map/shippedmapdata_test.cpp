// The shipped map data (game/data/map/) against the shipped level list: every
// level box names a shipped level that the list holds on the same island and
// every listed level has a box; paths join boxes of one island; every island
// has a camera settings file for every star count from 0 up, each loading to
// a sound rectangle; island 2 opens at a star count the first island's
// levels give; every file the data names exists and passes the confined-name
// check; the drawings are not empty.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/io/temphome.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

// Each test loads the game's own map files through the same readers the map code offers and
// cross-checks ids, file names and star counts between them. The fixture makes the shipped game
// directory the working directory, so the relative "data/..." paths in the tests and in the data
// resolve there, and goes back afterwards. Its static helpers read the level list independently of
// the map loader, gather brush names from a parsed tree and check a name for confinement. The
// tests share no loaded data: each one builds its own managers and map data.
class ShippedMapData : public ::testing::Test {
 protected:
  ShippedMapData() {
    char here[PATH_MAX];
    // If getcwd fails, previous stays empty and the destructor skips the way back.
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and does not
    // compile in a constructor.
    EXPECT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
  }
  ~ShippedMapData() override {
    // Clears the global pointer so that a level list set during one test does not reach the next
    // test in the process.
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
  }

  // The level list's file names and islands, read straight from the file.
  static std::map<std::string, int> ListedLevels() {
    // Keyed by file name, so a level listed twice takes one entry, holding the island of its last
    // listing.
    std::map<std::string, int> levels;
    vemo::CXmlNode* root = vemo::XmlParseFileToTree("data/level_list.xml");
    EXPECT_NE(root, nullptr);
    if (root == nullptr) return levels;
    for (int i = 0; i < root->GetChildCount(); ++i) {
      const vemo::CXmlNode* child = root->GetChild(i);
      if (child->GetName() != "Level") continue;
      const vemo::CAnyContainer* island = child->GetAttribute("island_id");
      // A level without island_id is recorded as island 0. No box can match that, since boxes must
      // have an island above 0.
      levels[child->GetAttribute("filename")->ToString()] =
          island == nullptr ? 0 : island->Get<int>();
    }
    // The tree belongs to this function; the map holds its own string copies, so it outlives the
    // nodes.
    vemo::CXmlNode::DeleteNode(root);
    return levels;
  }

  // An empty path from GetConfinedReadPath counts as a refused name. The second argument only
  // tells the failure message which file held the name.
  static void ExpectConfined(const std::string& name, const std::string& where) {
    EXPECT_FALSE(tazzle::GetConfinedReadPath(name).empty()) << name << " named in " << where;
  }

  // Every "BrushFile" below the node.
  static void CollectBrushFiles(const vemo::CXmlNode* node, std::vector<std::string>* names) {
    // Looks at children at every depth but not at the starting node's own name. Repeated brushes
    // are kept, in document order.
    for (int i = 0; i < node->GetChildCount(); ++i) {
      const vemo::CXmlNode* child = node->GetChild(i);
      if (child->GetName() == "BrushFile") names->push_back(child->GetContent());
      CollectBrushFiles(child, names);
    }
  }

  // Constructed before the constructor's body and destroyed after the destructor's, so the working
  // directory is already restored when the temporary home goes away.
  vemo_test::CTempHome home;
  std::string previous;
};

TEST_F(ShippedMapData, LevelBoxesMatchTheLevelListAndPathsJoinThem) {
  const std::map<std::string, int> listed = ListedLevels();
  ASSERT_EQ(listed.size(), 10u);
  tazzle::CLevelMapData data;
  tazzle::LoadLevelMapData(&data, "data/map/map_data.xml");
  ASSERT_FALSE(data.levels.empty());
  std::set<std::string> boxed;
  std::map<int, int> harbours;
  for (std::size_t i = 0; i < data.levels.size(); ++i) {
    const tazzle::CLevelEntry& entry = data.levels[i];
    // A box's id must equal its position in the vector; the path checks below index data.levels by
    // id and rely on this.
    EXPECT_EQ(entry.id, static_cast<int>(i));
    EXPECT_GT(entry.island_id, 0) << "box " << i;
    // Harbour boxes carry a command word instead of a level file, so they are counted per island
    // and skip the list and confinement checks.
    if (entry.type == tazzle::kLevelEntrySeaMap) {
      EXPECT_EQ(entry.LevelFilename, "?open_seamap?");
      ++harbours[entry.island_id];
      continue;
    }
    ASSERT_EQ(entry.type, tazzle::kLevelEntryLevel) << "box " << i;
    const auto found = listed.find(entry.LevelFilename);
    // Fatal, because the next line dereferences the iterator.
    ASSERT_NE(found, listed.end()) << entry.LevelFilename << " is not in the level list";
    EXPECT_EQ(found->second, entry.island_id) << entry.LevelFilename << ": island of the list";
    ExpectConfined(entry.LevelFilename, "map_data.xml");
    EXPECT_TRUE(boxed.insert(entry.LevelFilename).second) << entry.LevelFilename << " twice";
  }
  // Every boxed name was found in the list and none came twice, so equal sizes mean equal sets:
  // with 10 listed and 9 boxed, one level has no box.
  EXPECT_EQ(boxed.size(), listed.size()) << "every listed level has a box";
  // Exactly one harbour on each of islands 1 and 2; a harbour on another island adds a key and
  // fails too.
  EXPECT_EQ(harbours, (std::map<int, int>{{1, 1}, {2, 1}}));

  const int count = static_cast<int>(data.levels.size());
  ASSERT_FALSE(data.connections.empty());
  for (const tazzle::CLevelConnection& c : data.connections) {
    // Both range checks are fatal because the ids index the vector just below.
    ASSERT_TRUE(c.id_first >= 0 && c.id_first < count) << c.id_first;
    ASSERT_TRUE(c.id_second >= 0 && c.id_second < count) << c.id_second;
    EXPECT_NE(c.id_first, c.id_second);
    EXPECT_EQ(data.levels[c.id_first].island_id, data.levels[c.id_second].island_id);
  }
}

TEST_F(ShippedMapData, EveryIslandHasACameraForEveryStarCount) {
  tazzle::CXmlResourceManager resources;
  tazzle::CCameraManager manager(nullptr, false);
  manager.ReadIslandCameras(&resources);
  ASSERT_FALSE(manager.islandCameras.empty());
  std::set<int> islands;
  for (const tazzle::CIslandCameraData& entry : manager.islandCameras) {
    islands.insert(entry.island_id);
    ExpectConfined(entry.camera_filename, "islands_and_cameras.xml");
    EXPECT_LT(entry.stars_low, entry.stars_high);
    // Every file loads to a rectangle the camera can stand in.
    tazzle::CMouseMoveCamera camera;
    // An impossible scale set beforehand: if loading leaves it untouched, the check for a positive
    // scale fails.
    camera.CameraScale = -1.0f;
    camera.LoadSettings(entry.camera_filename);
    EXPECT_GT(camera.CameraScale, 0.0f) << entry.camera_filename;
    // Equal corners pass, which leaves the camera no room to move on that axis.
    EXPECT_LE(camera.CameraRectLow.x, camera.CameraRectHigh.x) << entry.camera_filename;
    EXPECT_LE(camera.CameraRectLow.y, camera.CameraRectHigh.y) << entry.camera_filename;
  }
  EXPECT_EQ(islands, (std::set<int>{0, 1, 2}));
  for (int island : islands) {
    // Tries 0 to 200, one very large count, and the count just below each of the island's upper
    // bounds: a stars_high of 250 adds 249, beyond the plain run.
    std::vector<int> counts = {99999};
    for (int stars = 0; stars <= 200; ++stars) counts.push_back(stars);
    for (const tazzle::CIslandCameraData& entry : manager.islandCameras)
      if (entry.island_id == island) counts.push_back(entry.stars_high - 1);
    for (int stars : counts)
      EXPECT_FALSE(manager.FindCameraFile(island, stars).empty())
          << "island " << island << " at " << stars << " stars";
  }
}

TEST_F(ShippedMapData, IslandsOpenByTheStarsOfTheFirstIsland) {
  tazzle::CXmlResourceManager resources;
  tazzle::CXmlResourceManager::CXmlResource* file = resources.GetXml("data/map/island_data.xml");
  ASSERT_NE(file->tree.Get(), nullptr);
  const std::vector<tazzle::CIslandEntry> islands = tazzle::ReadIslandEntries(file->tree.Get());
  // Fatal, as both entries are indexed below; their order in the file matters too.
  ASSERT_EQ(islands.size(), 2u);
  tazzle::CLevelMapData data;
  tazzle::LoadLevelMapData(&data, "data/map/map_data.xml");
  // The sum is the most island 2 may ask for: if island 1's boxes added up to 30 stars, a
  // threshold of 30 would pass and 31 would fail, as the island could not be opened from island 1
  // alone.
  int firstIslandStars = 0;
  for (const tazzle::CLevelEntry& entry : data.levels)
    if (entry.island_id == 1) firstIslandStars += entry.StarAmount;
  EXPECT_EQ(islands[0].island_id, 1);
  EXPECT_EQ(islands[0].star_amount, 0);
  EXPECT_EQ(islands[1].island_id, 2);
  EXPECT_GT(islands[1].star_amount, 0);
  EXPECT_LE(islands[1].star_amount, firstIslandStars);
  for (const tazzle::CIslandEntry& island : islands)
    EXPECT_FALSE(island.GetImageReadPath().empty()) << island.ImageFile;
}

TEST_F(ShippedMapData, DrawingsAndRoutesNameOnlyConfinedBrushes) {
  tazzle::CTazzleDrawingResourceManager resources;
  for (const char* name : {"data/map/sea_drawing.xml", "data/map/island01_drawing.xml",
                           "data/map/island02_drawing.xml", "data/map/island0-1_drawing.xml",
                           "data/map/sea_routes.xml", "data/map/map_colors.xml"}) {
    ExpectConfined(name, "the map");
    tazzle::CXmlResourceManager::CXmlResource* file = resources.GetXml(name);
    ASSERT_NE(file->tree.Get(), nullptr) << name;
    std::vector<std::string> brushes;
    CollectBrushFiles(file->tree.Get(), &brushes);
    for (const std::string& brush : brushes) ExpectConfined(brush, name);
  }
  for (const char* name : {"data/map/sea_drawing.xml", "data/map/island01_drawing.xml",
                           "data/map/island02_drawing.xml", "data/map/island0-1_drawing.xml"}) {
    // GetDrawing hands over a collection that the caller must delete, hence the unique_ptr.
    std::unique_ptr<tazzle::CTazzleDrawingDataCollection> drawing(resources.GetDrawing(name));
    EXPECT_FALSE(drawing->IsEmpty()) << name;
  }
  // The first loop has already stopped the test if this file gave no tree.
  const std::vector<tazzle::CSeaRoute> routes =
      tazzle::ReadSeaRoutes(resources.GetXml("data/map/sea_routes.xml")->tree.Get());
  ASSERT_EQ(routes.size(), 1u);
  EXPECT_EQ(routes[0].island1, 1);
  EXPECT_EQ(routes[0].island2, 2);
  EXPECT_FALSE(routes[0].drawing->IsEmpty());
}

}  // namespace
