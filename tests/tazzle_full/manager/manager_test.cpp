// The manager task with fake sub-tasks: which lines the manager console takes
// and which reach the sub-task, queued switches and the names it knows, hard
// and soft popups, the option variables, ApplyGameOptions' lines to a fake
// window task, and dropped files by extension and marker (only regular files
// are looked into; a refused drop opens a message box).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/cleveleditortask.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/manager/ctazzlemanagerconsole.h"
#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "tazzle_full/menus/cloginbox.h"
#include "tazzle_full/menus/cmessagebox.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/handmadepng.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle_test::BigEndian;
using tazzle_test::Chunk;

// A sub-task that counts what the manager does to it and keeps the lines it
// was handed.
struct CFakeSubTask : public vemo::CTask {
  void Update() override { ++updates; }
  void OnPause() override { ++pauses; }
  void OnResume() override { ++resumes; }
  void Exit() override { ++exits; }
  bool ExecuteCommand(const std::string& line) override {
    lines.push_back(line);
    return true;
  }
  int updates = 0, pauses = 0, resumes = 0, exits = 0;
  std::vector<std::string> lines;
};

// A task type of its own whose tasks keep the lines routed to them by task
// name ("Window::Resize(...)" reaches the task started as "Window").
std::map<std::string, std::vector<std::string>> g_routed;

struct CRecordingTask : public vemo::CTask {
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    g_routed[GetName()].push_back(line);
    return true;
  }
};
vemo::CTaskPlugFactory::RegisterMaker<CRecordingTask> s_recorderMaker("test_recorder");

// Starts recorders under the names while it lives.
struct CRecorders {
  explicit CRecorders(std::vector<std::string> names) : names(std::move(names)) {
    g_routed.clear();
    for (const std::string& name : this->names)
      vemo::CTaskFactory::GetSingletonPtr()->StartTask("test_recorder", name, 10, nullptr);
  }
  ~CRecorders() {
    for (const std::string& name : names) vemo::CTaskFactory::GetSingletonPtr()->StopTask(name);
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
  }
  std::vector<std::string> names;
};

// One frame of the manager 17 ms after the one before (the popup handler's
// step), `count` times.
void RunFrames(tazzle::CTazzleManagerTask* manager, int count) {
  for (int i = 0; i < count; ++i) {
    static_cast<vemo::testing::CFakeClock*>(vemo::GetGlobalTimerImpl())
        ->Advance(tazzle::CPopUpHandler::kStepMilliseconds);
    manager->Update();
  }
}

// Frames until the popup handler has gone; false when it stays for 100.
bool RunFramesUntilNoHandler(tazzle::CTazzleManagerTask* manager) {
  for (int i = 0; i < 100 && manager->GetPopUpHandler() != nullptr; ++i) RunFrames(manager, 1);
  return manager->GetPopUpHandler() == nullptr;
}

class ManagerTest : public ::testing::Test {
 protected:
  ManagerTest() {
    vemo::CParameterList none;
    manager.reset(new tazzle::CTazzleManagerTask);
    manager->SetName("Game");
    manager->InitWithParameters(nullptr);  // no name: no sub-task yet
    fake = new CFakeSubTask;
    manager->SetSubTaskForTesting(fake);
    log.Clear();
  }
  ~ManagerTest() override { manager.reset(); }

  bool Line(const std::string& line) { return manager->ExecuteCommand(line); }
  void Frames(int count) { RunFrames(manager.get(), count); }
  bool FramesUntilNoHandler() { return RunFramesUntilNoHandler(manager.get()); }

  tazzle_test::CFakeAppClock clock;
  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  tazzle_test::CTextSpriteSource sprites;
  std::unique_ptr<tazzle::CTazzleManagerTask> manager;
  CFakeSubTask* fake = nullptr;
};

TEST_F(ManagerTest, ManagerCommandsAreHandledAndOtherLinesReachTheSubTask) {
  struct Case {
    const char* line;
    bool reachesSubTask;
  } cases[] = {
      {"Reset()", true},
      {"LoadNextLevel()", true},
      {"EscPressed()", true},  // no popup open
      {"ClosePopUp", false},
      {"OpenPopUp", false},  // without parentheses: nothing
      {"DevUpdateLevelMap()", false},
      {"gameplay_ropeInUse = 0", false},  // the option is set here
      {"GAMEPLAY_ROPEINUSE=1", false},
      {"gameplay_ropeInUse", true},       // a read is not handled
      {"some_other_name = 1", true},
      {"DebugMemoryDump()", true},
  };
  for (const Case& c : cases) {
    fake->lines.clear();
    EXPECT_TRUE(Line(c.line)) << c.line;
    EXPECT_EQ(fake->lines.size(), c.reachesSubTask ? 1u : 0u) << c.line;
  }
  EXPECT_EQ(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(log.Count("DebugMemoryDump() - isnt' implemented in this build"), 1);
}

TEST_F(ManagerTest, SwitchesAreQueuedToTheNextUpdateAndUnknownNamesLeaveNoSubTask) {
  for (const char* line : {"StartSubTask( menu )", "StartSubTask(3)", "StartSubTask()"}) {
    CFakeSubTask* running = new CFakeSubTask;
    manager->SetSubTaskForTesting(running);
    EXPECT_TRUE(Line(line));
    // Nothing happens inside the call: the sub-task is still there.
    EXPECT_EQ(manager->GetSubTask(), running) << line;
    EXPECT_EQ(running->exits, 0);
    manager->Update();
    EXPECT_EQ(manager->GetSubTask(), nullptr) << line;
  }
  EXPECT_EQ(log.Count("CTazzleTaskManager - couldnt create new task called: menu"), 1);
  EXPECT_EQ(log.Count("CTazzleTaskManager - couldnt create new task called: "), 2);
  // With no sub-task a routed line is taken as handled.
  EXPECT_TRUE(Line("Reset()"));
}

TEST_F(ManagerTest, HardPopUpsStopTheSubTaskAndSoftOnesDoNot) {
  EXPECT_TRUE(Line("OpenPopUp(\"popup_options\")"));
  ASSERT_NE(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(fake->pauses, 1);
  Frames(2);
  EXPECT_EQ(fake->updates, 0);
  // A soft popup into the same handler keeps the hard mode.
  EXPECT_TRUE(Line("OpenPopUpSoft(popup_register, 543, 371)"));
  tazzle::IPopUpWindow* box = manager->GetPopUpHandler()->GetCurrentPopUp();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetInPosition(), tazzle::IPopUpWindow::Position(543.0f, 371.0f));
  EXPECT_EQ(fake->pauses, 1);

  // Esc goes to the popup, not to the sub-task; it closes the box once the
  // box stands, and the handler goes when the box has left.
  EXPECT_TRUE(Line("EscPressed()"));
  EXPECT_NE(manager->GetPopUpHandler()->GetCurrentPopUp(), nullptr);  // still sliding in
  Frames(20);
  EXPECT_TRUE(Line("EscPressed()"));
  EXPECT_TRUE(fake->lines.empty());
  EXPECT_TRUE(FramesUntilNoHandler());
  EXPECT_EQ(fake->resumes, 1);
  EXPECT_EQ(fake->updates, 1);  // resumed and updated in the frame the handler went

  EXPECT_TRUE(Line("OpenPopUpSoft(popup_timeplayed)"));
  Frames(20);
  EXPECT_EQ(fake->updates, 21);
  EXPECT_EQ(fake->pauses, 1);
  EXPECT_TRUE(Line("ClosePopUp"));
  EXPECT_TRUE(FramesUntilNoHandler());
  EXPECT_EQ(fake->resumes, 1);
}

TEST_F(ManagerTest, PopUpNamesAndNumbers) {
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("popup_messagebox"), 2);
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("popup_newstarbox"), 12);
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("Popup_Messagebox"), 0);
  EXPECT_TRUE(Line("OpenPopUp()"));
  ASSERT_NE(manager->GetPopUpHandler(), nullptr);
  // A request without a name opens popup 0, the login box.
  EXPECT_NE(dynamic_cast<tazzle::CLoginBox*>(manager->GetPopUpHandler()->GetCurrentPopUp()), nullptr);
}

TEST_F(ManagerTest, TheMessageBoxIsConfirmedByEnterOnceItStandsAndAOneTextRequestEndsAtOnce) {
  CRecorders recorders({"Recorder"});
  manager->OpenPopUp(2, {"Hello", "Recorder::Clicked();", "Title", ""}, true);
  EXPECT_TRUE(Line("EnterPressed()"));  // still sliding in: nothing
  EXPECT_TRUE(g_routed["Recorder"].empty());
  Frames(20);
  EXPECT_TRUE(Line("EnterPressed()"));
  EXPECT_EQ(g_routed["Recorder"], (std::vector<std::string>{"Clicked()"}));
  EXPECT_TRUE(fake->lines.empty());
  EXPECT_TRUE(FramesUntilNoHandler());
  EXPECT_EQ(fake->resumes, 1);

  // A message box needs a text and a command: with one text none opens, and
  // the handler goes in the next frame.
  manager->OpenPopUp(2, {"Only a text"}, true);
  EXPECT_EQ(manager->GetPopUpHandler()->GetCurrentPopUp(), nullptr);
  manager->Update();
  EXPECT_EQ(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(fake->resumes, 2);
}

// A refused save is told in the same box, naming the file below the per-user
// folder; what the run could not tell before it ended (a save at its exit) is
// kept and told by the next start's manager.
TEST_F(ManagerTest, ARefusedSaveIsToldInABoxAndWhatTheEndCouldNotTellComesAtTheNextStart) {
  vemo::ResetFileNotices();
  const auto boxText = [this]() -> std::string {
    if (manager->GetPopUpHandler() == nullptr) return std::string();
    auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
    return box == nullptr ? std::string() : tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]);
  };
  vemo::NoteFileNotSaved(vemo::GetHiddenRoot() + "/data/player_level_list.xml");
  for (int i = 0; i < 100 && log.Count("Opened popup: popup_messagebox (2)") < 1; ++i) Frames(1);
  EXPECT_EQ(boxText(), "LOL_FILE_NOT_SAVED data/player_level_list.xml");
  Frames(20);
  EXPECT_TRUE(Line("EnterPressed()"));
  EXPECT_TRUE(FramesUntilNoHandler());

  // Refused at the end, with no frame left to tell it.
  vemo::NoteFileNotSaved(vemo::GetVisibleRoot() + "/My Solutions/Sea Saw - 261227-1059.xml");
  manager->Exit();
  manager.reset();
  vemo::KeepFileNoticesForNextStart(vemo::GetWritePath(vemo::kFileNoticesNote));
  vemo::ResetFileNotices();

  log.Clear();
  manager.reset(new tazzle::CTazzleManagerTask);
  manager->SetName("Game");
  manager->InitWithParameters(nullptr);
  fake = new CFakeSubTask;
  manager->SetSubTaskForTesting(fake);
  for (int i = 0; i < 100 && log.Count("Opened popup: popup_messagebox (2)") < 1; ++i) Frames(1);
  EXPECT_EQ(boxText(), "LOL_FILE_NOT_SAVED My Solutions/Sea Saw - 261227-1059.xml");
  EXPECT_FALSE(std::filesystem::exists(vemo::GetHiddenRoot() + "/" + vemo::kFileNoticesNote));
  Frames(20);
  EXPECT_TRUE(Line("EnterPressed()"));
  EXPECT_TRUE(FramesUntilNoHandler());
  Frames(5);
  EXPECT_EQ(log.Count("Opened popup: popup_messagebox (2)"), 1);
  vemo::ResetFileNotices();
}

// Each file of the player's that was kept aside is told of in a box of its
// own, over a paused sub-task; the next box comes once the last has gone.
TEST_F(ManagerTest, EachFileKeptAsideIsToldOfInABoxOfItsOwn) {
  vemo::TakeFileNotices();
  const std::string folder = vemo::GetHiddenRoot() + "/data";
  std::filesystem::create_directories(folder);
  for (const char* name : {"/a.xml", "/b.xml"}) {
    std::ofstream(folder + name) << "<Broken";
    vemo::CXmlNode::DeleteNode(vemo::XmlParseKeptFileToTree(folder + name));
  }
  const char* kNames[] = {"a.xml", "b.xml"};
  for (int shown = 1; shown <= 2; ++shown) {
    const std::string name = kNames[shown - 1];
    SCOPED_TRACE(name);
    for (int i = 0; i < 100 && log.Count("Opened popup: popup_messagebox (2)") < shown; ++i)
      Frames(1);
    ASSERT_NE(manager->GetPopUpHandler(), nullptr);
    auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[0]), "LOL_ERROR");
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]),
              "LOL_FILE_KEPT_ASIDE " + name + ".broken. LOL_FILE_KEPT_ASIDE_P2");
    EXPECT_EQ(fake->pauses, shown);
    EXPECT_EQ(fake->resumes, shown - 1);
    Frames(20);
    EXPECT_TRUE(Line("EnterPressed()"));
  }
  EXPECT_TRUE(FramesUntilNoHandler());
  Frames(5);
  EXPECT_EQ(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(log.Count("Opened popup: popup_messagebox (2)"), 2);
}

TEST_F(ManagerTest, OptionVariablesAreBoundToTheLiveOptionsInAnyCase) {
  tazzle::COptionsGameplay* gameplay = tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  gameplay->ropeInUse = true;
  EXPECT_TRUE(Line("GAMEPLAY_ROPEINUSE = 0"));
  EXPECT_FALSE(gameplay->ropeInUse);
  gameplay->rocketImpactThreshold = 5.0f;
  tazzle::CTazzleManagerTask::CConsoleImpl console(manager.get());
  EXPECT_EQ(console.GetConsole()->Execute("gameplay_rocketImpactThreshold"), "5");
  EXPECT_TRUE(Line("gameplay_touchpadControlsInUse = 1"));
  EXPECT_TRUE(tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->touchpadControlsInUse);
}

TEST_F(ManagerTest, ApplyGameOptionsSendsTheWindowAndAudioLines) {
  CRecorders recorders({"Window", "Audio"});
  tazzle::COptionsGame* game = tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions;
  struct Case {
    int width, height;
    const char* line;
  } cases[] = {{1280, 0, "Resize(1280,960)"},
               {1024, 600, "Resize(1024,600)"},
               {800, 0, "Resize(800,600)"},
               {1366, 0, "Resize(1366,1024)"}};
  for (const Case& c : cases) {
    g_routed.clear();
    game->resolution = c.width;
    game->resolutionY = c.height;
    game->fullscreen = 0;
    game->soundFxVolume = 0.5f;
    game->musicVolume = 1.0f;
    game->automaticUpdates = false;
    EXPECT_TRUE(Line("ApplyGameOptions()"));
    EXPECT_EQ(g_routed["Window"], (std::vector<std::string>{c.line, "SetFullscreen(0)"}));
    EXPECT_EQ(g_routed["Audio"],
              (std::vector<std::string>{"SetEffectVolume(0.5)", "SetMusicVolume(1)"}));
  }
}

// The manager's start puts the player's stored options into effect before its
// first sub-task: the window gets the stored size, and the stored fullscreen
// mode when it is not in it already; the audio task gets both volumes; no
// update downloader starts (the login starts it). The file written at the end
// keeps the stored mode while the window kept the one it had when the options
// were applied (a mode it could not take), and takes a mode the window got
// later.
TEST(ManagerStart, AppliesTheStoredOptionsAndTheFileKeepsTheStoredFullscreen) {
  const struct {
    const char* stored;
    int windowAtStart;
    std::vector<std::string> window;
    std::vector<std::string> audio;
    int windowAtEnd;
    const char* written;
  } cases[] = {
      {"<GameOptions><fullscreen>2</fullscreen><resolution>800</resolution>"
       "<soundFxVolume>0.25</soundFxVolume></GameOptions>",
       0, {"Resize(800,600)", "SetFullscreen(2)"}, {"SetEffectVolume(0.25)", "SetMusicVolume(1)"},
       0, "2"},
      {"<GameOptions><fullscreen>2</fullscreen><resolution>1024</resolution>"
       "<musicVolume>0</musicVolume></GameOptions>",
       2, {"Resize(1024,768)"}, {"SetEffectVolume(1)", "SetMusicVolume(0)"}, 2, "2"},
      {"<GameOptions><fullscreen>0</fullscreen><resolution>640</resolution></GameOptions>",
       0, {"Resize(640,480)"}, {"SetEffectVolume(1)", "SetMusicVolume(1)"}, 1, "1"},
      // A new player: no file of their own, so the window the start-up script
      // opened stays as it is; the volumes are the installed defaults.
      {nullptr, 0, {}, {"SetEffectVolume(1)", "SetMusicVolume(1)"}, 0, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "(no stored file)");
    tazzle_test::CFakeAppClock clock;
    tazzle_test::CGameTestEnvironment env;
    tazzle_test::CTextSpriteSource sprites;
    std::filesystem::create_directories(env.UserFile("data/dev"));
    if (c.stored != nullptr) vemo_test::WriteFile(env.UserFile("data/dev/gameoptions.xml"), c.stored);
    int windowMode = c.windowAtStart;
    tazzle::COptionsGame::SetFullscreenProvider([&windowMode] { return windowMode; });
    CRecorders recorders({"Window", "Audio"});
    {
      tazzle::CTazzleManagerTask manager;
      manager.SetName("Game");
      manager.InitWithParameters(nullptr);
      EXPECT_EQ(g_routed["Window"], c.window);
      EXPECT_EQ(g_routed["Audio"], c.audio);
      EXPECT_EQ(vemo::CTaskFactory::GetSingletonPtr()->GetTask("UpdateDownloader"), nullptr);
      manager.Exit();
    }
    windowMode = c.windowAtEnd;
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    const std::string file = vemo_test::ReadFile(env.UserFile("data/dev/gameoptions.xml"));
    const size_t at = file.find("<fullscreen>");
    ASSERT_NE(at, std::string::npos) << file;
    const size_t end = file.find("</fullscreen>");
    std::string value = file.substr(at + 12, end - at - 12);
    value.erase(0, value.find_first_not_of(" \n"));
    value.erase(value.find_last_not_of(" \n") + 1);
    EXPECT_EQ(value, c.written) << file;
  }
}

// The level the manager's sub-task edits, when the sub-task is the editor.
std::string EditedLevel(tazzle::CTazzleManagerTask* manager) {
  auto* editor = dynamic_cast<tazzle::CLevelEditorTask*>(manager->GetSubTask());
  if (editor == nullptr || editor->GetEditor() == nullptr) return "(no editor)";
  return editor->GetEditor()->GetLevelFileName();
}

class DropTest : public ManagerTest {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
    return name;
  }
};

TEST_F(DropTest, FilesAreRecognisedByExtensionAndMarker) {
  struct Case {
    const char* name;
    std::string text;
    int kind;
  } cases[] = {
      {"a.xml", "<Level version=\"1.8.0\">\n", 1},
      {"b.XML", "<?xml?>\n<Playback version=\"1\">\n", 2},
      {"c.xml", "<Other/>\n", 0},
      {"d.png", std::string("\x89PNG\0WebId<Level version=\"1\"", 28), 1},
      {"e.png", std::string("\x89PNG\0WebId", 10), 3},
      {"f.txt", "<Level version=\"1\">", 0},
      {"missing.xml", "", 0},
  };
  for (const Case& c : cases) {
    if (std::string(c.name) != "missing.xml") Write(c.name, c.text);
    EXPECT_EQ(tazzle::CTazzleManagerTask::RecogniseDroppedFile(c.name), c.kind) << c.name;
  }
}

TEST_F(DropTest, UnknownFilesAndRefusedIdsOpenTheMessageBoxOverAPausedSubTask) {
  for (const std::string& name : {Write("notes.txt", "hello"), Write("shared.png", "WebId")}) {
    log.Clear();
    EXPECT_TRUE(Line("DragNDropFile(\"" + name + "\")"));
    ASSERT_NE(manager->GetPopUpHandler(), nullptr) << name;
    auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]),
              tazzle::GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[0]),
              tazzle::GetLocalizedText("LOL_ERROR"));
    EXPECT_EQ(box->GetCommand(), "Game::ClosePopUp();");
    EXPECT_EQ(fake->pauses, 1);
    manager->Update();
    EXPECT_EQ(fake->updates, 0);
  }
  EXPECT_EQ(log.Count("Drag-n-dropped: shared.png, 3"), 1);
  // A dropped name is outside text: its control characters are written out,
  // so that the entry stays one line.
  manager->OnFileDrop("odd\nname\x1b.txt");
  EXPECT_EQ(log.Count("Drag-n-dropped: odd\\nname\\x1b.txt, 0"), 1);
  EXPECT_FALSE(tazzle::IsValidWebId("a b"));
  EXPECT_FALSE(tazzle::IsValidWebId(std::string(65, 'a')));
  EXPECT_TRUE(tazzle::IsValidWebId("Level_42-x"));
}

// A drop onto the window hands over whatever the file manager held: FIFOs,
// folders and links to devices are refused without opening them blocking,
// the player gets the box, and the game goes on.
TEST_F(DropTest, AFifoFolderOrDeviceIsRefusedWithoutBlockingAndTheGameGoesOn) {
  ASSERT_EQ(::mkfifo("pipe.png", 0600), 0);
  ASSERT_EQ(::mkfifo("pipe.xml", 0600), 0);
  std::filesystem::create_directory("folder.png");
  std::filesystem::create_symlink("/dev/null", "null.png");
  const struct {
    const char* name;
    bool (*still)(const struct stat&);
    bool followed;
  } kCases[] = {
      {"pipe.png", [](const struct stat& s) { return S_ISFIFO(s.st_mode); }, false},
      {"pipe.xml", [](const struct stat& s) { return S_ISFIFO(s.st_mode); }, false},
      {"folder.png", [](const struct stat& s) { return S_ISDIR(s.st_mode); }, false},
      {"null.png", [](const struct stat& s) { return S_ISCHR(s.st_mode); }, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The recognition on a thread of its own, so that a blocked open is let
    // go (the FIFO's other end opened, nothing written) rather than hang.
    std::future<int> kind =
        std::async(std::launch::async, [&] { return tazzle::CTazzleManagerTask::RecogniseDroppedFile(c.name); });
    if (kind.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
      const int fd = ::open(c.name, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
      kind.get();
      ADD_FAILURE() << "the dropped file held the reader";
      continue;
    }
    EXPECT_EQ(kind.get(), 0);
    log.Clear();
    EXPECT_TRUE(Line(std::string("DragNDropFile(\"") + c.name + "\")"));
    EXPECT_EQ(log.Count(std::string("Dropped file refused, not a regular file: ") + c.name), 1);
    EXPECT_EQ(log.Count(std::string("Drag-n-dropped: ") + c.name + ", 0"), 1);
    ASSERT_NE(manager->GetPopUpHandler(), nullptr);
    auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]),
              tazzle::GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
    Frames(2);
    struct stat status;
    ASSERT_EQ(c.followed ? ::stat(c.name, &status) : ::lstat(c.name, &status), 0);
    EXPECT_TRUE(c.still(status));
  }
  EXPECT_EQ(manager->GetSubTask(), fake);
}


// A PNG of 1 x 1 pixel whose only text key is the level, with a checksum
// that is no digest of it.
std::string LevelPictureWithWrongChecksum(const std::string& level) {
  std::string png = "\x89PNG\r\n\x1a\n";
  png += Chunk("IHDR", BigEndian(1) + BigEndian(1) + std::string("\x08\x06\x00\x00\x00", 5));
  png += Chunk("tEXt", "TazzleLevel" + std::string(1, '\0') + level);
  png += Chunk("tEXt", "Checksum" + std::string(1, '\0') + std::string(32, '0'));
  png += Chunk("IDAT", std::string("\x78\x9c\x63\x60\x00\x00\x00\x02\x00\x01", 10));
  png += Chunk("IEND", "");
  return png;
}

TEST_F(DropTest, ALevelPictureThatCannotBeReadTellsThePlayerInsteadOfOpeningAnEmptyEditor) {
  const std::string level = "<Level version=\"1.8.0\"><World><Bodies></Bodies></World></Level>";
  // A text chunk over 8 MB, the most the picture reader takes.
  const std::string huge = "<Level version=\"1.8.0\">" + std::string(8 * 1024 * 1024, ' ') + "</Level>";
  const struct {
    const char* name;
    std::string bytes;
    std::string message;
  } kCases[] = {
      {"changed.png", LevelPictureWithWrongChecksum(level), "File corrupted"},
      {"huge.png", LevelPictureWithWrongChecksum(huge), "File read error: 92"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Write(c.name, c.bytes);
    log.Clear();
    EXPECT_TRUE(Line(std::string("DragNDropFile(\"") + c.name + "\")"));
    EXPECT_EQ(log.Count(std::string("Drag-n-dropped: ") + c.name + ", 1"), 1);
    ASSERT_NE(manager->GetPopUpHandler(), nullptr);
    auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]), c.message);
    EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[0]), tazzle::GetLocalizedText("LOL_ERROR"));
    manager->Update();
    EXPECT_EQ(manager->GetSubTask(), fake) << "no editor";
  }
}

TEST_F(DropTest, DroppedNamesAreEscapedInEveryLogLine) {
  const std::string big = "big\x01.png";
  Write(big, "");
  ASSERT_EQ(::truncate(big.c_str(), tazzle::CTazzleManagerTask::kMaxDroppedFileSize + 1), 0);
  const std::string shared = Write("shared\x01.png", "WebId");
  for (const std::string& name : {big, shared}) manager->OnFileDrop(name);
  EXPECT_EQ(log.Count("Dropped file too large to look into: big\\x01.png"), 1);
  EXPECT_EQ(log.Count("Refused shared-level id in dropped file: shared\\x01.png"), 1);
  for (const auto& line : log.lines) EXPECT_EQ(line.first.find('\x01'), std::string::npos) << line.first;
}

TEST_F(DropTest, ADroppedLevelIsPlayedAfterTheSwitch) {
  std::filesystem::create_directories("data/levels");
  Write("data/levels/dropped.xml",
        "<Level version=\"1.8.0\"><World><Bodies></Bodies></World></Level>\n");
  EXPECT_TRUE(Line("DragNDropFile(\"data/levels/dropped.xml\")"));
  EXPECT_EQ(log.Count("Drag-n-dropped: data/levels/dropped.xml, 1"), 1);
  // The script's switch runs in the next Update, not inside the line.
  EXPECT_EQ(manager->GetSubTask(), fake);
  manager->Update();
  ASSERT_NE(manager->GetSubTask(), nullptr);
  EXPECT_NE(manager->GetSubTask(), fake);
  // A dropped level opens in the editor.
  EXPECT_EQ(EditedLevel(manager.get()), "data/levels/dropped.xml");
  // The game task's own requests are queued the same way.
  vemo::CParameterList request;
  request.PushString("Game");
  request.PushString("data/levels/dropped.xml");
  tazzle::GetSubTaskSwitcher()(&request);
  EXPECT_EQ(EditedLevel(manager.get()), "data/levels/dropped.xml");
  manager->Update();
  EXPECT_EQ(log.Count("Loaded level: data/levels/dropped.xml"), 1);
  manager->Exit();
  EXPECT_TRUE(std::filesystem::exists(env.UserFile("data/solution_manager.xml")));
}

// A sub-task that runs a console line in the middle of its own update and
// goes on using itself afterwards; it counts its deaths in a global, as it is
// gone when the count is read.
int g_switchingTasksDeleted = 0;

struct CSwitchingSubTask : public CFakeSubTask {
  explicit CSwitchingSubTask(std::string line) : line(std::move(line)) {}
  ~CSwitchingSubTask() override { ++g_switchingTasksDeleted; }
  void Update() override {
    ++updates;
    if (line.empty()) return;
    const std::string run = line;
    line.clear();
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(run, false);
    // Still this task's frame: its members are used after the line.
    lines.push_back("after: " + run);
    ++updates;
  }
  std::string line;
};

class KernelManagerTest : public ::testing::Test {
 protected:
  KernelManagerTest() {
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/levels/dropped.xml")
        << "<Level version=\"1.8.0\"><World><Bodies></Bodies></World></Level>\n";
    vemo::CTaskFactory::GetSingletonPtr()->StartTask("tazzle", "Game", 50, nullptr);
    manager = dynamic_cast<tazzle::CTazzleManagerTask*>(
        vemo::CTaskFactory::GetSingletonPtr()->GetTask("Game"));
    g_switchingTasksDeleted = 0;
    log.Clear();
  }
  ~KernelManagerTest() override {
    vemo::CTaskFactory::GetSingletonPtr()->StopTask("Game");
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
  }

  tazzle_test::CFakeAppClock clock;
  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  tazzle::CTazzleManagerTask* manager = nullptr;
};

TEST_F(KernelManagerTest, ASwitchAskedForInTheMiddleOfAFrameWaitsForTheNextUpdate) {
  ASSERT_NE(manager, nullptr);
  const char* lines[] = {
      "Game::StartSubTask( Game, \"data/levels/dropped.xml\" )",
      "Game::StartSubTask( Editor, \"data/levels/dropped.xml\" )",
      "Game::DragNDropFile(\"data/levels/dropped.xml\")",
      "Game::StartSubTask( nothing )",
  };
  int loads = 0;
  for (const char* line : lines) {
    auto* task = new CSwitchingSubTask(line);
    manager->SetSubTaskForTesting(task);
    const int deleted = g_switchingTasksDeleted;
    manager->Update();
    // The line ran inside the sub-task's update, which then went on.
    EXPECT_EQ(task->updates, 2) << line;
    EXPECT_EQ(task->lines, (std::vector<std::string>{"after: " + std::string(line)}));
    EXPECT_EQ(manager->GetSubTask(), task);
    EXPECT_EQ(task->exits, 0);
    manager->Update();
    EXPECT_EQ(g_switchingTasksDeleted, deleted + 1) << line;
    EXPECT_NE(manager->GetSubTask(), task);
    if (std::string(line).find("nothing") == std::string::npos) {
      EXPECT_NE(manager->GetSubTask(), nullptr) << line;
    }
    // The game plays the level, the editor and a dropped file open it.
    if (std::string(line).find("( Game,") != std::string::npos) ++loads;
    EXPECT_EQ(log.Count("Loaded level: data/levels/dropped.xml"), loads) << line;
    if (std::string(line).find("Editor") != std::string::npos ||
        std::string(line).find("DragNDrop") != std::string::npos) {
      EXPECT_EQ(EditedLevel(manager), "data/levels/dropped.xml") << line;
    }
  }
  EXPECT_EQ(log.Count("CTazzleTaskManager - couldnt create new task called: nothing"), 1);
}

TEST_F(KernelManagerTest, APopUpButtonMaySwitchTheSubTaskAndCloseItsOwnBox) {
  ASSERT_NE(manager, nullptr);
  CFakeSubTask* fake = new CFakeSubTask;
  manager->SetSubTaskForTesting(fake);
  // The box's line closes the box itself.
  manager->OpenPopUp(2, {"Sure?", "Game::ClosePopUp();"}, true);
  RunFrames(manager, 20);
  EXPECT_TRUE(manager->ExecuteCommand("EnterPressed()"));
  EXPECT_EQ(manager->GetPopUpHandler()->GetCurrentPopUp(), nullptr);
  EXPECT_TRUE(RunFramesUntilNoHandler(manager));

  // A button that starts a level while the game is paused under the popup.
  manager->OpenPopUp(2, {"Play?", "Game::StartSubTask( Game, \"data/levels/dropped.xml\" )"},
                     true);
  RunFrames(manager, 20);
  auto* box = dynamic_cast<tazzle::CMessageBox*>(manager->GetPopUpHandler()->GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  const int updates = fake->updates;  // one, in the frame the first box went
  box->GetCloseButton()->onClick.Emit();  // the line runs; the switch waits
  EXPECT_EQ(manager->GetSubTask(), fake);
  EXPECT_EQ(fake->updates, updates);
  RunFrames(manager, 1);  // the switch: the new game is paused like the old one
  ASSERT_NE(manager->GetSubTask(), nullptr);
  EXPECT_NE(manager->GetSubTask(), fake);
  EXPECT_EQ(log.Count("Loaded level: data/levels/dropped.xml"), 1);
  EXPECT_TRUE(RunFramesUntilNoHandler(manager));
  auto* game = dynamic_cast<tazzle::CTazzleTask*>(manager->GetSubTask());
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetImpl(), nullptr);
  EXPECT_EQ(game->GetImpl()->GetPauseCount(), 0);
}

}  // namespace
