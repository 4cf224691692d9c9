// The level map's data files over small fixtures: level entries placed by id
// (gaps filled, later ids winning, bad ids skipped with a warning), the
// completed rule, the island, island camera and sea route records, the
// camera settings files (missing and non-finite values keep the old ones,
// refused names change nothing), the write-read round trip, and the XML
// resource caches that write changed trees to the per-user folder.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/cmousemovecamera.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle::CLevelMapData;

// A file that can't be opened gives an empty string, not an error, so a search in the result of a
// missing file simply finds nothing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Any earlier content of the file is replaced. The stream is a temporary that closes at the end of
// its statement, so the text is on disk before the function returns and can be read at once.
void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream(path) << text;
}

// The records `read` makes of the tree parsed from `text`.
template <class Read>
auto ReadFromText(const std::string& text, Read read) {
  // The tree is deleted before the records are returned, so `read` must give back records that
  // hold their own data and never point into the nodes.
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  auto records = read(root);
  vemo::CXmlNode::DeleteNode(root);
  return records;
}

// The shared ground of the tests below: a small level list on disk, a recorder of the log, and
// helpers that load a map file and turn it into one line of text to compare. The members are built
// before the constructor's body runs, so the level list is written with the environment already in
// place.
class MapDataTest : public ::testing::Test {
 protected:
  MapDataTest() {
    // These two entries are what the completed rule is tested against: done.xml is completed,
    // open.xml is listed but not completed, and a name that isn't here (unlisted.xml below) stands
    // for a level never played.
    WriteFile("data/level_list.xml",
              "<LevelList version=\"2\">"
              "<Level position=\"1\" filename=\"data/levels/done.xml\" completed=\"1\"/>"
              "<Level position=\"2\" filename=\"data/levels/open.xml\" completed=\"0\"/>"
              "</LevelList>\n");
  }
  // Clears the pointer to the level list while env and log still exist, since members are
  // destroyed only after this body has run.
  ~MapDataTest() override { tazzle::CTazzleLevelList::SetSingletonPtr(nullptr); }

  // Every call writes over the same file, so only the last body is on disk; the loaded data is
  // returned by value, and earlier results stay usable.
  CLevelMapData Load(const std::string& body, bool mapEditing = false) {
    WriteFile("data/map/test_map.xml", "<MapData>" + body + "</MapData>\n");
    CLevelMapData data;
    tazzle::LoadLevelMapData(&data, "data/map/test_map.xml", mapEditing);
    return data;
  }

  // One "id:file:type:island:completed:x,y" per entry, joined by " ".
  static std::string Summary(const CLevelMapData& data) {
    // A default entry reads "0::0:0:-:512,384": id 0, no file name, type 0, island 0, not
    // completed, at (512, 384). This makes the boxes that fill gaps easy to tell from those that
    // were read.
    std::string text;
    for (const tazzle::CLevelEntry& e : data.levels) {
      if (!text.empty()) text += " ";
      text += std::to_string(e.id) + ":" + e.LevelFilename + ":" + std::to_string(e.type) + ":" +
              std::to_string(e.island_id) + ":" + (e.completed ? "c" : "-") + ":" +
              std::to_string(e.GfxPosition.x) + "," + std::to_string(e.GfxPosition.y);
    }
    return text;
  }

  tazzle_test::CGameTestEnvironment env;
  // Counts what is logged during the whole test, not per load, so the totals checked at the end of
  // a table cover all its cases.
  tazzle_test::CLogRecorder log;
};

// The x position is 100 + id, so a summary shows which entry landed in which place: id 2 gives
// "102,7". The file name goes into the XML as it stands, so a name with markup characters must be
// passed as entities. No completed attribute is written, since the loader works that out.
std::string Entry(int id, int type, const std::string& file, int island = 1) {
  return "<LevelEntry id=\"" + std::to_string(id) + "\" type=\"" + std::to_string(type) +
         "\" island_id=\"" + std::to_string(island) + "\"><LevelFilename>" + file +
         "</LevelFilename><GfxPosition x=\"" + std::to_string(100 + id) + "\" y=\"7\"/>"
         "<StarAmount>2</StarAmount></LevelEntry>";
}

TEST_F(MapDataTest, LevelEntriesTable) {
  struct Case {
    const char* what;
    std::string body;
    bool mapEditing;
    std::string summary;
  };
  // In the first case ids 0 and 2 give three entries: index 1 is a default one that carries id 1.
  // In the case with ids -1, 100000 and 1, only id 1 is kept, and it makes a list of two with a
  // default entry at 0; the refused 100000 doesn't stretch the list.
  const Case cases[] = {
      {"ids 0 and 2: a default entry fills the gap, numbered by its index",
       Entry(0, 0, "data/levels/done.xml") + Entry(2, 0, "data/levels/open.xml"), false,
       "0:data/levels/done.xml:0:1:c:100,7 1::0:0:-:512,384 2:data/levels/open.xml:0:1:-:102,7"},
      {"the same id twice: the later wins",
       Entry(0, 0, "data/levels/open.xml") + Entry(0, 0, "data/levels/done.xml", 2), false,
       "0:data/levels/done.xml:0:2:c:100,7"},
      {"sea-map boxes are completed, never-played levels are not",
       Entry(0, 3, "?open_seamap_exit?") + Entry(1, 1, "?open_seamap?") +
           Entry(2, 0, "data/levels/open.xml") + Entry(3, 0, "data/levels/unlisted.xml"),
       false,
       "0:?open_seamap_exit?:3:1:c:100,7 1:?open_seamap?:1:1:c:101,7 "
       "2:data/levels/open.xml:0:1:-:102,7 3:data/levels/unlisted.xml:0:1:-:103,7"},
      {"map editing completes every box", Entry(0, 0, "data/levels/open.xml"), true,
       "0:data/levels/open.xml:0:1:c:100,7"},
      {"map editing completes the boxes that fill a gap as well",
       Entry(1, 0, "data/levels/open.xml"), true,
       "0::0:0:c:512,384 1:data/levels/open.xml:0:1:c:101,7"},
      {"ids -1 and 100000 are skipped",
       Entry(-1, 0, "data/levels/open.xml") + Entry(100000, 0, "data/levels/open.xml") +
           Entry(1, 0, "data/levels/done.xml"),
       false, "0::0:0:-:512,384 1:data/levels/done.xml:0:1:c:101,7"},
      {"an entry without attributes or children is entry 0 with the defaults",
       "<LevelEntry/><Other id=\"3\"/>", false, "0::0:0:-:512,384"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Summary(Load(c.body, c.mapEditing)), c.summary) << c.what;
  }
  // Both warnings come from the one case with ids -1 and 100000, so this also proves that filled
  // gaps, repeated ids and entries without attributes pass without a warning.
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_WARNING).size(), 2u);
  EXPECT_EQ(log.Count("Map data: skipped LevelEntry with id 100000 (ids run from 0 to 4095)"), 1);
  EXPECT_EQ(log.Count("Map data: skipped LevelEntry with id -1 (ids run from 0 to 4095)"), 1);
}

// The connection to id 7 is kept although only entry 0 exists, so code that follows connections
// has to check their ends itself. Attributes that are left out read as 0.
TEST_F(MapDataTest, ConnectionsStayAsReadAndAMissingFileGivesNothing) {
  const CLevelMapData data =
      Load(Entry(0, 0, "a") + "<Connection id_first=\"0\" id_second=\"7\"/><Connection/>");
  ASSERT_EQ(data.connections.size(), 2u);
  EXPECT_EQ(data.connections[0].id_second, 7);
  EXPECT_EQ(data.connections[1].id_first, 0);
  EXPECT_EQ(data.connections[1].id_second, 0);

  CLevelMapData missing;
  // Three entries are put in first to show that a load that fails empties the list and doesn't
  // leave the old map in place.
  missing.levels.resize(3);
  tazzle::LoadLevelMapData(&missing, "data/map/none.xml");
  EXPECT_TRUE(missing.levels.empty());
  EXPECT_EQ(log.Count("Unable to open xml-file: data/map/none.xml"), 1);
}

// Ids 0 and 3 leave 1 and 2 to be filled with defaults, so the round trip covers made-up entries
// as well as read ones. The summaries compare the entries, and the two files compared as text also
// cover what a summary leaves out, such as the connections.
TEST_F(MapDataTest, WriteThenReadGivesTheSameFile) {
  CLevelMapData data = Load(Entry(0, 1, "?open_seamap?") + Entry(3, 0, "data/levels/open.xml", 2) +
                            "<Connection id_first=\"0\" id_second=\"3\"/>");
  ASSERT_TRUE(vemo::XmlSaveToFile(&data, "first.xml", "MapData"));
  CLevelMapData again;
  tazzle::LoadLevelMapData(&again, "first.xml");
  EXPECT_EQ(Summary(again), Summary(data));
  ASSERT_TRUE(vemo::XmlSaveToFile(&again, "second.xml", "MapData"));
  const std::string first = ReadFile("first.xml");
  EXPECT_EQ(first, ReadFile("second.xml"));
  // The gap entries keep their own ids, so none takes entry 0's place.
  EXPECT_NE(first.find("<LevelEntry id=\"2\""), std::string::npos) << first;
  // Completion isn't stored in the map file: it follows from the level list and the box's type
  // each time the map is loaded.
  EXPECT_EQ(first.find("completed"), std::string::npos);
}

// A level file name holding XML's own characters is written as entities, so
// the written map data reads back whole.
TEST_F(MapDataTest, AFileNameWithMarkupCharactersReadsBackFromTheWrittenFile) {
  // The reader must decode entities exactly once: "&amp;amp;" becomes "&amp;", where a second
  // decoding would leave a bare "&". The writer must then escape that ampersand again, or the name
  // would come back shorter.
  CLevelMapData data =
      Load(Entry(0, 0, "data/levels/a&lt;b&gt; &amp;amp; c.xml") + Entry(1, 0, "x.xml"));
  ASSERT_EQ(data.levels.size(), 2u);
  EXPECT_EQ(data.levels[0].LevelFilename, "data/levels/a<b> &amp; c.xml");
  ASSERT_TRUE(vemo::XmlSaveToFile(&data, "first.xml", "MapData"));
  CLevelMapData again;
  tazzle::LoadLevelMapData(&again, "first.xml");
  EXPECT_EQ(Summary(again), Summary(data));
}

TEST_F(MapDataTest, MapEditingSpreadsIslandsAlongConnections) {
  // A chain 0-1-2-3-4-5-6 from island 3 and a harbour (type 1) that stops it.
  CLevelMapData data;
  // New entries start on island 0, so only box 6 has an island to pass on.
  data.levels.resize(9);
  data.levels[6].island_id = 3;
  data.levels[7].type = tazzle::kLevelEntrySeaMap;
  data.levels[8].island_id = 0;
  // The connections run 6-5, 5-4, down to 1-0, so one pass over them in order already carries
  // island 3 from box 6 to box 0.
  for (int i = 6; i > 0; --i) data.connections.push_back({i, i - 1});
  data.connections.push_back({7, 6});
  data.connections.push_back({8, 7});
  // There is no box 99 in this list of nine; the connection must be passed over without reading
  // beyond the end.
  data.connections.push_back({8, 99});
  tazzle::SpreadIslands(&data);
  // Five passes in this order reach all the way along the chain; nothing
  // crosses the harbour.
  std::string islands;
  for (const tazzle::CLevelEntry& e : data.levels) islands += std::to_string(e.island_id);
  EXPECT_EQ(islands, "333333300");

  CLevelMapData reversed;
  reversed.levels.resize(8);
  reversed.levels[7].island_id = 2;
  // Here the connection 6-7 comes last, so the first pass reaches only box 6, the second box 5,
  // and the fifth box 2. Boxes 0 and 1 keep island 0, which pins the number of passes at five.
  for (int i = 0; i < 7; ++i) reversed.connections.push_back({i, i + 1});
  tazzle::SpreadIslands(&reversed);
  // Against the connection order one box per pass: five passes.
  islands.clear();
  for (const tazzle::CLevelEntry& e : reversed.levels) islands += std::to_string(e.island_id);
  EXPECT_EQ(islands, "00222222");
}

// Elements with other names are passed over, and fields that are left out get defaults: island_id
// -1, TextPosition (0, 0).
TEST_F(MapDataTest, IslandCameraAndSeaRouteRecords) {
  const std::vector<tazzle::CIslandEntry> entries = ReadFromText(
      "<IslandData><IslandEntry star_amount=\"5\"><ImageFile>data/map/i.png</ImageFile>"
      "<GfxPosition x=\"10\" y=\"20\"/><LockPosition x=\"1.5\" y=\"2.5\"/></IslandEntry>"
      "<Junk/><IslandEntry island_id=\"2\"/></IslandData>",
      tazzle::ReadIslandEntries);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].island_id, -1);
  EXPECT_EQ(entries[0].star_amount, 5);
  EXPECT_EQ(entries[0].ImageFile, "data/map/i.png");
  EXPECT_EQ(entries[0].GfxPosition.y, 20);
  EXPECT_FLOAT_EQ(entries[0].LockPosition.x, 1.5f);
  EXPECT_FLOAT_EQ(entries[0].TextPosition.x, 0.0f);
  EXPECT_EQ(entries[1].island_id, 2);
  // The picture is opened only under a confined name.
  WriteFile("data/map/i.png", "png");
  EXPECT_FALSE(entries[0].GetImageReadPath().empty());
  tazzle::CIslandEntry outside;
  // This name leads to the same picture that was just written, so the empty path comes from the
  // ".." in the name and not from a missing file.
  outside.ImageFile = "data/../data/map/i.png";
  EXPECT_TRUE(outside.GetImageReadPath().empty());

  const std::vector<tazzle::CSeaRoute> read = ReadFromText(
      "<SeaRoutesHandler><SeaRoute island1=\"1\" island2=\"2\"/>"
      "<SeaRoute island1=\"2\" island2=\"3\"><DrawData version=\"1.3.1\"><Points><DrawData>10,20;"
      "30,40;</DrawData></Points></DrawData></SeaRoute></SeaRoutesHandler>",
      tazzle::ReadSeaRoutes);
  ASSERT_EQ(read.size(), 2u);
  // A route without a drawing still gets an empty drawing object, not a null one.
  ASSERT_NE(read[0].drawing, nullptr);
  EXPECT_TRUE(read[0].drawing->IsEmpty());
  EXPECT_EQ(read[1].island2, 3);
  ASSERT_NE(read[1].drawing, nullptr);
  EXPECT_EQ(read[1].drawing->DrawingPoints.size(), 2u);
}

// The first record in file order that fits wins, with stars_low included and stars_high excluded.
// With 4 stars a, b and c all fit and a is taken; with 5 stars a no longer fits and b is. A record
// without stars_high fits up to 99999 stars, one without island_id belongs to island 0, and an
// empty name means that none fits.
TEST_F(MapDataTest, CameraFileChoiceByIslandAndStars) {
  tazzle::CCameraManager manager(nullptr, false);
  manager.islandCameras = ReadFromText(
      "<IslandsAndCameras>"
      "<IslandCameraData island_id=\"1\" camera_filename=\"a\" stars_low=\"0\" stars_high=\"5\"/>"
      "<IslandCameraData island_id=\"1\" camera_filename=\"b\" stars_low=\"3\"/>"
      "<IslandCameraData island_id=\"1\" camera_filename=\"c\" stars_low=\"0\"/>"
      "<IslandCameraData camera_filename=\"zero\"/></IslandsAndCameras>",
      tazzle::ReadIslandCameras);
  struct Case {
    int island;
    int stars;
    const char* file;
  };
  const Case cases[] = {{1, 0, "a"},      {1, 4, "a"},     {1, 5, "b"},    {1, 99999, "b"},
                        {1, 100000, ""},  {0, 7, "zero"},  {2, 0, ""},     {1, -1, ""}};
  for (const Case& c : cases)
    EXPECT_EQ(manager.FindCameraFile(c.island, c.stars), c.file) << c.island << " " << c.stars;
}

// Loading sets only what the file holds. MoveBuffer and CameraRectHigh keep the values given here,
// and WindowSize and MaxSpeed those the camera was constructed with.
TEST_F(MapDataTest, CameraSettingsKeepWhatAFileDoesNotGive) {
  tazzle::CMouseMoveCamera camera;
  camera.MoveBuffer = vemo::CVector2<float>(11.0f, 12.0f);
  camera.CameraRectHigh = vemo::CVector2<float>(2000.0f, 900.0f);
  WriteFile("data/map/scale_only.xml", "<MouseMoveCamera><CameraScale>0.5</CameraScale>"
                                       "</MouseMoveCamera>\n");
  camera.LoadSettings("data/map/scale_only.xml");
  EXPECT_FLOAT_EQ(camera.CameraScale, 0.5f);
  EXPECT_FLOAT_EQ(camera.MoveBuffer.x, 11.0f);
  EXPECT_FLOAT_EQ(camera.CameraRectHigh.x, 2000.0f);
  EXPECT_FLOAT_EQ(camera.WindowSize.x, 1024.0f);
  EXPECT_FLOAT_EQ(camera.MaxSpeed.y, 3.0f);

  // A value that is not finite keeps the previous one; its neighbour is read.
  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("MouseMoveCamera");
  vemo::CXmlNode* low = vemo::CXmlNode::CreateNode();
  low->SetName("CameraRectLow");
  low->AddAttribute("x", vemo::CAnyContainer(std::numeric_limits<float>::infinity()));
  low->AddAttribute("y", vemo::CAnyContainer(40.0f));
  root->AddChild(low);
  vemo::CXmlNode* scale = vemo::CXmlNode::CreateNode();
  scale->SetName("CameraScale");
  scale->SetContent("nan");
  root->AddChild(scale);
  vemo::XmlRead(root, &camera);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_FLOAT_EQ(camera.CameraRectLow.x, 0.0f);
  EXPECT_FLOAT_EQ(camera.CameraRectLow.y, 40.0f);
  EXPECT_TRUE(std::isfinite(camera.CameraScale));

  // Names outside the data folder are refused like missing files.
  WriteFile("outside.xml", "<MouseMoveCamera><CameraScale>3</CameraScale></MouseMoveCamera>\n");
  // outside.xml exists and holds a scale of 3, so if either of the first two names were accepted
  // the scale would change. The value is taken afresh here, after the reads above.
  const float before = camera.CameraScale;
  for (const char* name : {"outside.xml", "data/../outside.xml", "", "data/map/none.xml"}) {
    camera.LoadSettings(name);
    EXPECT_FLOAT_EQ(camera.CameraScale, before) << name;
  }
}

TEST_F(MapDataTest, XmlResourcesAreCachedByLowerCaseNameAndFlushedWhenChanged) {
  WriteFile("data/map/res.xml", "<Root a=\"1\"/>\n");
  {
    tazzle::CXmlResourceManager resources;
    // The name is lowered before the lookup, so any spelling of it leads to the same entry. With
    // false as the second argument only the cache is searched, and a name not yet cached gives
    // null.
    tazzle::CXmlResourceManager::CXmlResource* entry = resources.GetXml("Data/Map/RES.xml");
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->tree.Get(), nullptr);
    EXPECT_EQ(entry->fileName, "data/map/res.xml");
    EXPECT_EQ(resources.GetXml("data/map/res.xml", false), entry);
    EXPECT_EQ(resources.GetXml("data/map/other.xml", false), nullptr);
    // A file that is missing still gives an entry, but one whose tree is null, so callers have to
    // check the tree and not just the entry.
    EXPECT_EQ(resources.GetXml("data/map/missing.xml")->tree.Get(), nullptr);
    resources.Flush();
    EXPECT_FALSE(std::filesystem::exists(env.UserFile("data/map/res.xml")));
    // Changing the tree isn't noticed by itself: whoever changes it must set the flag, or Flush
    // passes the entry over as it did just above.
    entry->tree->SetName("Changed");
    entry->changed = true;
    resources.Flush();
    EXPECT_FALSE(entry->changed);
    EXPECT_NE(ReadFile(env.UserFile("data/map/res.xml")).find("<Changed a=\"1\""),
              std::string::npos);
    // Cleared entries are forgotten unwritten; the per-user copy is read next.
    entry->changed = true;
    resources.Clear();
    EXPECT_EQ(resources.GetXml("data/map/res.xml", false), nullptr);
    // The file in the data folder still has the root name "Root", so "Changed" can only have come
    // from the copy that Flush wrote.
    EXPECT_EQ(resources.GetXml("data/map/res.xml")->tree->GetName(), "Changed");
  }
  // Names that would leave the folders are never read or written.
  tazzle::CXmlResourceManager resources;
  tazzle::CXmlResourceManager::CXmlResource* bad = resources.GetXml("../escape.xml");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->tree.Get(), nullptr);
}

TEST_F(MapDataTest, DrawingsAreReadFromTheCacheAndWrittenAsDrawingData) {
  WriteFile("data/map/drawing.xml",
            "<DrawingData><DrawData version=\"1.3.1\"><Points>1 2;3 4;</Points></DrawData>"
            "</DrawingData>\n");
  {
    tazzle::CTazzleDrawingResourceManager resources;
    // GetDrawing hands its caller an object to own, and an empty collection when the file is
    // missing. Two calls for one file give two separate objects, so each can be deleted without
    // touching the other.
    std::unique_ptr<tazzle::CTazzleDrawingDataCollection> missing(
        resources.GetDrawing("data/map/none_drawing.xml"));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->IsEmpty());
    std::unique_ptr<tazzle::CTazzleDrawingDataCollection> first(
        resources.GetDrawing("data/map/DRAWING.xml"));
    std::unique_ptr<tazzle::CTazzleDrawingDataCollection> second(
        resources.GetDrawing("data/map/drawing.xml"));
    EXPECT_NE(first.get(), second.get());

    // The file holds one drawing of two points and this collection one drawing of three. The
    // counts read back at the end, one drawing with three points, therefore show that the content
    // was replaced and not added to.
    auto* mine = new tazzle::CTazzleDrawingDataCollection();
    mine->AddDrawing(new tazzle::CTazzleDrawingData(
        {{5.0f, 6.0f}, {7.0f, 8.0f}, {9.0f, 10.0f}}, vemo::CColor<unsigned char>(1, 2, 3, 255),
        vemo::CVector2<int>()));
    // The collection is handed over in the handle, so the test doesn't delete it. The entry is
    // found again by the lower-case name.
    tazzle::CTazzleDrawingResourceManager::CDrawingResource* entry =
        resources.AddDrawing("data/map/Drawing.xml", tazzle::DrawingHandle(mine));
    EXPECT_EQ(resources.FindDrawing("data/map/drawing.xml"), entry);
    resources.Flush();
    EXPECT_FALSE(std::filesystem::exists(env.UserFile("data/map/drawing.xml")));
    // Set after the Flush above, which wrote nothing, so the only write left is the one made as
    // the manager goes out of scope at the closing brace.
    entry->changed = true;
  }
  // The destructor wrote the changed drawing over the file's whole content.
  const std::string written = ReadFile(env.UserFile("data/map/drawing.xml"));
  EXPECT_EQ(written.find("<DrawingData"), 0u) << written;
  // A new manager has nothing cached, so this reading has to come from the file.
  tazzle::CTazzleDrawingResourceManager again;
  std::unique_ptr<tazzle::CTazzleDrawingDataCollection> read(
      again.GetDrawing("data/map/drawing.xml"));
  ASSERT_FALSE(read->IsEmpty());
  ASSERT_EQ(read->Children.size(), 1u);
  EXPECT_EQ(read->Children[0]->DrawingPoints.size(), 3u);
}

// Saving leaves the node with its caller, who still deletes it. The name is given relative to the
// data, but the file appears in the per-user folder only and the game's own folder stays as it
// was.
TEST_F(MapDataTest, NodesAreSavedToThePerUserFolder) {
  vemo::CXmlNode* node = vemo::XmlParseStringToTree("<MapData><Connection/></MapData>");
  EXPECT_TRUE(tazzle::SaveXmlNodeToFile(node, "data/map/saved.xml"));
  vemo::CXmlNode::DeleteNode(node);
  EXPECT_NE(ReadFile(env.UserFile("data/map/saved.xml")).find("<Connection"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("data/map/saved.xml"));
}

}  // namespace
