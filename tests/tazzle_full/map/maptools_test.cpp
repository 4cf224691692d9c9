// The developers' map tools, on the shipped map data (or a scratch copy of
// the game folder where they write into it): the "map" task started from a
// console line with its camera buttons and debug lines; map editing, where
// drags between the edit buttons add paths, a right drag moves a box, and
// the "_out" copy of the map data holds the edits; and the map data rebuild
// tool run by "DevUpdateLevelMap".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "tazzle_full/map/clevelmapdata.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cmaptask.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/map/updatelevelmapdata.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/shippedgame.h"
#include "tazzle_full/support/shippedmapscene.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/io/temphome.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/xml/xmlfile.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CTazzleLevelList;

// The camera at rest: scene and screen points are the same.
void ResetCamera() {
  // The view is 1024 by 768 and 512, 384 is its middle, so at zoom 1 and angle 0 the view spans 0,
  // 0 to 1024, 768. Tests may then use a button's screen rectangle as a mouse position and expect
  // a drag of 40 to move a box by 40.
  tazzle::CCamera& camera = *tazzle::CCamera::GetSingletonPtr();
  camera.SetAngle(0.0f);
  camera.SetZoom(1.0f);
  camera.SetPosition(vemo::CVector2<float>(512.0f, 384.0f));
}

// ---------------------------------------------------------------------------
// The map task

class MapTaskTest : public ::testing::Test {
 protected:
  // The task is started by its console line and then looked up by name. A fatal failure here makes
  // the test framework skip the test body, so the tests use task and its map without checking them
  // again.
  void SetUp() override {
    Console("starttask(map, Map)");
    task = dynamic_cast<tazzle::CMapTask*>(vemo::CTaskFactory::GetSingletonPtr()->GetTask("Map"));
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetMap(), nullptr);
    ASSERT_TRUE(task->GetMap()->IsShown());
    // The island camera would follow the ball.
    if (tazzle::CLevelMapWidget* widget = task->GetMap()->GetScreen()->levelMapWidget)
      widget->cameraManager = vemo::CSmartPtr<tazzle::CCameraManager>();
    // Comes last, after the map is shown, so each test starts from 512, 384 wherever opening the
    // map left the camera.
    ResetCamera();
  }
  // Runs before the fixture's members are destroyed, so the task is stopped and cleaned up while
  // the scene it was started in still exists. It also runs when SetUp failed.
  void TearDown() override {
    vemo::CTaskFactory::GetSingletonPtr()->StopTask("Map");
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
  }
  static std::string Console(const std::string& line) {
    return vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
  }
  // 20 ms is longer than the 16 ms step, so each update measured here makes one step. A test that
  // wants an update without a step calls task->Update() directly, leaving the clock where it is.
  void Update() {
    scene.clock->Advance(20);
    task->Update();
  }
  static float CameraX() { return tazzle::CCamera::GetSingletonPtr()->GetPosition().x; }

  tazzle_test::CShippedMapScene scene;
  tazzle::CMapTask* task = nullptr;
};

TEST_F(MapTaskTest, AHeldButtonMovesTheCameraEveryStepUntilReleased) {
  Console("Map::CameraButtonDown(camera_left)");
  Update();
  // The start is read after one update with the button already down, so only the two updates that
  // follow are measured.
  const float start = CameraX();
  Update();
  EXPECT_FLOAT_EQ(CameraX(), start + 1.0f);
  Update();
  EXPECT_FLOAT_EQ(CameraX(), start + 2.0f);
  // Updates closer together than 16 ms make no step.
  task->Update();
  EXPECT_FLOAT_EQ(CameraX(), start + 2.0f);
  Console("Map::CameraButtonUp(camera_left)");
  Update();
  Update();
  EXPECT_FLOAT_EQ(CameraX(), start + 2.0f);
  // The dump writes the camera's x as a whole number, hence the cast. After the start it shows x,
  // y, zoom and angle, the last two still 1 and 0.
  Console("Map::DumpCameraData()");
  EXPECT_EQ(scene.log.Count("Camera dump: " + std::to_string(static_cast<int>(start + 2.0f)) +
                            ", 384\t1\t0"),
            1);
}

// A plain step is 1 unit of position or 0.025 of angle. camera_speed_things makes the position
// step 5, and camera_slow_things takes a quarter: 1 becomes 0.25 and 0.025 becomes 0.00625. Left
// and up count as positive, as does turning counterclockwise, and opposite buttons held together
// cancel out.
TEST_F(MapTaskTest, TheStepsOfTheButtons) {
  // Button words are matched with their case, so "Camera_Down" counts as unknown and gives the
  // upward step of +1 instead of a downward one.
  struct Case {
    std::vector<const char*> held;
    float dx, dy, dZoom, dAngle;
  } cases[] = {
      {{"camera_up"}, 0.0f, 1.0f, 0.0f, 0.0f},
      {{"camera_right", "camera_speed_things"}, -5.0f, 0.0f, 0.0f, 0.0f},
      {{"camera_zoomout", "camera_speed_things", "camera_slow_things"}, 0.0f, 0.0f, -0.0025f, 0.0f},
      {{"camera_up", "camera_slow_things"}, 0.0f, 0.25f, 0.0f, 0.0f},
      {{"camera_left", "camera_rotatecounter", "camera_slow_things"}, 0.25f, 0.0f, 0.0f, 0.00625f},
      {{"camera_rotateclock"}, 0.0f, 0.0f, 0.0f, -0.025f},
      {{"camera_left", "camera_right", "camera_rotatecounter"}, 0.0f, 0.0f, 0.0f, 0.025f},
      // An unknown word is "camera_up"; "camera_count" is no button.
      {{"Camera_Down", "camera_count"}, 0.0f, 1.0f, 0.0f, 0.0f},
  };
  tazzle::CCamera& camera = *tazzle::CCamera::GetSingletonPtr();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held.front());
    // Buttons stay held until released, so without this the buttons of one case would add to the
    // steps of the next.
    for (int i = 0; i < tazzle::kCameraCount; ++i) task->GetButtons()->held[i] = false;
    for (const char* word : c.held) Console(std::string("Map::CameraButtonDown(") + word + ")");
    Update();
    // The update before this one lets the new buttons take effect. The reset then puts the camera
    // back at known values, so the next update's single step is the whole difference.
    ResetCamera();
    Update();
    // Floats just above 512 lie about 0.00006 apart, so positions get a wider tolerance than zoom
    // and angle, whose smallest steps here are 0.0025 and 0.00625.
    EXPECT_NEAR(camera.GetPosition().x, 512.0f + c.dx, 1e-4);
    EXPECT_NEAR(camera.GetPosition().y, 384.0f + c.dy, 1e-4);
    EXPECT_NEAR(camera.GetZoom(), 1.0f + c.dZoom, 1e-6);
    EXPECT_NEAR(camera.GetAngle(), c.dAngle, 1e-6);
  }
  ResetCamera();
}

TEST_F(MapTaskTest, TheConsoleLinesAndTheirAnswers) {
  // Lines given to the map's own console carry no "Map::" prefix, unlike those the fixture sends
  // through the application's console.
  tazzle::CMapTaskConsole& console = *task->GetConsole();
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"CameraButtonDown(5)", "Error, CameraButtonDown Couldn't figure out the given parameter."},
      {"CameraButtonUp()", "Error, CameraButtonUp Couldn't figure out the given parameter."},
      {"CameraButtonDown", "Error, CameraButtonDown needs a parameter"},
      {"CameraButtonUp", "Error, CameraButtonUp needs a parameter"},
      {"CameraButtonDown(\" camera_zoomin \")", ""},
  };
  // An empty answer means the line was accepted. The last case also shows that spaces around the
  // word inside the quotes are ignored, and it leaves the zoom button held for the checks below.
  for (const Case& c : cases) EXPECT_EQ(console.Execute(c.line), c.answer) << c.line;
  EXPECT_TRUE(task->GetButtons()->held[tazzle::kCameraZoomIn]);
  // The task itself never says it handled a line.
  EXPECT_FALSE(task->ExecuteCommand("CameraButtonUp(camera_zoomin)"));
  // The false answer above does not mean the line was ignored: the button was released all the
  // same.
  EXPECT_FALSE(task->GetButtons()->held[tazzle::kCameraZoomIn]);
  // Only the exact line is the debug line.
  console.Execute("DumpCameraData ()");
  EXPECT_EQ(scene.log.Count("Camera dump: 512, 384\t1\t0"), 0);
  console.Execute("DumpCameraData()");
  // No update runs in this test, so the zoom button held earlier has not moved the camera and the
  // dump shows the values set by ResetCamera.
  EXPECT_EQ(scene.log.Count("Camera dump: 512, 384\t1\t0"), 1);
  EXPECT_EQ(scene.log.Count("Position dump: 0, 0 \t1024, 768"), 1);
}

// ---------------------------------------------------------------------------
// Map editing

class MapEditingTest : public ::testing::Test {
 protected:
  // The scene works on a scratch copy of the game folder because editing writes the map data. The
  // option has to be set before Open, since the map gets its edit buttons when it is opened.
  MapEditingTest() : scene(true) {
    tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditing = true;
  }
  // The returned widget belongs to the map opened here. Once the map is closed or reset the
  // reference must not be used, and a test that opens the map again has to take the new one.
  tazzle::CLevelMapWidget& Open() {
    tazzle::CLevelMapWidget& widget = *scene.OpenAt("data/levels/level_03.xml").levelMapWidget;
    widget.cameraManager = vemo::CSmartPtr<tazzle::CCameraManager>();
    ResetCamera();
    return widget;
  }
  // A button's id is the index of its box in levelEntries. The rectangle is read at the time of
  // the call, so after a box has moved this has to be called again. A missing button is reported
  // as a failure without stopping the test.
  static vemo::CVector2<int> Centre(const tazzle::CLevelMapWidget& widget, int index) {
    for (const vemo::ui::CModifiedButtonWidget* button : widget.editButtons)
      if (button->GetId() == index)
        return vemo::CVector2<int>(button->GetRect().x + 29, button->GetRect().y + 29);
    ADD_FAILURE() << "no edit button for " << index;
    return vemo::CVector2<int>(0, 0);
  }
  // Events enter through the desktop widget, so they reach the map by the toolkit's own dispatch.
  // In the drags below, buttons is 1 for drawing a path and 4 for moving a box.
  static void Mouse(int type, vemo::CVector2<int> at, int buttons) {
    vemo::ui::CMouseEvent event(type, at.x, at.y, buttons, nullptr);
    vemo::ui::CDesktopWidget::GetSingletonPtr()->HandleEvent(event);
  }
  static void Drag(vemo::CVector2<int> from, vemo::CVector2<int> to, int buttons) {
    Mouse(vemo::ui::IEvent::event_mouse_button_down, from, buttons);
    Mouse(vemo::ui::IEvent::event_mouse_move, to, buttons);
    Mouse(vemo::ui::IEvent::event_mouse_button_up, to, buttons);
    // A click on a box opens its solutions, which would take the next press.
    tazzle::SetMapPopUpHandler(nullptr);
  }
  std::string OutFile() const { return scene.gameFolder + "/data/map/map_data.xml_out"; }

  tazzle_test::CShippedMapScene scene;
};

TEST_F(MapEditingTest, DragsBetweenBoxesAddPathsAndARightDragMovesABox) {
  tazzle::CLevelMapWidget& widget = Open();
  // Every box of every island has its button.
  EXPECT_EQ(widget.editButtons.size(), widget.boxes.widgets.size());
  const size_t paths = widget.connections.size();
  // A shift of 5 in each direction ends on the button where the drag began, and a box gets no path
  // to itself.
  Drag(Centre(widget, 3), Centre(widget, 3) + vemo::CVector2<int>(5, 5), 1);
  EXPECT_EQ(widget.connections.size(), paths);
  // The same drag twice gives two paths: duplicates are kept, not merged.
  for (int i = 0; i < 2; ++i) Drag(Centre(widget, 3), Centre(widget, 7), 1);
  ASSERT_EQ(widget.connections.size(), paths + 2);
  // The path keeps the direction of the drag, with the box where it began first.
  EXPECT_EQ(widget.connections.back().id_first, 3);
  EXPECT_EQ(widget.connections.back().id_second, 7);
  // A release away from every button adds nothing.
  Drag(Centre(widget, 3), vemo::CVector2<int>(-5000, -5000), 1);
  EXPECT_EQ(widget.connections.size(), paths + 2);

  const vemo::CVector2<int> from = widget.levelEntries[4].GfxPosition;
  Drag(Centre(widget, 4), Centre(widget, 4) + vemo::CVector2<int>(40, -30), 4);
  EXPECT_EQ(widget.levelEntries[4].GfxPosition, from + vemo::CVector2<int>(40, -30));
  // The map is destroyed before its output is read back. The widget goes with it, so the checks
  // below use only the copies in paths and from.
  scene.map.reset();

  tazzle::CLevelMapData written;
  tazzle::LoadLevelMapData(&written, OutFile());
  ASSERT_EQ(written.connections.size(), paths + 2);
  EXPECT_EQ(written.connections.back().id_first, 3);
  EXPECT_EQ(written.connections.back().id_second, 7);
  // Guards the index 4 used on the next line, which would otherwise read past the end of a short
  // list.
  ASSERT_GT(written.levels.size(), 4u);
  EXPECT_EQ(written.levels[4].GfxPosition, from + vemo::CVector2<int>(40, -30));
  // The player's folder gets no map data.
  EXPECT_FALSE(fs::exists(scene.UserFile("data/map/map_data.xml_out")));
}

TEST_F(MapEditingTest, PathsFollowAMovedBoxOnlyWhenAsked) {
  for (bool redraw : {false, true}) {
    SCOPED_TRACE(redraw);
    // Set before the map is opened, and the map is closed at the end of each pass, so each value
    // of the option gets a freshly opened map.
    tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->mapEditingRedrawConnections = redraw;
    tazzle::CLevelMapWidget& widget = Open();
    // Held, so that a new sprite cannot take its place in memory.
    const vemo::CSmartPtr<vemo::CSprite> paths = widget.pathsSprite;
    ASSERT_TRUE(paths);
    Drag(Centre(widget, 2), Centre(widget, 2) + vemo::CVector2<int>(60, 0), 4);
    // A redraw replaces the sprite object, so comparing the pointers tells whether the paths were
    // drawn again.
    EXPECT_EQ(widget.pathsSprite.Get() != paths.Get(), redraw);
    scene.map->Close();
  }
}

// The island buttons are written out only when both options are set: the
// picture (which only the display's own images can save: here its failure is
// reported) and its description beside the island image, named after it.
TEST_F(MapEditingTest, IslandButtonPicturesAreWrittenOnlyWithTheirOption) {
  const std::string description = scene.gameFolder + "/data/map/island01.png_out";
  const std::string refused = "Island selector - could not write data/gfx/ui/map_island_button_1.png";
  // The pass without the option has to come first: a description left by the other pass would make
  // its check for no file fail. The log is not cleared in between, so the count of 1 covers both
  // passes.
  for (bool create : {false, true}) {
    SCOPED_TRACE(create);
    tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->mapCreateIslandPng = create;
    Open();
    EXPECT_EQ(fs::exists(description), create);
    EXPECT_EQ(scene.log.Count(refused), create ? 1 : 0);
    scene.map->Close();
  }
  // The parsed tree belongs to the caller and is freed with DeleteNode below.
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(description);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "Sprite");
  vemo::CXmlNode::DeleteNode(root);
}

TEST(MapEditingOff, NoEditButtonsAndTheEventsAreTheToolkitsAlone) {
  tazzle_test::CShippedMapScene scene;
  tazzle::CLevelMapWidget& widget = *scene.OpenAt("data/levels/level_03.xml").levelMapWidget;
  EXPECT_TRUE(widget.editButtons.empty());
  const size_t paths = widget.connections.size();
  // This press goes straight to the widget, not through the desktop. A dragStart of -1 means no
  // drag has begun.
  vemo::ui::CMouseEvent press(vemo::ui::IEvent::event_mouse_button_down, 820, 660, 1, nullptr);
  widget.HandleEvent(press);
  EXPECT_EQ(widget.dragStart, -1);
  EXPECT_EQ(widget.connections.size(), paths);
  scene.map.reset();
  EXPECT_FALSE(fs::exists("data/map/map_data.xml_out"));
}

// ---------------------------------------------------------------------------
// The map data rebuild tool

class RebuildToolTest : public ::testing::Test {
 protected:
  // Drops any level list already in memory, so that the tests work with one read from the files
  // Install writes. Fetch the list only after Install.
  RebuildToolTest() : scene(true) { CTazzleLevelList::SetSingletonPtr(nullptr); }

  // The position 100, 200 and island 1 differ from the 512, 384 and island 0 that the tool gives a
  // new box, so a test can tell kept entries from added ones.
  static std::string Entry(int id, const std::string& file) {
    return "  <LevelEntry id=\"" + std::to_string(id) + "\" type=\"0\" island_id=\"1\">\n"
           "    <LevelFilename>" + file + "</LevelFilename>\n"
           "    <GfxPosition x=\"100\" y=\"200\"/>\n    <StarAmount>1</StarAmount>\n"
           "  </LevelEntry>\n";
  }
  // The installed list of the levels, the map data, and the player's copy
  // with the first level completed and a star.
  void Install(const std::vector<std::string>& levels, const std::string& map) {
    std::string list = "<LevelList version=\"2\" show_map=\"1\">\n";
    std::string player = list;
    // Both lists count positions from 1. Only the first level is marked completed, and its name
    // also forms the star's id below, so levels must not be empty.
    for (size_t i = 0; i < levels.size(); ++i) {
      const std::string position = std::to_string(i + 1);
      list += "  <Level position=\"" + position + "\" filename=\"" + levels[i] + "\"/>\n";
      player += "  <Level position=\"" + position + "\" filename=\"" + levels[i] +
                "\" completed=\"" + (i == 0 ? "1" : "0") + "\"/>\n";
    }
    vemo_test::WriteFile("data/level_list.xml", list + "</LevelList>\n");
    fs::create_directories(scene.UserFile("data"));
    vemo_test::WriteFile(scene.UserFile("data/player_level_list.xml"),
                         player + "  <StarManager>\n    <StarData id=\"" + levels[0] +
                             "_s0\" value=\"1\"/>\n  </StarManager>\n</LevelList>\n");
    vemo_test::WriteFile("data/map/map_data.xml", "<MapData>\n" + map + "</MapData>\n");
  }
  static std::vector<std::string> MapLevels() {
    tazzle::CLevelMapData data;
    tazzle::LoadLevelMapData(&data, "data/map/map_data.xml");
    std::vector<std::string> names;
    // Each level's id must equal its index, gaps included, so the names returned can be compared
    // by position.
    for (size_t i = 0; i < data.levels.size(); ++i) {
      EXPECT_EQ(data.levels[i].id, static_cast<int>(i));
      names.push_back(data.levels[i].LevelFilename);
    }
    return names;
  }
  // The whole text of the three files the tool may rewrite, compared before and after a second run
  // to show that it changes nothing more.
  std::vector<std::string> Files() const {
    return {vemo_test::ReadFile("data/map/map_data.xml"), vemo_test::ReadFile("data/level_list.xml"),
            vemo_test::ReadFile(scene.UserFile("data/player_level_list.xml"))};
  }

  tazzle_test::CShippedMapScene scene;
};

TEST_F(RebuildToolTest, EveryListedLevelGetsABoxAndTheProgressStaysThePlayers) {
  Install({"a.xml", "b.xml", "c.xml"}, Entry(0, "b.xml"));
  CTazzleLevelList& list = *CTazzleLevelList::GetSingletonPtr();
  ASSERT_TRUE(list.IsLevelCompleted("a.xml"));
  const int stars = list.GetStarManager().GetStarCount(false);
  ASSERT_EQ(stars, 1);
  tazzle::UpdateLevelMapData();
  // The map's own entry b.xml keeps index 0, and the listed levels it lacked follow in list order.
  // The level list itself stays a, b, c.
  EXPECT_EQ(MapLevels(), (std::vector<std::string>{"b.xml", "a.xml", "c.xml"}));
  tazzle::CLevelMapData data;
  tazzle::LoadLevelMapData(&data, "data/map/map_data.xml");
  EXPECT_EQ(data.levels[1].GfxPosition, vemo::CVector2<int>(512, 384));
  EXPECT_EQ(data.levels[1].island_id, 0);
  EXPECT_EQ(data.levels[0].GfxPosition, vemo::CVector2<int>(100, 200));
  EXPECT_EQ(tazzle_test::ListedLevels("data/level_list.xml"),
            (std::vector<std::string>{"a.xml", "b.xml", "c.xml"}));
  // The installed list holds no progress, the player's copy and the list in
  // memory hold the player's.
  const std::string installed = vemo_test::ReadFile("data/level_list.xml");
  EXPECT_EQ(installed.find("completed=\"1\""), std::string::npos);
  EXPECT_EQ(installed.find("StarData"), std::string::npos);
  const std::string player = vemo_test::ReadFile(scene.UserFile("data/player_level_list.xml"));
  // Install writes filename before completed, so finding them the other way round shows that the
  // tool saved this file anew and kept the progress.
  EXPECT_NE(player.find("completed=\"1\" filename=\"a.xml\""), std::string::npos)
      << player;
  EXPECT_NE(player.find("<StarData id=\"a.xml_s0\" value=\"1\""), std::string::npos);
  EXPECT_FALSE(fs::exists("data/player_level_list.xml"));
  EXPECT_TRUE(list.IsLevelCompleted("a.xml"));
  EXPECT_FALSE(list.IsLevelCompleted("b.xml"));
  EXPECT_EQ(list.GetStarManager().GetStarCount(false), stars);

  const std::vector<std::string> first = Files();
  tazzle::UpdateLevelMapData();
  EXPECT_EQ(Files(), first);
}

TEST_F(RebuildToolTest, MapLevelsJoinTheListAndGapsKeepTheirPlaces) {
  // Ids 0 and 2 leave 1 unused. The tool fills it with an entry without a file name, so d.xml
  // stays at index 2.
  Install({"a.xml"}, Entry(0, "a.xml") + Entry(2, "d.xml"));
  tazzle::UpdateLevelMapData();
  EXPECT_EQ(MapLevels(), (std::vector<std::string>{"a.xml", "", "d.xml"}));
  // The gap has no level; the map's level joins the list at its end.
  EXPECT_EQ(tazzle_test::ListedLevels("data/level_list.xml"),
            (std::vector<std::string>{"a.xml", "d.xml"}));
  EXPECT_EQ(tazzle_test::ListedLevels(scene.UserFile("data/player_level_list.xml")),
            (std::vector<std::string>{"a.xml", "d.xml"}));
  const std::vector<std::string> first = Files();
  tazzle::UpdateLevelMapData();
  EXPECT_EQ(Files(), first);
}

TEST_F(RebuildToolTest, AMissingMapIsMadeFromTheListAndABrokenOneIsLeftAlone) {
  Install({"a.xml", "b.xml"}, "");
  // Install has written a map without entries. Removing it tests a missing file, which the tool
  // treats as an empty map, unlike the unreadable one below.
  fs::remove("data/map/map_data.xml");
  tazzle::UpdateLevelMapData();
  EXPECT_EQ(MapLevels(), (std::vector<std::string>{"a.xml", "b.xml"}));

  // Neither element is closed, so the file cannot be parsed. The tool then has to stop before it
  // writes either the map or the level list.
  const std::string broken = "<MapData><LevelEntry id=\"0\">";
  vemo_test::WriteFile("data/map/map_data.xml", broken);
  const std::string list = vemo_test::ReadFile("data/level_list.xml");
  // Cleared so that the count below covers only the run on the broken file.
  scene.log.Clear();
  tazzle::UpdateLevelMapData();
  EXPECT_EQ(vemo_test::ReadFile("data/map/map_data.xml"), broken);
  EXPECT_EQ(vemo_test::ReadFile("data/level_list.xml"), list);
  EXPECT_EQ(scene.log.Count("DevUpdateLevelMap - data/map/map_data.xml could not be read; "
                            "nothing was changed"),
            1);
}

}  // namespace
