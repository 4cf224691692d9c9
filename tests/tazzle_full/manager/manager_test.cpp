// The manager task with fake sub-tasks: which lines the manager console takes
// and which reach the sub-task, queued switches and the names it knows, hard
// and soft popups, the option variables, ApplyGameOptions' lines to a fake
// window task, and dropped files by extension and marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/ctazzlemanagerconsole.h"
#include "tazzle_full/ctazzlemanagertask.h"
#include "tazzle_full/ctazzletask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/ui/cpopuphandler.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"

namespace {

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

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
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
      {"gameplay_ropeInUse = 0", true},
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
  manager->Update();
  manager->Update();
  EXPECT_EQ(fake->updates, 0);
  // A soft popup into the same handler keeps the hard mode.
  EXPECT_TRUE(Line("OpenPopUpSoft(popup_register, 543, 371)"));
  const auto& popUps = manager->GetPopUpHandler()->GetPopUps();
  ASSERT_EQ(popUps.size(), 2u);
  EXPECT_EQ(popUps[1].type, 7);
  EXPECT_EQ(popUps[1].arguments, (std::vector<std::string>{"543", "371"}));
  EXPECT_EQ(fake->pauses, 1);

  // Esc goes to the popup, not to the sub-task.
  EXPECT_TRUE(Line("EscPressed()"));
  EXPECT_TRUE(Line("EscPressed()"));
  EXPECT_TRUE(fake->lines.empty());
  manager->Update();  // the finished handler goes; resumed and updated at once
  EXPECT_EQ(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(fake->resumes, 1);
  EXPECT_EQ(fake->updates, 1);

  EXPECT_TRUE(Line("OpenPopUpSoft(popup_timeplayed)"));
  manager->Update();
  EXPECT_EQ(fake->updates, 2);
  EXPECT_EQ(fake->pauses, 1);
  EXPECT_TRUE(Line("ClosePopUp"));
  manager->Update();
  EXPECT_EQ(fake->resumes, 1);
}

TEST_F(ManagerTest, PopUpNamesAndNumbers) {
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("popup_messagebox"), 2);
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("popup_newstarbox"), 12);
  EXPECT_EQ(tazzle::CTazzleManagerTask::GetPopUpIndex("Popup_Messagebox"), 0);
  EXPECT_TRUE(Line("OpenPopUp()"));
  ASSERT_NE(manager->GetPopUpHandler(), nullptr);
  EXPECT_EQ(manager->GetPopUpHandler()->GetPopUps().at(0).type, 0);
}

TEST_F(ManagerTest, TheMessageBoxButtonRunsItsScript) {
  CRecorders recorders({"Recorder"});
  manager->OpenPopUp(2, {"Hello", "Recorder::Clicked();", "Title", ""}, true);
  const auto& box = manager->GetPopUpHandler()->GetPopUps().at(0);
  EXPECT_EQ(box.text, "Hello");
  EXPECT_EQ(box.title, "Title");
  EXPECT_TRUE(Line("EnterPressed()"));
  EXPECT_EQ(g_routed["Recorder"], (std::vector<std::string>{"Clicked()"}));
  EXPECT_TRUE(fake->lines.empty());
  // Any other popup shows its name and closes on Enter.
  manager->OpenPopUp(6, {}, true);
  EXPECT_EQ(manager->GetPopUpHandler()->GetPopUps().back().title, "popup_options");
  EXPECT_TRUE(Line("EnterPressed()"));
  EXPECT_EQ(manager->GetPopUpHandler()->GetPopUps().size(), 1u);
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
    const auto& box = manager->GetPopUpHandler()->GetPopUps().back();
    EXPECT_EQ(box.type, 2);
    EXPECT_EQ(box.text, tazzle::GetLocalizedText("LOL_UNKNOWN_FILE_FORMAT!SORRY"));
    EXPECT_EQ(box.title, tazzle::GetLocalizedText("LOL_ERROR"));
    EXPECT_EQ(box.buttonScript, "Game::ClosePopUp();");
    EXPECT_EQ(fake->pauses, 1);
    manager->Update();
    EXPECT_EQ(fake->updates, 0);
  }
  EXPECT_EQ(log.Count("Drag-n-dropped: shared.png, 3"), 1);
  EXPECT_FALSE(tazzle::IsValidWebId("a b"));
  EXPECT_FALSE(tazzle::IsValidWebId(std::string(65, 'a')));
  EXPECT_TRUE(tazzle::IsValidWebId("Level_42-x"));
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
  EXPECT_EQ(log.Count("Loaded level: data/levels/dropped.xml"), 1);
  // The game task's own requests are queued the same way.
  vemo::CParameterList request;
  request.PushString("Editor");
  request.PushString("data/levels/dropped.xml");
  tazzle::GetSubTaskSwitcher()(&request);
  manager->Update();
  EXPECT_EQ(log.Count("Loaded level: data/levels/dropped.xml"), 2);
  manager->Exit();
  EXPECT_TRUE(std::filesystem::exists(env.UserFile("data/solution_manager.xml")));
}

}  // namespace
