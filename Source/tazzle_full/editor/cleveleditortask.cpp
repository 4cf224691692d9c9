/*
 * Runs the level editor as a task and turns command lines, mouse events and updates into calls on
 * one CLevelEditor. A line goes through ExecuteCommand to the implementation's Execute, which
 * matches it against fixed texts or passes it to the private console and the editor, then copies
 * the tool flags into the editor. Update drives the editor and its menu. Leaving takes two steps:
 * a menu result or a line raises a flag, and Update later acts on it, once no method of the
 * implementation is running.
 */
#include "tazzle_full/editor/cleveleditortask.h"

#include <ctime>
#include <memory>
#include <ostream>
#include <vector>

#include "tazzle_full/editor/ceditormenu.h"
#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/leveldialogs.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/input/mouse.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/tasks/varref.h"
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
  // Built on the first call and kept, so the returned reference stays valid. There are 11 entries;
  // listing a colour twice gives it two of them.
  static const std::vector<Color> colors = {
      Color(55, 68, 223, 0),  Color(221, 107, 23, 0), Color(102, 162, 26, 0),
      Color(1, 92, 247, 0),   Color(0, 0, 211, 0),    Color(207, 61, 6, 0),
      Color(205, 143, 73, 0), Color(205, 143, 73, 0), Color(71, 33, 144, 0),
      Color(71, 33, 144, 0),  Color(18, 90, 77, 0)};
  return colors;
}

// Type code 2 goes with GetNumber and code 1, in IsText, with GetString. The null and count tests
// come first, so a missing parameter gives false without being asked for its type.
bool IsNumber(vemo::CParameterList* p, int index) {
  return p != nullptr && index < p->GetCount() && p->IsType(index, 2);
}
bool IsText(vemo::CParameterList* p, int index) {
  return p != nullptr && index < p->GetCount() && p->IsType(index, 1);
}
std::string TextOrEmpty(vemo::CParameterList* p, int index) {
  return IsText(p, index) ? p->GetString(index) : std::string();
}
// A number truncated toward zero and cut to its low 8 bits; 0 for anything
// else.
unsigned char ColorPart(vemo::CParameterList* p, int index) {
  if (!IsNumber(p, index)) return 0;
  const double value = p->GetNumber(index);
  // Converting a double outside int's range is undefined, so such values give 0. NaN fails both
  // comparisons, and the negated test sends it to 0 as well.
  if (!(value > -2147483648.0 && value < 2147483648.0)) return 0;
  // For example, 300.7 becomes 300 and then 44, and -1 becomes 255: parts wrap around and are not
  // clamped.
  return static_cast<unsigned char>(static_cast<unsigned>(static_cast<int>(value)) & 0xffu);
}

// The console commands of the editor; each works on the editor facade.
class CEditorCommand : public vemo::CConsoleCommand {
 public:
  // The editor is borrowed, so it must outlive the command.
  explicit CEditorCommand(CLevelEditor* editor) : myEditor(editor) {}

 protected:
  CLevelEditor* myEditor;
};

class CEditorChangeColorCmd : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override { return "Error: parameters required (r, g, b)"; }
  std::string ExecuteWithParameters(vemo::CParameterList* p) override {
    // Missing parts count as 0: a single parameter of 255 gives (255, 0, 0).
    myEditor->SetDrawingColor(Color(ColorPart(p, 0), ColorPart(p, 1), ColorPart(p, 2), 0));
    return std::string();
  }
};

class CEditorLoadBrushFromFile : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override {
    return "Error: LoadBrushFromFile( file ) - at least one parameter required.";
  }
  std::string ExecuteWithParameters(vemo::CParameterList* p) override {
    if (!IsText(p, 0)) return Execute();
    // A brush is a data file: only a confined name is taken.
    const std::string name = p->GetString(0);
    // The resolved path serves only as a test here; the editor is given the name as it was typed.
    // A refused name ends the command without an error text.
    if (GetConfinedReadPath(name).empty()) return std::string();
    myEditor->SetBrushFile(name);
    return std::string();
  }
};

class CEditorImportObjectCmd : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override { return "Error: ImportObject() - parameters required ( file )"; }
  std::string ExecuteWithParameters(vemo::CParameterList* p) override {
    const std::string name = TextOrEmpty(p, 0);
    // An exported object in the per-user folder, or an object of the data.
    std::string path = vemo::GetCheckedReadPath(name);
    // The per-user folder is tried first, so a usable file there hides one of the same name in the
    // data. A path that is not a regular file, or is over the size limit, is cleared so that the
    // data gets its turn.
    if (!path.empty() && !IsLoadableLevelFile(path)) path.clear();
    if (path.empty()) path = GetConfinedReadPath(name);
    if (path.empty()) return std::string();
    myEditor->ImportObject(path);
    return std::string();
  }
};

class CEditorExportObjectCmd : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override { return "Error: ExportObject() - parameters required ( file )"; }
  std::string ExecuteWithParameters(vemo::CParameterList* p) override {
    // The checked path refuses absolute names and ".." components.
    const std::string path = vemo::GetCheckedWritePath(TextOrEmpty(p, 0));
    // A refused path exports nothing and returns the same empty text as a finished export.
    if (!path.empty()) myEditor->ExportSelection(path);
    return std::string();
  }
};

class CEditorDeleteSelectionCmd : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override {
    myEditor->DeleteSelection();
    return std::string();
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
};

class CEditorSetMovingToolCmd : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override { return "Error: SetMovingTool() - parameters required ( bool )"; }
  std::string ExecuteWithParameters(vemo::CParameterList* p) override {
    // Anything that is not a non-zero number, a missing parameter included, switches the tool off.
    myEditor->SetMovingTool(IsNumber(p, 0) && p->GetNumber(0) != 0.0);
    return std::string();
  }
};

class CEditorSaveSnapshotToPng : public CEditorCommand {
 public:
  using CEditorCommand::CEditorCommand;
  std::string Execute() override {
    // Without a physics task there is no level to draw, so no picture is written.
    if (myEditor->GetPhysicsTask() != nullptr)
      SaveLevelImageToPng(myEditor->GetPhysicsTask(), vemo::GetTempPath("temp_shot.png"), 1024, 768,
                          1.0f, 1.0f);
    return std::string();
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
};

}  // namespace

// ---------------------------------------------------------------------------
// The implementation

class CLevelEditorTask::CLevelEditorTaskImpl : public vemo::CMouseableImpl {
 public:
  // The editor is declared before the commands, so it exists when they take its address and is
  // destroyed after them. Keep that order when adding members.
  explicit CLevelEditorTaskImpl(const std::string& levelFile)
      : editor(levelFile),
        editorPointer(&editor),
        console(vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole()),
        changeColor(&editor),
        loadBrush(&editor),
        importObject(&editor),
        exportObject(&editor),
        deleteSelection(&editor),
        setMovingTool(&editor),
        saveSnapshot(&editor) {
    // The seed is the time in whole seconds, so two starts within one second get the same seed.
    vemo::SetRandomSeed(static_cast<double>(std::time(nullptr)));
    vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
    if (console != nullptr) {
      // The console is handed addresses of members, here and for the flags below, so it must not
      // outlive this object.
      console->AddCommand("SetDrawingColor", &changeColor);
      console->AddCommand("LoadBrushFromFile", &loadBrush);
      console->AddCommand("ImportObject", &importObject);
      console->AddCommand("ExportObject", &exportObject);
      console->AddCommand("DeleteSelection", &deleteSelection);
      console->AddCommand("SetMovingTool", &setMovingTool);
      console->AddCommand("SaveSnapshotToPng", &saveSnapshot);
      const struct {
        const char* name;
        bool* flag;
      } variables[] = {{"drawingToBackground", &drawingToBackground},
                       {"drawingStatic", &drawingStatic},
                       {"draggingEverybody", &draggingEverybody},
                       {"drawingRope", &drawingRope},
                       {"movingObjects", &movingObjects},
                       {"movingShiftDown", &movingShiftDown}};
      // Setting a variable changes only the member flag; ApplyToolFlags carries it to the editor
      // at the end of Execute.
      for (const auto& v : variables)
        console->AddVariable(v.name, new vemo::CVarRef<bool>(v.flag, v.name));
    }
  }
  ~CLevelEditorTaskImpl() override {
    // The menu was made with the editor's address and goes first. The console follows while the
    // commands and flags registered with it still exist, since members are destroyed only after
    // this body.
    menu.reset();
    delete console;
  }

  // A copy would hold commands that point at the first object's editor, and both destructors would
  // delete the same console.
  CLevelEditorTaskImpl(const CLevelEditorTaskImpl&) = delete;
  CLevelEditorTaskImpl& operator=(const CLevelEditorTaskImpl&) = delete;

  void OnMouseMove(int x, int y) override {
    // Moves are dropped while the menu is open, so the editor keeps its last scene point until the
    // mouse moves again after closing.
    if (menuOpen != 0) return;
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
  void ApplyToolFlags();
  void EscPressed();
  void UpdateMenu();
  void SaveWithoutDialog();

  CLevelEditor editor;
  CLevelEditor* editorPointer;
  bool drawingToBackground = false;
  bool drawingStatic = false;
  // Bound for the console; nothing reads it.
  bool draggingEverybody = false;
  bool drawingRope = false;
  bool movingObjects = false;
  bool movingShiftDown = false;
  // Owned, and deleted in the destructor. It may be null; then no commands or variables are
  // registered and Execute passes unmatched lines to the editor alone.
  vemo::CConsole* console;
  CEditorChangeColorCmd changeColor;
  CEditorLoadBrushFromFile loadBrush;
  CEditorImportObjectCmd importObject;
  CEditorExportObjectCmd exportObject;
  CEditorDeleteSelectionCmd deleteSelection;
  CEditorSetMovingToolCmd setMovingTool;
  CEditorSaveSnapshotToPng saveSnapshot;
  std::unique_ptr<CEditorMenu> menu;
  // Non-zero while the editor's menu is open: the editor is frozen.
  int menuOpen = 0;
  // Requests raised by UpdateMenu and Execute. Update reads them and deletes this object, which
  // those methods could not do while still running in it.
  bool leaveToMenu = false;
  bool playInGame = false;
};

// Runs after each line, whatever the line did, so the flags win over drawing and rope settings
// that the line made directly in the editor.
void CLevelEditorTask::CLevelEditorTaskImpl::ApplyToolFlags() {
  editor.SetDrawingToBackground(drawingToBackground);
  editor.SetDrawingStatic(drawingStatic);
  editor.SetRopeTool(drawingRope);
  if (CEditorMouseController* controller = editor.GetEditorMouseController()) {
    // A set flag forces the controller's moving tool on. A cleared flag switches it off only when
    // the editor is not in its moving tool, so a tool chosen through the editor survives an
    // unrelated line.
    if (movingObjects)
      controller->SetMovingTool(true);
    else if (!editor.IsMovingTool())
      controller->SetMovingTool(false);
    controller->SetMovingShiftDown(movingShiftDown);
  }
  if (!drawingRope && !movingObjects) editor.RefreshDrawingToolbar();
}

void CLevelEditorTask::CLevelEditorTaskImpl::EscPressed() {
  // During a simulation Esc only goes back to editing; the menu takes another press.
  if (!editor.IsEditing()) {
    editor.ToggleSimulation();
    return;
  }
  if (!menu) {
    // The menu freezes the editor: what the mouse holds is put down first,
    // or its release would never come.
    if (CEditorMouseController* controller = editor.GetEditorMouseController())
      controller->LetGo();
    menuOpen = 1;
    menu.reset(new CEditorMenu(&editor));
  } else {
    // Closing is only started here. The menu object stays and the editor remains frozen until
    // UpdateMenu gets kFinished.
    menu->StartClosing();
  }
}

void CLevelEditorTask::CLevelEditorTaskImpl::UpdateMenu() {
  if (!menu) return;
  // The result is kept in a local because the menu may be destroyed below. On kLeaveToMenu the
  // menu is left in place and goes with the whole implementation in Update.
  const CEditorMenu::Result result = menu->Update();
  if (result == CEditorMenu::kLeaveToMenu) {
    leaveToMenu = true;
  } else if (result == CEditorMenu::kFinished) {
    menu.reset();
    menuOpen = 0;
  }
}

void CLevelEditorTask::CLevelEditorTaskImpl::SaveWithoutDialog() {
  std::string fileName = editor.GetLevelFileName();
  // An installed or unnamed level is saved under a name the player chooses;
  // the installed levels are never written over.
  if (IsInstalledGameFile(fileName)) fileName = SaveFileDialog();
  // IsInstalledGameFile answers true for an empty name, so an unnamed level has already been
  // through the dialog. A name still empty here means that none was chosen.
  if (fileName.empty()) return;
  // Tested again because the player can pick a file inside the data folder in the dialog.
  if (IsInstalledGameFile(fileName)) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "CLevelEditorTask - not saved into the installed game: "
        << vemo::EscapeControlCharacters(fileName) << std::endl;
    return;
  }
  // The file was refused or could not be written (the log says why): the
  // player must not believe the level saved.
  if (!editor.SaveLevel(fileName)) TellLevelNotSaved(fileName);
}

void CLevelEditorTask::CLevelEditorTaskImpl::Execute(const std::string& line) {
  // Lines are compared whole: "Undo()" matches, but "Undo( )" falls through to the last branch.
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
    // With 11 colours the bounds are 0 and 10, the first and last valid index.
    editor.SetDrawingColor(colors[vemo::RandomInt(0, static_cast<int>(colors.size()) - 1)]);
  } else if (line == "TogglePhysicsCollisions()") {
    bool& wireframes =
        CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions;
    // The reference makes this flip the shared option itself, so the setting outlasts the editor.
    wireframes = !wireframes;
  } else if (line == "SaveToFileWithoutDialog()") {
    SaveWithoutDialog();
  } else if (line == "ToggleDrawingToBackground()") {
    // The tool variable: it is written into the editor after the line.
    drawingToBackground = !drawingToBackground;
  } else if (line == "ToggleDrawingStatic()") {
    drawingStatic = !drawingStatic;
  } else if (line == "EscPressed()") {
    EscPressed();
  } else if (line == "Undo()") {
    editor.Undo();
  } else if (line == "Redo()") {
    editor.Redo();
  } else if (line == "SwapToBetweenEditorAndGame()") {
    // Only a request: deleting this object here would leave ApplyToolFlags below running on freed
    // memory.
    playInGame = true;
  } else {
    // An unmatched line goes to the console and then to the editor as well; the console's answer
    // does not decide whether the editor gets it.
    if (console != nullptr) console->Execute(line, false);
    editor.ExecuteCommand(line);
  }
  ApplyToolFlags();
}

// ---------------------------------------------------------------------------
// The task

CLevelEditorTask::CLevelEditorTask() = default;

CLevelEditorTask::~CLevelEditorTask() {
  // Exit or Update may have deleted it already; they leave null behind, and deleting null does
  // nothing.
  delete m_impl;
  m_impl = nullptr;
}

bool CLevelEditorTask::Init() {
  return InitWithParameters(nullptr);
}

bool CLevelEditorTask::InitWithParameters(vemo::CParameterList* parameters) {
  std::string levelFile;
  if (parameters != nullptr && parameters->IsType(0, 1)) levelFile = parameters->GetString(0);
  // The old implementation goes before the new one is made, so two never listen to the mouse at
  // once. The null in between keeps a throwing constructor from leaving a dangling pointer.
  delete m_impl;
  m_impl = nullptr;
  m_impl = new CLevelEditorTaskImpl(levelFile);
  return true;
}

void CLevelEditorTask::Update() {
  if (m_impl == nullptr) return;
  // Only the editor is frozen; the menu below must still be updated or it could never finish
  // closing. When it finishes, the editor resumes with the next Update.
  if (m_impl->menuOpen == 0) m_impl->editor.Update();
  m_impl->UpdateMenu();
  // Tested before playInGame, so the main menu wins if both are set.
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
    // Read before the deletion below, because the editor that knows the name goes with the
    // implementation.
    request.PushString(m_impl->editor.GetLevelFileName());
    request.PushNumber(1);
    delete m_impl;
    m_impl = nullptr;
    SubTaskSwitcher switcher = GetSubTaskSwitcher();
    // Without a switcher the task stays alive with a null implementation, and later updates return
    // at once.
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

bool CLevelEditorTask::ExecuteCommand(const std::string& line) {
  if (m_impl != nullptr) m_impl->Execute(line);
  return true;
}

// Borrowed: the menu is destroyed in Update once it has finished closing, so don't keep the
// pointer across updates.
CEditorMenu* CLevelEditorTask::GetMenu() const {
  return m_impl != nullptr ? m_impl->menu.get() : nullptr;
}

// Borrowed too: the editor goes on Exit, on a new initialisation, or when Update leaves the
// editor.
CLevelEditor* CLevelEditorTask::GetEditor() const {
  return m_impl != nullptr ? &m_impl->editor : nullptr;
}

}  // namespace tazzle
