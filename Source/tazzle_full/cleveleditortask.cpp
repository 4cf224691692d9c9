/*
 * Runs the level editor as a task. Init builds an implementation holding the editor and its
 * console, Update steps it, and command lines arrive through ExecuteCommand. A request to play the
 * level is only flagged by the command; a later Update collects what the game needs, deletes the
 * implementation and then asks for the switch. Before Init and after such a switch the
 * implementation is null, and updates and commands do nothing.
 */
#include "tazzle_full/cleveleditortask.h"

#include <ctime>
#include <filesystem>
#include <ostream>
#include <system_error>
#include <vector>

#include "tazzle_full/ccamera.h"
#include "tazzle_full/cleveleditor.h"
#include "tazzle_full/ctazzletask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "vemo/input/mouse.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

vemo::CTaskPlugFactory::RegisterMaker<CLevelEditorTask> s_editorTaskMaker("editor");

using Color = vemo::CColor<unsigned char>;

// The colours "RandomDrawingColor()" draws from; two of them stand twice.
const std::vector<Color>& RandomColors() {
  static const std::vector<Color> colors = {
      Color(55, 68, 223, 0),  Color(221, 107, 23, 0), Color(102, 162, 26, 0),
      Color(1, 92, 247, 0),   Color(0, 0, 211, 0),    Color(207, 61, 6, 0),
      Color(205, 143, 73, 0), Color(205, 143, 73, 0), Color(71, 33, 144, 0),
      Color(71, 33, 144, 0),  Color(18, 90, 77, 0)};
  return colors;
}

// Whether saving under the name could write into the installed game: no
// name, or a file inside the game's data folder.
bool IsInstalledGameFile(const std::string& fileName) {
  // When in doubt the answer is yes: an empty name or a path that can't be resolved counts as
  // installed, so the save is refused.
  if (fileName.empty()) return true;
  std::error_code error;
  // Relative to the working directory. The weak form also accepts paths that don't exist yet, as a
  // newly named level's may not.
  const std::filesystem::path data = std::filesystem::weakly_canonical("data", error);
  if (error) return true;
  const std::filesystem::path file = std::filesystem::weakly_canonical(fileName, error);
  if (error) return true;
  auto d = data.begin();
  auto f = file.begin();
  // Compared folder by folder, not as text: with data at /game/data, /game/data/a.xml is inside,
  // while /game/database/a.xml differs at its second folder and is outside.
  for (; d != data.end(); ++d, ++f)
    if (f == file.end() || *d != *f) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The implementation

class CLevelEditorTask::CLevelEditorTaskImpl : public vemo::CMouseableImpl {
 public:
  explicit CLevelEditorTaskImpl(const std::string& levelFile)
      : editor(levelFile),
        console(vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole()) {
    vemo::SetRandomSeed(static_cast<double>(std::time(nullptr)));
    // Done in the body, when the editor is already built, because the mouse handlers call straight
    // into it.
    vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
  }
  ~CLevelEditorTaskImpl() override { delete console; }

  CLevelEditorTaskImpl(const CLevelEditorTaskImpl&) = delete;
  CLevelEditorTaskImpl& operator=(const CLevelEditorTaskImpl&) = delete;

  void OnMouseMove(int x, int y) override {
    if (menuOpen != 0) return;
    // The mouse reports screen pixels; the editor works in scene coordinates, so the camera's
    // transform is undone first.
    const vemo::CVector2<float> scene =
        CCamera::GetSingletonPtr()->InverseTransform(vemo::CVector2<int>(x, y));
    editor.OnMouseMove(scene.x, scene.y);
  }
  void OnMouseButtonDown(int button) override {
    if (menuOpen == 0) editor.OnMouseButtonDown(button);
  }
  void OnMouseButtonUp(int button) override {
    if (menuOpen == 0) editor.OnMouseButtonUp(button);
  }

  void Execute(const std::string& line);
  void SaveWithoutDialog();

  CLevelEditor editor;
  vemo::CConsole* console;
  // Non-zero while the editor's menu is open: the editor is frozen.
  int menuOpen = 0;
  bool leaveToMenu = false;
  bool playInGame = false;
};

void CLevelEditorTask::CLevelEditorTaskImpl::SaveWithoutDialog() {
  const std::string fileName = editor.GetLevelFileName();
  if (IsInstalledGameFile(fileName)) {
    // The save dialog would ask for a name; the installed levels are never
    // written over.
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CLevelEditorTask - not saved: the level has no file of its own yet ("
        << vemo::EscapeControlCharacters(fileName) << ")" << std::endl;
    return;
  }
  editor.SaveLevel(fileName);
}

// Lines are matched whole, brackets included, so "Undo( )" is not "Undo()" and falls through to
// the last branch.
void CLevelEditorTask::CLevelEditorTaskImpl::Execute(const std::string& line) {
  if (line == "ToggleSimulation()") {
    editor.ToggleSimulation();
  } else if (line == "AddAWallPin()") {
    editor.AddWallPinAtMouse();
  } else if (line == "AddAGamePin()") {
    editor.AddGamePinAtMouse();
  } else if (line == "AddCollectable()") {
    editor.AddCollectableAtMouse();
  } else if (line == "AddTheBall()") {
    editor.AddBallAtMouse();
  } else if (line == "RandomDrawingColor()") {
    const std::vector<Color>& colors = RandomColors();
    // The bounds are the first and last index, 0 and 10 for the eleven entries.
    editor.SetDrawingColor(colors[vemo::RandomInt(0, static_cast<int>(colors.size()) - 1)]);
  } else if (line == "TogglePhysicsCollisions()") {
    // A reference, so the flip lands in the global options themselves and outlives this editor.
    bool& wireframes =
        CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions;
    wireframes = !wireframes;
  } else if (line == "SaveToFileWithoutDialog()") {
    SaveWithoutDialog();
  } else if (line == "ToggleDrawingToBackground()") {
    editor.SetDrawingToBackground(!editor.IsDrawingToBackground());
  } else if (line == "ToggleDrawingStatic()") {
    editor.SetDrawingStatic(!editor.IsDrawingStatic());
  } else if (line == "EscPressed()") {
    // While editing the editor's menu opens here, once it exists.
    if (!editor.IsEditing()) editor.ToggleSimulation();
  } else if (line == "Undo()") {
    editor.Undo();
  } else if (line == "Redo()") {
    editor.Redo();
  } else if (line == "SwapToBetweenEditorAndGame()") {
    // Deleting the implementation here would destroy the object whose method is still running, so
    // Update does it later.
    playInGame = true;
  } else {
    // An unmatched line goes to both the console and the editor, whether or not the console knew
    // it.
    if (console != nullptr) console->Execute(line, false);
    editor.ExecuteCommand(line);
  }
}

// ---------------------------------------------------------------------------
// The task

CLevelEditorTask::CLevelEditorTask() = default;

CLevelEditorTask::~CLevelEditorTask() {
  delete m_impl;
  m_impl = nullptr;
}

bool CLevelEditorTask::Init() {
  return InitWithParameters(nullptr);
}

bool CLevelEditorTask::InitWithParameters(vemo::CParameterList* parameters) {
  std::string levelFile;
  if (parameters != nullptr && parameters->IsType(0, 1)) levelFile = parameters->GetString(0);
  // Deleted and nulled before the new one is built, so a constructor that throws leaves null
  // behind, not a dangling pointer.
  delete m_impl;
  m_impl = nullptr;
  m_impl = new CLevelEditorTaskImpl(levelFile);
  return true;
}

void CLevelEditorTask::Update() {
  if (m_impl == nullptr) return;
  if (m_impl->menuOpen == 0) m_impl->editor.Update();
  if (m_impl->leaveToMenu) {
    const std::string line = "Game::StartSubTask( Menu )";
    delete m_impl;
    m_impl = nullptr;
    // May delete this task: nothing of it is touched after the line.
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
    return;
  }
  if (m_impl->playInGame) {
    // The file rides as a value of its own, so no character of its name can
    // change the request.
    vemo::CParameterList request;
    request.PushString("Game");
    // Read while the editor still exists. Only the name is handed over, so unsaved edits are not
    // part of the request.
    request.PushString(m_impl->editor.GetLevelFileName());
    request.PushNumber(1);
    // Must come before the switch, which may delete this task. Without a switcher the task lives
    // on empty, and later updates return at once.
    delete m_impl;
    m_impl = nullptr;
    SubTaskSwitcher switcher = GetSubTaskSwitcher();
    if (switcher != nullptr) {
      switcher(&request);  // may delete this task
    } else {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CLevelEditorTask - no manager to start the game" << std::endl;
    }
  }
}

void CLevelEditorTask::Exit() {
  delete m_impl;
  m_impl = nullptr;
}

// Returns true even when there is no implementation and the line is dropped.
bool CLevelEditorTask::ExecuteCommand(const std::string& line) {
  if (m_impl != nullptr) m_impl->Execute(line);
  return true;
}

// The pointer is good only until the next Init, Exit or switch, each of which deletes the editor.
CLevelEditor* CLevelEditorTask::GetEditor() const {
  return m_impl != nullptr ? &m_impl->editor : nullptr;
}

}  // namespace tazzle
