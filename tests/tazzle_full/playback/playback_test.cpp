// Recorded solutions: the temporary recording's lines and its mouse-path
// files, the solution file with its checksum, the recorder's lines and
// solution files, and the player's replay step by step through a controller
// that writes down what it is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/playback/playbackchecksum.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CPlaybackAction;
using tazzle::CPlaybackPlayer;
using tazzle::CPlaybackRecorder;
using Color = vemo::CColor<unsigned char>;

using vemo_test::ReadFile;
using vemo_test::WriteFile;

// The actions as "type@frame(x,y)" words, a stroke with "+path" when it has
// one and "#rrggbbaa" when its colour has alpha.
std::string Describe(const std::vector<CPlaybackAction>& actions) {
  std::string text;
  for (const CPlaybackAction& a : actions) {
    if (!text.empty()) text += " ";
    text += std::to_string(a.type) + "@" + std::to_string(a.frame) + "(" +
            std::to_string(a.position.x) + "," + std::to_string(a.position.y) + ")";
    if (a.mousePath != nullptr) text += a.mousePath->IsEmpty() ? "+empty" : "+path";
    if (a.color.a != 0) {
      char hex[16];
      std::snprintf(hex, sizeof hex, "#%02x%02x%02x%02x", a.color.r, a.color.g, a.color.b,
                    a.color.a);
      text += hex;
    }
  }
  return text;
}

// A mouse path of a w x h box at (x, y), points every 10 pixels.
tazzle::CMousePath BoxPath(float x, float y, float w, float h) {
  tazzle::CMousePath path;
  path.PathPoints = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
  path.SimplifiedPathPoints = path.PathPoints;
  path.RectMin = {x, y};
  path.RectMax = {x + w, y + h};
  return path;
}

void WriteMousePath(const std::string& relative, tazzle::CMousePath path) {
  vemo::XmlSaveToFile(&path, vemo::GetWritePath(relative), "MousePath");
}

// A controller that writes down the moves, presses and colours it gets; its
// strokes reach its listener and go no further (it has no world).
class CNotingController : public tazzle::CMouseController, public tazzle::IMouseControllerListener {
 public:
  CNotingController() { listener = this; }
  void OnMouseMove(vemo::CVector2<float> p) override {
    Note("m" + std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)));
  }
  void OnMouseButtonDown(int button) override { Note("d" + std::to_string(button)); }
  void OnMouseButtonUp(int button) override { Note("u" + std::to_string(button)); }
  void SetDrawingColor(Color c) override {
    Note("color" + std::to_string(c.r));
    tazzle::CMouseController::SetDrawingColor(c);
  }
  void OnStrokeFinished(const tazzle::CMousePath& path, const Color&) override {
    Note("stroke" + std::to_string(path.PathPoints.size()));
  }
  void OnRightClick(const vemo::CVector2<int>&) override {}
  void OnLeftClick(const vemo::CVector2<int>&) override {}
  void Note(const std::string& word) { calls += (calls.empty() ? "" : " ") + word; }

  std::string calls;
};

class Playback : public ::testing::Test {
 protected:
  Playback() {
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
    // The game's stroke-to-object step, as the game's start installs it: a
    // replayed stroke reaches the controller's listener through it.
    tazzle::InstallLevelServices();
  }
  ~Playback() override {
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
    delete tazzle::CMouseCursor::GetSingletonPtr();
  }

  std::string Recording(const std::string& text) {
    const std::string path = vemo::GetWritePath(CPlaybackRecorder::kRecordingFile);
    WriteFile(path, text);
    return path;
  }
  int Lines(const std::string& text) const { return log.Count(text); }

  tazzle_test::CGameTestEnvironment env;
  vemo_test::CRecordingGfx gfx;
  tazzle_test::CLogRecorder log;
};

TEST_F(Playback, TemporaryRecordingLinesAreReadUntilTheFirstShortLineAndSortedByFrame) {
  WriteMousePath("data/recordings/temp/mouse_path_1.xml", BoxPath(10, 10, 50, 50));
  const struct {
    const char* lines;
    const char* actions;
  } kCases[] = {
      // A click with an empty file name field splits into four parts.
      {"1|30|5|6|\n", "1@30(5,6)"},
      // Three parts end the reading; the lines after it are lost.
      {"4|3|1|2|\n1|30|5\n4|9|1|1|\n", "4@3(1,2)"},
      // The packed colour: red in the lowest byte, alpha in the highest.
      {"2|7|0|0|data/recordings/temp/mouse_path_1.xml|4278190335\n", "2@7(0,0)+path#ff0000ff"},
      // Out of order: the two 12s keep their order in the file.
      {"4|40|1|1|\n4|12|2|2|\n1|12|3|3|\n", "4@12(2,2) 1@12(3,3) 4@40(1,1)"},
      // Numbers that do not convert read as 0.
      {"x|y|5|z|\n", "0@0(5,0)"},
      // Mouse-path files are read only below the per-user recordings folder:
      // a missing, an outside or an escaping name gives an empty path.
      {"2|1|0|0|data/recordings/temp/mouse_path_9.xml\n2|2|0|0|/etc/passwd\n"
       "2|3|0|0|data/levels/level_01.xml\n2|4|0|0|data/recordings/../dev/x.xml\n",
       "2@1(0,0)+empty 2@2(0,0)+empty 2@3(0,0)+empty 2@4(0,0)+empty"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.lines);
    CPlaybackPlayer player;
    player.LoadFromFile(Recording(std::string("data/levels/a.xml\n") + c.lines));
    EXPECT_EQ(player.GetLevelFileName(), "data/levels/a.xml");
    EXPECT_EQ(Describe(player.GetActions()), c.actions);
    EXPECT_TRUE(player.GetLevelText().empty());
  }
  EXPECT_EQ(Lines("Refused file name: /etc/passwd"), 1);
  // The full path that older recordings wrote is still read.
  CPlaybackPlayer player;
  player.LoadFromFile(Recording(
      "l.xml\n2|1|0|0|" + vemo::GetWritePath("data/recordings/temp/mouse_path_1.xml") + "\n"));
  EXPECT_EQ(Describe(player.GetActions()), "2@1(0,0)+path");
}

TEST_F(Playback, OnlyTheExactEndingsTmpAndXmlAreRead) {
  const std::string tmp = Recording("l.xml\n1|1|1|1|\n");
  fs::copy_file(tmp, tmp.substr(0, tmp.size() - 3) + "TMP");
  const struct {
    std::string name;
    bool reads;
  } kCases[] = {{tmp, true}, {tmp.substr(0, tmp.size() - 3) + "TMP", false}, {"mp", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CPlaybackPlayer player;
    player.LoadFromFile(c.name);
    EXPECT_EQ(player.GetActions().size(), c.reads ? 1u : 0u);
  }
}

TEST_F(Playback, ChecksumsDecodeToTheirTextOnlyWithTheirWholeRecord) {
  EXPECT_EQ(tazzle::GetPlaybackKey().size(), 44u);
  for (const std::string& text : std::vector<std::string>{
           "a", "data/levels/level_01.xml#digest#1700", std::string(300, 'q')}) {
    SCOPED_TRACE(text);
    const std::string first = tazzle::EncodePlaybackChecksum(text);
    const std::string second = tazzle::EncodePlaybackChecksum(text);
    EXPECT_NE(first, second);
    EXPECT_EQ(tazzle::DecodePlaybackChecksum(first), text);
    EXPECT_EQ(tazzle::DecodePlaybackChecksum(second), text);
    // One changed digit, a cut record or the empty text decode to nothing.
    std::string changed = first;
    changed[40] = changed[40] == '0' ? '1' : '0';
    EXPECT_EQ(tazzle::DecodePlaybackChecksum(changed), "");
    EXPECT_EQ(tazzle::DecodePlaybackChecksum(first.substr(0, first.size() / 2)), "");
  }
  EXPECT_EQ(tazzle::DecodePlaybackChecksum(""), "");
  EXPECT_EQ(tazzle::DecodePlaybackChecksum("not hex at all"), "");
}

// A level over several lines, with an escaped script, written as a player
// would have it.
const char kLevel[] =
    "<Level version=\"1.8.0\">\r\n"
    "    <MetaData><LevelName>Sea &amp; Saw</LevelName></MetaData>\r\n"
    "    <Events><OnEvent event=\"event_startup\"><ExecuteScript>a(1);\n"
    "      b(\"&lt;x&gt;\")</ExecuteScript></OnEvent></Events>\n"
    "</Level>\n";

// The solution of a two-action recording of the level above, named with
// characters that need escaping; its statistics say 1700 ms.
std::string WriteSolution(const std::string& levelFile) {
  WriteFile(levelFile, kLevel);
  WriteMousePath("data/recordings/temp/mouse_path_1.xml", BoxPath(10, 10, 50, 50));
  CPlaybackPlayer player;
  std::ofstream(vemo::GetWritePath(CPlaybackRecorder::kRecordingFile))
      << levelFile << "\n2|12|0|0|data/recordings/temp/mouse_path_1.xml|4278190335\n4|30|7|8|\n";
  player.LoadFromFile(vemo::GetWritePath(CPlaybackRecorder::kRecordingFile));
  tazzle::CLevelStats stats;
  stats.time = 1700;
  stats.drawn_objects = 1;
  player.SetLevelStats(&stats);
  const std::string file = vemo::GetVisibleWritePath("My Solutions/s.xml");
  EXPECT_TRUE(player.SaveToFile(file));
  return file;
}

TEST_F(Playback, AWrittenSolutionReadsBackWholeAndPassesItsChecksum) {
  const std::string level = "lev&<els>.xml";
  const std::string file = WriteSolution(level);
  CPlaybackPlayer player;
  player.LoadFromFile(file);
  EXPECT_TRUE(player.ChecksumMatched());
  EXPECT_EQ(Lines("Solution, checksum mismatch"), 0);
  EXPECT_EQ(player.GetLevelFileName(), level);
  EXPECT_EQ(Describe(player.GetActions()), "2@12(0,0)+path#ff0000ff 4@30(7,8)");
  ASSERT_NE(player.GetLevelStats(), nullptr);
  EXPECT_EQ(player.GetLevelStats()->time, 1700u);
  // The level keeps its lines (without their indents and carriage returns),
  // so the script over two lines stays two lines.
  EXPECT_EQ(player.GetLevelText(),
            "<Level version=\"1.8.0\">\n<MetaData><LevelName>Sea &amp; Saw</LevelName></MetaData>\n"
            "<Events><OnEvent event=\"event_startup\"><ExecuteScript>a(1);\n"
            "b(\"&lt;x&gt;\")</ExecuteScript></OnEvent></Events>\n</Level>");
  vemo::CXmlNode* root = player.GetLevelXml();
  ASSERT_TRUE(root != nullptr);
  EXPECT_EQ(root->GetName(), "Level");
  vemo::CXmlNode::DeleteNode(root);
  // Written again, it reads the same.
  const std::string again = vemo::GetVisibleWritePath("My Solutions/again.xml");
  ASSERT_TRUE(player.SaveToFile(again));
  CPlaybackPlayer reread;
  reread.LoadFromFile(again);
  EXPECT_TRUE(reread.ChecksumMatched());
  EXPECT_EQ(reread.GetLevelText(), player.GetLevelText());
}

TEST_F(Playback, AnEditedSolutionLogsTheMismatchAndStillPlays) {
  const std::string file = WriteSolution("level.xml");
  const std::string text = ReadFile(file);
  const struct {
    const char* what;
    const char* from;
    const char* to;
  } kEdits[] = {
      {"an action's frame", "time=\"30\"", "time=\"31\""},
      {"the statistics", "time=\"1700\"", "time=\"1000\""},
      {"the level", "a(1);", "quit();"},
      {"the checksum", "<Checksum>\n    ", "<Checksum>\n    00"},
      {"the level name", "level.xml", "level2.xml"},
  };
  for (const auto& e : kEdits) {
    SCOPED_TRACE(e.what);
    const std::string::size_type at = text.find(e.from);
    ASSERT_NE(at, std::string::npos);
    std::string edited = text;
    edited.replace(at, std::string(e.from).size(), e.to);
    WriteFile(file, edited);
    log.Clear();
    CPlaybackPlayer player;
    player.LoadFromFile(file);
    EXPECT_EQ(Lines("Solution, checksum mismatch"), 1);
    EXPECT_EQ(player.GetActions().size(), 2u);
  }
}

TEST_F(Playback, OldOneLineLevelDataAndFilesWithoutVersionReadAsBefore) {
  const std::string file = vemo::GetVisibleWritePath("My Solutions/old.xml");
  WriteFile(
      file,
      "<Playback>\n  <Level>\n    x.xml\n  </Level>\n  <LevelData>\n"
      "    <Level version=\"1.2\"><MetaData></MetaData></Level>\n  </LevelData>\n"
      "  <Checksum>\n    00\n  </Checksum>\n"
      "  <PlaybackData action=\"4\" time=\"50\" ><Position x=\"1\" y=\"2\" /></PlaybackData>\n"
      "  <PlaybackData action=\"1\" time=\"20\" ><Position x=\"3\" y=\"4\" />"
      "<MousePath></MousePath></PlaybackData>\n"
      "  <Other time=\"1\" />\n</Playback>\n");
  CPlaybackPlayer player;
  player.LoadFromFile(file);
  EXPECT_EQ(player.GetLevelText(), "<Level version=\"1.2\"><MetaData></MetaData></Level>");
  // File order is kept, and an empty MousePath leaves no path.
  EXPECT_EQ(Describe(player.GetActions()), "4@50(1,2) 1@20(3,4)");
  EXPECT_EQ(Lines("Solution, checksum mismatch"), 1);
}

TEST_F(Playback, FilesOverSixteenMegabytesAreRefused) {
  const std::string file = vemo::GetVisibleWritePath("My Solutions/big.xml");
  WriteFile(file, "<Playback><Level>x.xml</Level></Playback>");
  fs::resize_file(file, tazzle::kMaxSolutionFileSize + 1);
  CPlaybackPlayer player;
  player.LoadFromFile(file);
  EXPECT_EQ(player.GetLevelFileName(), "");
  EXPECT_EQ(Lines("Solution refused, larger than 16 MB: " + file), 1);
  EXPECT_EQ(tazzle::GetPlayableSolutionPath(file), "");
}

TEST_F(Playback, SolutionsArePlayableFromTheSolutionsFolderOrAsConfinedDataFiles) {
  const std::string inside = vemo::GetVisibleWritePath("My Solutions/a b.xml");
  WriteFile(inside, "<Playback/>");
  WriteFile(vemo::GetVisibleWritePath("elsewhere.xml"), "<Playback/>");
  WriteFile("data/recordings/shipped.xml", "<Playback/>");
  fs::create_directories(vemo::GetVisibleWritePath("My Solutions/sub"));
  fs::create_symlink(vemo::GetVisibleWritePath("elsewhere.xml"),
                     vemo::GetVisibleWritePath("My Solutions/link.xml"));
  const struct {
    std::string name;
    bool accepted;
  } kCases[] = {
      {inside, true},
      {"My Solutions/a b.xml", true},
      {"data/recordings/shipped.xml", true},
      {vemo::GetVisibleWritePath("elsewhere.xml"), false},
      {vemo::GetVisibleWritePath("My Solutions/../elsewhere.xml"), false},
      {"My Solutions/../elsewhere.xml", false},
      {vemo::GetVisibleWritePath("My Solutions/link.xml"), false},
      {vemo::GetVisibleWritePath("My Solutions/sub"), false},
      {"/etc/passwd", false},
      {"", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!tazzle::GetPlayableSolutionPath(c.name).empty(), c.accepted);
  }
}

TEST_F(Playback, TheRecorderWritesOneLinePerActionAndRestartsFromTheLevelLine) {
  CNotingController controller;
  const std::string recording = vemo::GetWritePath(CPlaybackRecorder::kRecordingFile);
  {
    CPlaybackRecorder recorder;
    recorder.SetMouseController(&controller);
    EXPECT_EQ(controller.listener, &recorder);
    recorder.BeginLevel("data/levels/one.xml");
    recorder.BeginLevel("data/levels/two.xml");
    EXPECT_EQ(ReadFile(recording), "data/levels/two.xml\n");
    for (int i = 0; i < 37; ++i) recorder.Tick();
    recorder.OnLeftClick({100, 200});
    recorder.OnStrokeFinished(BoxPath(0, 0, 40, 40), Color(255, 0, 0, 255));
    recorder.OnStrokeFinished(BoxPath(0, 0, 40, 40), Color(1, 2, 3, 0));
    recorder.OnRightClick({-3, 4});
    recorder.OnLevelLoad();
    EXPECT_EQ(ReadFile(recording),
              "data/levels/two.xml\n4|37|100|200|\n"
              "2|37|0|0|data/recordings/temp/mouse_path_1.xml|4278190335\n"
              "2|37|0|0|data/recordings/temp/mouse_path_2.xml\n1|37|-3|4|\n5|37|0|0|\n");
    EXPECT_TRUE(fs::is_regular_file(vemo::GetWritePath("data/recordings/temp/mouse_path_2.xml")));
    recorder.Restart();
    EXPECT_EQ(ReadFile(recording), "data/levels/two.xml\n");
    EXPECT_EQ(recorder.GetFrame(), 0u);
  }
  // The deleted recorder is no longer the controller's listener.
  EXPECT_EQ(controller.listener, nullptr);
}

TEST_F(Playback, ACompletedLevelIsSavedUnderItsFilteredNameAndRecordedOnce) {
  WriteFile("data/levels/named.xml", kLevel);
  const struct {
    const char* levelName;
    const char* recorderName;
    const char* fileName;
  } kCases[] = {
      {"Sea Saw", "", "Sea Saw"},
      {"../../Bridge #2!", "", "Bridge 2"},
      {"", "", "Solution"},
      {"%%%", "debug", "debug"},
      {"   ", "", "Solution"},
      {"An extremely long level name that goes on and on well past the cap of the file name", "",
       "An extremely long level name that goes on and on well past the c"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.levelName);
    tazzle::CPhysicsTask physics;
    const std::string levelXml = std::string("<Level version=\"1.8.0\"><MetaData><LevelName>") +
                                 c.levelName + "</LevelName></MetaData></Level>";
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(levelXml);
    physics.LoadLevelFromNode(root);
    vemo::CXmlNode::DeleteNode(root);

    CPlaybackRecorder recorder;
    recorder.SetSolutionName(c.recorderName);
    recorder.BeginLevel("data/levels/named.xml");
    recorder.Tick();
    recorder.OnLeftClick({1, 2});
    recorder.OnLevelCompleted(&physics);
    const std::string first = recorder.GetLastSolutionFile();
    recorder.OnLevelCompleted(&physics);
    const std::string second = recorder.GetLastSolutionFile();

    const std::string folder = vemo::GetVisibleWritePath("My Solutions/");
    const std::regex name(std::string(c.fileName) + " - [0-9]{6}-[0-9]{4}(1)?\\.xml");
    EXPECT_TRUE(std::regex_match(fs::path(first).filename().string(), name)) << first;
    EXPECT_EQ(fs::path(first).parent_path().string() + "/", folder);
    EXPECT_NE(first, second);
    EXPECT_GE(log.Count("Saving solution to: " + first.substr(0, first.size() - 4)), 1);

    CPlaybackPlayer player;
    player.LoadFromFile(first);
    EXPECT_TRUE(player.ChecksumMatched());
    EXPECT_EQ(Describe(player.GetActions()), "4@1(1,2)");
    EXPECT_NE(player.GetLevelText().find("Sea &amp; Saw"), std::string::npos);
    // One record per file under the lower-cased level name.
    const auto records =
        tazzle::CSolutionManager::GetSingletonPtr()->GetSolutions("data/levels/named.xml");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PlaybackFile, first);
    EXPECT_EQ(records[1].PlaybackFile, second);
    tazzle::CSolutionManager::GetSingletonPtr()->Clear();
    fs::remove_all(folder);
  }
}

TEST_F(Playback, TheRecordingCommandsInstallRecordersAndPlayersOfAcceptedFiles) {
  const std::string solution = WriteSolution("data/levels/named.xml");
  tazzle::CTazzleGameplay gameplay;
  const struct {
    std::string line;
    const char* playback;  // "recorder", "player <actions>" or "none"
  } kCases[] = {
      {"RecordingStart(mine)", "recorder"},
      {"RecordingPlay(\"" + solution + "\")", "player 2"},
      {"RecordingStop", "none"},
      {"DebugOpenRecording(\"" + solution + "\")", "player 2"},
      {"RecordingStart", "recorder"},
      // A file outside the solutions folder and the data: a player of nothing.
      {"RecordingPlay(\"/etc/passwd\")", "player 0"},
      {"RecordingPlay(\"data/../../x.xml\")", "player 0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    gameplay.ExecuteCommand(c.line);
    tazzle::IPlayback* playback = gameplay.GetPlayback();
    std::string what = "none";
    if (playback != nullptr && playback->IsRecorder()) what = "recorder";
    if (playback != nullptr && !playback->IsRecorder())
      what =
          "player " + std::to_string(static_cast<CPlaybackPlayer*>(playback)->GetActions().size());
    EXPECT_EQ(what, c.playback);
  }
  EXPECT_EQ(Lines("Refused file name: /etc/passwd"), 1);
  // The player's level is loaded: the solution's copy of the level.
  gameplay.ExecuteCommand("RecordingPlay(\"" + solution + "\")");
  EXPECT_EQ(gameplay.GetPhysicsTask()->GetLevelMetaData()->LevelName, "Sea & Saw");
}

// An action owns its mouse path: it cannot be copied (two owners of one
// path), and moving it hands the path over, leaving none behind.
TEST(PlaybackAction, OwnsItsPathAndCanOnlyBeMoved) {
  EXPECT_FALSE(std::is_copy_constructible<CPlaybackAction>::value);
  EXPECT_FALSE(std::is_copy_assignable<CPlaybackAction>::value);
  EXPECT_TRUE(std::is_nothrow_move_constructible<CPlaybackAction>::value);
  CPlaybackAction stroke;
  stroke.type = CPlaybackAction::kStroke;
  stroke.mousePath.reset(new tazzle::CMousePath);
  const tazzle::CMousePath* path = stroke.mousePath.get();
  std::vector<CPlaybackAction> actions;
  actions.push_back(std::move(stroke));
  EXPECT_EQ(stroke.mousePath, nullptr);
  EXPECT_EQ(actions[0].mousePath.get(), path);
  actions.push_back(CPlaybackAction());  // moves the first one
  EXPECT_EQ(actions[0].mousePath.get(), path);
  actions.erase(actions.begin());  // dropped with its path
  EXPECT_EQ(actions[0].mousePath, nullptr);
}

// A player over a noting controller, with actions made in place.
class Replay : public Playback {
 protected:
  static CPlaybackAction Action(int type, unsigned frame, int x = 0, int y = 0) {
    CPlaybackAction action;
    action.type = type;
    action.frame = frame;
    action.position = {x, y};
    return action;
  }
  void Load(const std::string& recordingLines) {
    player.LoadFromFile(Recording("l.xml\n" + recordingLines));
  }
  void Ticks(int count) {
    for (int i = 0; i < count; ++i) player.Tick();
  }

  CNotingController controller;
  CPlaybackPlayer player;
};

TEST_F(Replay, ActionsAreReplayedInTheStepTheirFrameIsReached) {
  player.SetMouseController(&controller);
  // Frame 0 in the first step, equal frames in one step in list order.
  Load("4|0|5|6|\n1|3|7|8|\n4|3|9|9|\n7|4|0|0|\n");
  player.Tick();
  EXPECT_EQ(controller.calls, "m5,6 d1 u1");
  controller.calls.clear();
  Ticks(1);
  EXPECT_EQ(controller.calls, "");
  Ticks(1);
  EXPECT_EQ(controller.calls, "m7,8 d4 u4 m9,9 d1 u1");
  // An unknown type leaves the list and does nothing.
  Ticks(1);
  EXPECT_TRUE(player.GetActions().empty());
  EXPECT_EQ(controller.calls, "m7,8 d4 u4 m9,9 d1 u1");
}

TEST_F(Replay, ARestartReplaysTheRemainingActionsFromFrameZero) {
  player.SetMouseController(&controller);
  Load("4|100|1|1|\n4|500|2|2|\n4|800|3|3|\n");
  Ticks(200);
  player.Restart();
  Ticks(499);
  EXPECT_EQ(controller.calls, "m1,1 d1 u1");
  Ticks(1);
  EXPECT_EQ(controller.calls, "m1,1 d1 u1 m2,2 d1 u1");
  Ticks(300);
  EXPECT_EQ(controller.calls, "m1,1 d1 u1 m2,2 d1 u1 m3,3 d1 u1");
}

TEST_F(Replay, WithoutAControllerDueActionsAreDroppedAndNothingHappens) {
  Load("4|1|1|1|\n4|5|1|1|\n");
  Ticks(2);
  EXPECT_EQ(player.GetActions().size(), 1u);
  EXPECT_EQ(player.GetPreviewCheckFrame(), 0u);
}

TEST_F(Replay, AnUnsortedSolutionWaitsForItsFirstAction) {
  const std::string file = vemo::GetVisibleWritePath("My Solutions/u.xml");
  WriteFile(file,
            "<Playback><Level>x.xml</Level>"
            "<PlaybackData action=\"4\" time=\"50\" ><Position x=\"1\" y=\"1\" /></PlaybackData>"
            "<PlaybackData action=\"4\" time=\"20\" ><Position x=\"2\" y=\"2\" /></PlaybackData>"
            "</Playback>");
  player.LoadFromFile(file);
  player.SetMouseController(&controller);
  Ticks(49);
  EXPECT_EQ(controller.calls, "");
  Ticks(1);
  EXPECT_EQ(controller.calls, "m1,1 d1 u1 m2,2 d1 u1");
}

TEST_F(Replay, StrokesArePreviewedBeforeTheyAreDueAndReplayedWithTheirColour) {
  player.SetMouseController(&controller);
  WriteMousePath("data/recordings/temp/mouse_path_1.xml", BoxPath(100, 100, 20, 40));
  WriteMousePath("data/recordings/temp/mouse_path_2.xml", BoxPath(100, 100, 20, 25));
  Load(
      "7|0|0|0|\n"
      "2|300|0|0|data/recordings/temp/mouse_path_1.xml|4278190335\n"
      "2|500|0|0|data/recordings/temp/mouse_path_2.xml\n"
      "2|100000|0|0|data/recordings/temp/mouse_path_1.xml\n");
  player.Tick();
  // The first replay sets when the next preview may start: 2 to 120 steps on.
  const unsigned int check = player.GetPreviewCheckFrame();
  ASSERT_GE(check, 3u);
  ASSERT_LE(check, 121u);
  Ticks(static_cast<int>(check) - 1);
  EXPECT_FALSE(player.IsPreviewing());
  player.Tick();
  ASSERT_TRUE(player.IsPreviewing());
  EXPECT_NE(player.GetPreviewSprite(), nullptr);
  // (300 - now) frames of 16.666666 ms, truncated.
  EXPECT_EQ(player.GetLastPreviewTime(), static_cast<int>((300 - (check + 1)) * 16.666666));
  Ticks(300 - static_cast<int>(check) - 2);
  EXPECT_EQ(controller.calls, "");
  player.Tick();
  EXPECT_EQ(controller.calls, "color255 stroke5");
  EXPECT_FALSE(player.IsPreviewing());
  EXPECT_EQ(player.GetPreviewSprite(), nullptr);

  // The 20 x 25 stroke gets no preview; its check moves on by 1000 frames.
  // It is due after the latest check the first replay can set (300 + 120).
  const unsigned int next = player.GetPreviewCheckFrame();
  ASSERT_LT(next, 500u);
  Ticks(static_cast<int>(next) - 300 + 1);
  EXPECT_FALSE(player.IsPreviewing());
  EXPECT_EQ(player.GetPreviewCheckFrame(), next + 1000);
  Ticks(500 - static_cast<int>(next) - 1);
  EXPECT_EQ(controller.calls, "color255 stroke5 stroke5");

  // A stroke far ahead is previewed over at most 60 s.
  Ticks(150);
  ASSERT_TRUE(player.IsPreviewing());
  EXPECT_EQ(player.GetLastPreviewTime(), tazzle::kMaxStrokePreviewTime);
}

TEST_F(Replay, AStrokeDueAtOnceIsReplayedWithoutAPreview) {
  player.SetMouseController(&controller);
  WriteMousePath("data/recordings/temp/mouse_path_1.xml", BoxPath(100, 100, 50, 50));
  // The stroke comes before the clicks in frame order: it is due in the first
  // step, before any preview could start.
  Load(
      "2|1|0|0|data/recordings/temp/mouse_path_1.xml\n2|1|0|0|data/recordings/temp/"
      "mouse_path_1.xml\n");
  player.Tick();
  EXPECT_EQ(controller.calls, "stroke5 stroke5");
  EXPECT_EQ(player.GetLastPreviewTime(), 0);
  EXPECT_FALSE(player.IsPreviewing());
}

}  // namespace
