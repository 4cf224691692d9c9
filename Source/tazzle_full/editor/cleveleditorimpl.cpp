/*
 * Runs the level editor: it switches between editing and simulating, routes mouse and console
 * input, places new things, and loads, saves and uploads levels. The physics task holds the level
 * in both modes; a run adds a gameplay that borrows it, and savedLevel keeps the tree that the
 * level is put back from. Input goes to the mouse controller while editing and to the gameplay
 * while simulating. Loads end in ReloadLevel, which also starts a new undo history. Whatever
 * replaces the level must first make the mouse let go of it, because the controller refers to the
 * level's things.
 */
#include "tazzle_full/editor/cleveleditorimpl.h"

#include <cctype>
#include <ctime>
#include <ostream>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/editor/ceditormousecontroller.h"
#include "tazzle_full/editor/ceditortoolbar.h"
#include "tazzle_full/editor/ceditortoolbars.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/level/cphysicsserializer.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/clevelmetadata.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/utils/truncation.h"
#include "tazzle_full/utils/versiontext.h"
#include "tazzle_full/web/levelpicture.h"
#include "tazzle_full/web/levelsharing.h"
#include "tazzle_full/web/userid.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/timer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlparser.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;
using Color = vemo::CColor<unsigned char>;

const Color kOpaqueBlack(0, 0, 0, 255);
const char* const kBackgroundSprite = "data/gfx/editor/editor_background.xml";
const char* const kBlackholeSprite = "data/gfx/editor/editor_blackhole.xml";
const char* const kGamePinAtMouseSprite = "data/gfx/game_pin_01.xml";
// The toolbar help text's look, near the top of the page, for 2.5 seconds.
const char* const kSavedNoteFile = "data/gfx/editor/editor_alt_text.xml";
constexpr int kSavedNoteX = 147;
constexpr int kSavedNoteY = 12;
constexpr unsigned kSavedNoteMs = 2500;
constexpr int kLeft = 1;
constexpr int kWheelUp = 8;
constexpr int kWheelDown = 16;
constexpr float kWheelTurn = 0.1f;
// Wall pins placed at the mouse are of these numbers.
constexpr int kFirstRandomWallPin = 2;
constexpr int kLastRandomWallPin = 5;
// The length of the upload picture's random part.
constexpr unsigned kUploadNameLength = 8;

COptionsGameplay* Gameplay() {
  return CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

rbVec2 ToRb(const Vec& v) {
  return rbVec2(v.x, v.y);
}

// The oldest level format the reader takes.
constexpr const char* kOldestLevelVersion = "1.3.0";

// The XML reader takes a cut-off file as far as it goes; a level is only
// whole when its text ends with the root element's end (its closing tag, or
// a root that closes itself).
bool EndsWithRootElement(const std::string& fileName, const std::string& rootName) {
  // Reads the raw text again, since the parsed tree can't show whether the end of the file was
  // missing.
  std::string text;
  if (vemo::ReadXmlFile(fileName, &text) != vemo::XmlReadResult::kRead) return false;
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.size() < 2 || text.back() != '>') return false;
  const std::size_t open = text.rfind('<');
  if (open == std::string::npos) return false;
  // The length leaves out both angle brackets. A closing Level tag of 8 characters that starts at
  // open = 0 gives 8 - 0 - 2 = 6 characters, "/Level"; dropping the slash then leaves the name to
  // compare.
  std::string tag = text.substr(open + 1, text.size() - open - 2);
  if (!tag.empty() && tag.front() == '/') {
    tag.erase(0, 1);
    while (!tag.empty() && std::isspace(static_cast<unsigned char>(tag.back()))) tag.pop_back();
    // The name must match exactly, so a file cut off just after some inner element's closing tag
    // is refused.
    return tag == rootName;
  }
  // <Level ... />: the whole file is that one element.
  return !tag.empty() && tag.back() == '/' && tag.compare(0, rootName.size(), rootName) == 0;
}

// Whether the level file parses whole and is of a version the reader takes;
// an error line names the file when not.
// A level picture that holds no level the editor can read: the log line, and
// the player's message box.
void ReportPictureWithoutLevel(const std::string& fileName) {
  // Control characters in the file name are escaped so that a name can't break up the log line.
  vemo::CLog::GetSingletonPtr()->Error()
      << "CLevelEditor - the picture carries no level: " << vemo::EscapeControlCharacters(fileName)
      << std::endl;
  TellFileCannotBeOpened();
}

bool IsReadableLevelFile(const std::string& fileName) {
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(fileName);
  // A tree from a cut-off file is deleted and then treated like a failed parse, so both cases
  // share one error line.
  if (root != nullptr && !EndsWithRootElement(fileName, root->GetName())) {
    vemo::CXmlNode::DeleteNode(root);
    root = nullptr;
  }
  if (root == nullptr) {
    log->Error() << "CLevelEditor - couldn't parse the level file: "
                 << vemo::EscapeControlCharacters(fileName) << std::endl;
    return false;
  }
  // Starts as the current format's version, which is what gets compared if the read below leaves
  // it untouched.
  std::string version = kLevelFormatVersion;
  ReadTextAttribute(root, "version", &version);
  // The version has been copied into a string by now, so the tree can go. It served only this
  // check; the physics task reads the file for itself later.
  vemo::CXmlNode::DeleteNode(root);
  // The oldest version itself passes: only a negative result, a version below 1.3.0, is refused.
  if (CompareVersionTexts(version, kOldestLevelVersion) < 0) {
    log->Error() << "CLevelEditor - the level file " << vemo::EscapeControlCharacters(fileName)
                 << " is of the refused version " << vemo::EscapeControlCharacters(version)
                 << std::endl;
    return false;
  }
  return true;
}

// The whole-pixel scene point of a float point.
vemo::CVector2<int> WholePixels(const Vec& p) {
  return vemo::CVector2<int>(TruncToInt(p.x), TruncToInt(p.y));
}

}  // namespace

CEditorBackground::CEditorBackground() {
  vemo::CSpriteFactory* sprites = vemo::CSpriteFactory::GetSingletonPtr();
  background = sprites->LoadSprite(kBackgroundSprite);
  blackhole = sprites->LoadSprite(kBlackholeSprite);
  // The frame ignores the camera and so stays fixed on the screen; the background keeps the
  // sprite's own setting.
  if (blackhole) blackhole->SetUseCamera(false);
}

// ---------------------------------------------------------------------------
// Construction and destruction

CLevelEditor::CLevelEditorImpl::CLevelEditorImpl(const std::string& levelFile)
    : mouseController(new CEditorMouseController()),
      physicsTask(new CPhysicsTask()),
      levelFileName(levelFile) {
  // The controller gets a plain pointer to the task, which is why the destructor deletes the
  // controller first.
  mouseController->SetPhysicsTask(physicsTask.get());
  physicsTask->SetResetAfterLoad(false);
  physicsTask->SetPositionsStored(false);
  physicsTask->SetEditorMode(true);

  // The panel must exist before ReloadLevel below, and its buttons reach this object through the
  // command set, so it must not be used after this object is gone.
  toolbars.reset(new CEditorToolbars());
  toolbars->SetCommandSet(this);

  // The controller's colour list is the editor's only one: the wheel, the
  // colour lines and the edit/simulate switch all step its index.
  LoadColorCollection(&mouseController->colors, kEditorColorsFile);

  // A picture is unpacked once into imageLevel, and ReloadLevel then reads that tree instead of
  // the file. An empty handle makes it load nothing for a ".png" name.
  if (vemo::GetFileExtension(levelFile) == "png") {
    imageLevel = XmlTreeHandle(LoadLevelXmlFromPng(physicsTask.get(), levelFile));
    // The editor opens empty, and the player is told why.
    if (!imageLevel) ReportPictureWithoutLevel(levelFile);
  }
  levelFileName = levelFile;
  // Creates the first undo queue. Its SetEditing(true) finds editing already true and returns
  // early, so no snapshot is read.
  ReloadLevel();

  CColorCollection& colors = mouseController->colors;
  const int count = static_cast<int>(colors.colors.size());
  if (count > 0) {
    // The start ink is picked at random: with 5 colours the index lies between 0 and 4. It comes
    // after ReloadLevel, whose colour steps also set the ink. An empty list must skip this, as the
    // upper bound would be -1.
    colors.current = vemo::RandomInt(0, count - 1);
    mouseController->SetDrawingColor(colors.colors[colors.current]);
  } else {
    mouseController->SetDrawingColor(kOpaqueBlack);
  }

  vemo::XmlLoadFromFile(&editorCamera, kEditorCameraFile);
  vemo::XmlLoadFromFile(&playableCamera, kPlayableCameraFile);
  if (Gameplay()->editorZoomCamera) cameraAnimator.AnimateTo(editorCamera, 500);
}

CLevelEditor::CLevelEditorImpl::~CLevelEditorImpl() {
  // The gameplay borrows the physics task: it goes first.
  gameplay.reset();
  // The task is detached before the queue is deleted, so that it never holds a pointer to a dead
  // queue.
  physicsTask->SetUndoQueue(nullptr);
  undoQueue.reset();
  savedLevel = XmlTreeHandle();
  imageLevel = XmlTreeHandle();
  // The controller holds draggables over the level's things: it goes
  // before the level.
  mouseController.reset();
  physicsTask.reset();
  toolbars.reset();
}

CEditorMouseController* CLevelEditor::CLevelEditorImpl::EditorController() const {
  // Gives null also when a controller exists but isn't the editor's, so callers need just this one
  // test before using editor-only methods.
  if (!mouseController || !mouseController->IsEditor()) return nullptr;
  return mouseController.get();
}

// ---------------------------------------------------------------------------
// Editing and simulating

void CLevelEditor::CLevelEditorImpl::SetEditing(bool wanted) {
  // Set even when the mode doesn't change, so the task's flag is brought back in line with the
  // request.
  physicsTask->SetEditorMode(wanted);
  // A repeated request stops here. Without this, a second SetEditing(false) would take its
  // snapshot from the running level, and stopping would no longer bring back the edited one.
  if (wanted == editing) return;
  if (CEditorMouseController* controller = EditorController()) {
    // The level is read anew below: what the mouse holds is put down first.
    controller->LetGo();
    controller->ClearSelection();
  }
  // Set before the toolbars are told below: if they call back with the same mode, that call ends
  // at the test above.
  editing = wanted;
  physicsTask->SetEditorMode(wanted);

  COptionsGameplay* options = Gameplay();
  if (wanted) {
    if (options->editorZoomCamera)
      cameraAnimator.AnimateTo(editorCamera, options->editorZoomOutTime);
    if (undoQueue) undoQueue->enabled = true;
    // The gameplay uses the task's level, so it goes before the snapshot is read back in.
    gameplay.reset();
    physicsTask->SetPositionsStored(false);
    if (savedLevel) physicsTask->LoadLevelFromNode(savedLevel.Get());
  } else {
    if (options->editorZoomCamera)
      cameraAnimator.AnimateTo(playableCamera, options->editorZoomInTime);
    if (movingTool) {
      // The moving tool is an editing tool; both the flag and the controller are cleared, so it is
      // off when editing resumes.
      movingTool = false;
      if (CEditorMouseController* controller = EditorController())
        controller->SetMovingTool(false);
    }
    if (undoQueue) undoQueue->enabled = false;
    gameplay.reset(new CTazzleGameplay());
    // Taken after the mouse has let go, so the snapshot holds things where they were put down.
    vemo::CXmlNode* snapshot = physicsTask->SaveLevelToNode();
    // The handle owns its tree. If the task returns the very tree savedLevel holds, wrapping it
    // again would give one tree two owners.
    if (snapshot != savedLevel.Get()) savedLevel = XmlTreeHandle(snapshot);
    // The run starts from the snapshot just taken and not from the live level, so the first run
    // and every later "Reset()" begin from the same tree.
    physicsTask->LoadLevelFromNode(savedLevel.Get());
    physicsTask->RebuildPins();
    // The reset positions are stored after the load and the pin rebuild, so they describe the
    // level as the run starts.
    physicsTask->StoreResetPositions();
    physicsTask->SetPositionsStored(true);
    // Handed over last, so the gameplay receives a level that is fully loaded and has its pins.
    gameplay->SetPhysicsTask(physicsTask.get());
  }
  // The panel may itself have asked for the switch through StartSimulation or StopSimulation; it
  // is told only if it still shows the other mode.
  if (toolbars && toolbars->IsEditingMode() != wanted) toolbars->SetEditingMode(wanted);
  // One step forward and one back leaves the colour index where it was, as the steps wrap round,
  // while the controller sets its ink again.
  NextDrawingColor();
  PrevDrawingColor();
}

void CLevelEditor::CLevelEditorImpl::ReloadLevel() {
  // Needed although SetEditing also lets go: when the editor is already editing, SetEditing(true)
  // returns before it gets that far.
  if (CEditorMouseController* controller = EditorController()) controller->LetGo();
  // Ends a running simulation first, so that the gameplay is gone before the level is replaced.
  SetEditing(true);
  // A tree taken from a picture wins over the file name. With no such tree and a name that isn't
  // ".xml", nothing is loaded and only the undo history starts anew.
  if (imageLevel)
    physicsTask->LoadLevelFromNode(imageLevel.Get());
  else if (vemo::GetFileExtension(levelFileName) == "xml")
    physicsTask->LoadLevel(levelFileName);
  // Detach, replace, attach: the task must not point to the old queue while that is deleted. The
  // new queue makes the previous level's states unreachable.
  physicsTask->SetUndoQueue(nullptr);
  undoQueue.reset(new CUndoQueue());
  physicsTask->SetUndoQueue(undoQueue.get());
  // Records the level as loaded, so that undoing the first change has a state to return to.
  physicsTask->UpdateUndoState();
  NextDrawingColor();
  PrevDrawingColor();
}

// The controller's steps wrap round its list and give opaque black when the
// list is empty.
void CLevelEditor::CLevelEditorImpl::NextDrawingColor() {
  if (mouseController) mouseController->NextDrawingColor();
}

void CLevelEditor::CLevelEditorImpl::PrevDrawingColor() {
  if (mouseController) mouseController->PrevDrawingColor();
}

// ---------------------------------------------------------------------------
// Frames, mouse and lines

void CLevelEditor::CLevelEditorImpl::Update() {
  // A step of zero time keeps the level standing while its sprites are still updated.
  if (editing)
    physicsTask->Update(0.0f);
  else if (gameplay)
    gameplay->Update();
  if (toolbars) toolbars->Update();
  cameraAnimator.Update();
  // The difference is read as signed so that the 32-bit millisecond counter may wrap. A note shown
  // 1000 ms before the wrap ends at 1500; 500 ms later the difference is -2000 and the note stays,
  // and at 1500 it is 0 and the note goes. A plain comparison would hide it at once.
  if (savedNoteShown &&
      static_cast<int>(vemo::CTimer::GetGlobalTimer()->GetMilliseconds() - savedNoteUntil) >= 0) {
    savedNoteShown = false;
    if (savedNote) savedNote->SetVisible(false);
  }
}

void CLevelEditor::CLevelEditorImpl::OnMouseMove(float x, float y) {
  bool busy = false;
  if (editing) {
    // The controller keeps this position; presses and the things placed at the mouse take their
    // point from it, so moves must arrive before them.
    mouseController->MoveTo(Vec(x, y));
    busy = mouseController->IsBusy();
  } else if (gameplay) {
    gameplay->OnMouseMoveRaw(Vec(x, y));
    busy = gameplay->GetMouseController() != nullptr && gameplay->GetMouseController()->IsBusy();
  }
  // While the mouse is carrying or drawing something, the panel doesn't follow it, so toolbars
  // don't react to a drag passing over them.
  if (busy || !toolbars) return;
  toolbars->TrackMouse(vemo::CVector2<int>(TruncToInt(x), TruncToInt(y)));
}

void CLevelEditor::CLevelEditorImpl::OnMouseButtonDown(int button) {
  if (!editing) {
    if (gameplay) gameplay->OnMouseButtonDown(button);
    return;
  }
  // The press carries no position of its own: the point of the last move counts.
  const vemo::CVector2<int> whole = WholePixels(mouseController->GetMousePosition());
  // A press on a toolbar reaches its button through the panel's own mouse.
  const bool onToolbar = toolbars && toolbars->pointerOverToolbar && toolbars->IsOverToolbar(whole);
  if (!onToolbar) mouseController->OnMouseButtonDown(button);
  // The wheel is handled outside the toolbar test, so it steps the ink and turns a grabbed thing
  // by 0.1 even over a toolbar.
  if (button == kWheelUp) {
    NextDrawingColor();
    if (CEditorMouseController* controller = EditorController())
      controller->RotateGrabbed(kWheelTurn);
  } else if (button == kWheelDown) {
    PrevDrawingColor();
    if (CEditorMouseController* controller = EditorController())
      controller->RotateGrabbed(-kWheelTurn);
  }
}

void CLevelEditor::CLevelEditorImpl::OnMouseButtonUp(int button) {
  if (!editing) {
    if (gameplay) gameplay->OnMouseButtonUp(button);
    return;
  }
  // The press of a wheel turn stepped the ink already; its release would
  // step it a second time in the controller.
  if (button == kWheelUp || button == kWheelDown) return;
  // Passed on without a toolbar test, unlike the press, so that something dragged onto a toolbar
  // is still let go.
  mouseController->OnMouseButtonUp(button);
}

void CLevelEditor::CLevelEditorImpl::ExecuteCommand(const std::string& line) {
  // While editing, this line matches nothing further down and has no effect.
  if (line == "Reset()" && !editing) {
    // Without a snapshot there is no start state to return to, and the line is dropped rather than
    // passed to the gameplay.
    if (!savedLevel) return;
    // The same steps in the same order as at the start of a run, but the gameplay object and the
    // snapshot are kept.
    physicsTask->LoadLevelFromNode(savedLevel.Get());
    physicsTask->RebuildPins();
    physicsTask->StoreResetPositions();
    physicsTask->SetPositionsStored(true);
    return;
  }
  if (line == "NextDrawingColor()") {
    NextDrawingColor();
    return;
  }
  if (line == "PrevDrawingColor()") {
    PrevDrawingColor();
    return;
  }
  if (!editing && gameplay) gameplay->ExecuteCommand(line);
}

void CLevelEditor::CLevelEditorImpl::LoadSnapshot(const XmlTreeHandle& snapshot) {
  // An empty handle means there is no state to go to, and the level stays as it is.
  if (snapshot) physicsTask->LoadLevelFromNode(snapshot.Get());
}

bool CLevelEditor::CLevelEditorImpl::MouseHoldsPartOfTheLevel() {
  CEditorMouseController* controller = EditorController();
  // Rubbing out is asked for separately, since IsBusy alone doesn't stand for it here.
  return controller != nullptr && (controller->IsBusy() || controller->IsErasing());
}

void CLevelEditor::CLevelEditorImpl::Undo() {
  if (!undoQueue || MouseHoldsPartOfTheLevel()) return;
  if (CEditorMouseController* controller = EditorController()) controller->ClearSelection();
  LoadSnapshot(undoQueue->Undo());
}

void CLevelEditor::CLevelEditorImpl::Redo() {
  if (!undoQueue || MouseHoldsPartOfTheLevel()) return;
  if (CEditorMouseController* controller = EditorController()) controller->ClearSelection();
  LoadSnapshot(undoQueue->Redo());
}

// ---------------------------------------------------------------------------
// The command set

Vec CLevelEditor::CLevelEditorImpl::MouseWorldPoint() const {
  // Cut to whole pixels before the camera conversion: (120.8, 45.2) is converted as (120, 45).
  const vemo::CVector2<int> whole = WholePixels(mouseController->GetMousePosition());
  return CCamera::GetSingletonPtr()->ScreenToWorld(
      Vec(static_cast<float>(whole.x), static_cast<float>(whole.y)));
}

void CLevelEditor::CLevelEditorImpl::DragOut(const std::function<void()>& make) {
  // A second drag-out can't begin while something is held, so there is at most one new thing
  // waiting for its drop to be recorded.
  if (mouseController->IsBusy()) return;
  {
    // Made under the toolbar button, recorded where it is dropped.
    CUndoPause pause(undoQueue.get());
    // The inner braces end the pause as soon as the thing is made; if it lasted longer, the
    // recording below would fall into it.
    make();
  }
  // Goes straight to the controller, not through this class's OnMouseButtonDown: the pointer is
  // still over the toolbar button, and the toolbar test there would swallow the press.
  mouseController->OnMouseButtonDown(kLeft);
  // Not picked up (the rope tool): the new thing is recorded as it lies.
  CEditorMouseController* controller = EditorController();
  if (controller == nullptr || !controller->HoldingNewThing()) physicsTask->UpdateUndoState();
  if (toolbars) toolbars->pointerOverToolbar = false;
}

void CLevelEditor::CLevelEditorImpl::AddBallOnDrag(int x, int y) {
  DragOut([&] {
    // The coordinates are only logged. The ball is put at the controller's own mouse position, so
    // that the press that follows in DragOut finds it under the pointer.
    vemo::CLog::GetSingletonPtr()->Debug()
        << "AddBallOnDrag(" << x << ", " << y << ") - called!" << std::endl;
    physicsTask->AddTheBall(ToRb(MouseWorldPoint()));
  });
}

void CLevelEditor::CLevelEditorImpl::AddCollectableOnDrag(int, int) {
  DragOut([&] { physicsTask->AddCollectable(ToRb(MouseWorldPoint())); });
}

void CLevelEditor::CLevelEditorImpl::AddWallPinOnDrag(int, int, int pinType) {
  DragOut([&] {
    // A wall pin takes the whole-pixel mouse position as it is, while the other things are placed
    // at the point converted by the camera.
    const vemo::CVector2<int> whole = WholePixels(mouseController->GetMousePosition());
    physicsTask->AddWallPin(new CWallPin(whole.x, whole.y, pinType));
  });
}

void CLevelEditor::CLevelEditorImpl::AddGamePinOnDrag(int, int, int pinNumber) {
  DragOut([&] {
    // The "0" is fixed text: pin 1 gives "data/gfx/game_pin_01.xml", but 10 would give
    // "game_pin_010.xml", so the numbers must have one digit.
    vemo::CSmartPtr<vemo::CSprite> sprite(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(
        "data/gfx/game_pin_0" + std::to_string(pinNumber) + ".xml"));
    physicsTask->AddUserPin(ToRb(MouseWorldPoint()), sprite, true);
  });
}

void CLevelEditor::CLevelEditorImpl::ImportObjectOnDrag(const std::string& objectFile) {
  DragOut([&] { physicsTask->ImportObject(objectFile, ToRb(MouseWorldPoint())); });
}

void CLevelEditor::CLevelEditorImpl::SetMovingTool(bool on) {
  if (on == movingTool) return;
  // The flag is kept even when the controller isn't the editor's; the controller is told only when
  // it is.
  movingTool = on;
  if (CEditorMouseController* controller = EditorController()) controller->SetMovingTool(on);
}

void CLevelEditor::CLevelEditorImpl::SetRopeTool(bool on) {
  // The rope tool has no flag of its own: it is on exactly while dragging is disabled, so a press
  // no longer picks things up. DragOut has to allow for this.
  if (mouseController) mouseController->SetDraggingDisabled(on);
}

bool CLevelEditor::CLevelEditorImpl::IsMovingTool() {
  CEditorMouseController* controller = EditorController();
  return controller != nullptr && controller->IsMovingTool();
}

bool CLevelEditor::CLevelEditorImpl::IsRopeTool() {
  return mouseController && mouseController->IsDraggingDisabled();
}

void CLevelEditor::CLevelEditorImpl::AddWallPinAtMouse() {
  const vemo::CVector2<int> whole = WholePixels(mouseController->GetMousePosition());
  physicsTask->AddWallPin(new CWallPin(
      whole.x, whole.y, vemo::RandomInt(kFirstRandomWallPin, kLastRandomWallPin)));
}

void CLevelEditor::CLevelEditorImpl::AddBallAtMouse() {
  physicsTask->AddTheBall(ToRb(MouseWorldPoint()));
}

void CLevelEditor::CLevelEditorImpl::AddCollectableAtMouse() {
  physicsTask->AddCollectable(ToRb(MouseWorldPoint()));
}

void CLevelEditor::CLevelEditorImpl::AddGamePinAtMouse() {
  vemo::CSmartPtr<vemo::CSprite> sprite(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kGamePinAtMouseSprite));
  physicsTask->AddUserPin(ToRb(MouseWorldPoint()), sprite, true);
}

void CLevelEditor::CLevelEditorImpl::ImportObject(const std::string& fileName) {
  physicsTask->ImportObject(fileName, ToRb(MouseWorldPoint()));
  // Recorded here because nothing is dragged; ImportObjectOnDrag leaves the recording to DragOut.
  physicsTask->UpdateUndoState();
}

// ---------------------------------------------------------------------------
// Level files, meta data and upload

void CLevelEditor::CLevelEditorImpl::FillMetaData() {
  CLevelMetaData* meta = physicsTask->GetLevelMetaData();
  if (meta == nullptr) return;
  meta->UID = GetUserId();
  meta->Author = GetSharingUserName();
  // Zeroed, so that DateCreated becomes an empty text if the local time can't be found.
  char date[80] = {0};
  // Calls the member function pointer, not the C library's clock(), so a test can supply a fixed
  // time.
  const std::time_t now = clock(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, kDateCreatedFormat, &local);
  meta->DateCreated = date;
  meta->GameVersion = kGameVersion;
}

bool CLevelEditor::CLevelEditorImpl::LoadLevel(const std::string& fileName) {
  if (vemo::GetFileExtension(fileName) == "png") {
    vemo::CXmlNode* root = LoadLevelXmlFromPng(physicsTask.get(), fileName);
    if (root == nullptr) {
      ReportPictureWithoutLevel(fileName);
      return false;
    }
    // Replaced only once the new picture has been read, so a failure above leaves the old level
    // tree and file name in place. The comparison keeps one tree from getting two owners.
    if (root != imageLevel.Get()) imageLevel = XmlTreeHandle(root);
  } else {
    // A trial read before anything is changed: a file that fails it costs neither the edited level
    // nor its undo history.
    if (!IsReadableLevelFile(fileName)) {
      TellFileCannotBeOpened();
      return false;
    }
    // Must be emptied, or ReloadLevel would prefer the earlier picture's tree to the file just
    // named.
    imageLevel = XmlTreeHandle();
  }
  levelFileName = fileName;
  ReloadLevel();
  return true;
}

bool CLevelEditor::CLevelEditorImpl::SaveLevel(const std::string& fileName) {
  // What the mouse holds is put down first, as for a try-out: the file gets
  // the level the player sees once the button is let go.
  if (CEditorMouseController* controller = EditorController()) controller->LetGo();
  const std::string extension = vemo::GetFileExtension(fileName);
  if (extension == "xml") {
    // The level file as it is: the re-save tool rewrites installed levels
    // with it, and their meta data stays theirs.
    if (!physicsTask->SaveLevelToFile(fileName)) return false;
    levelFileName = fileName;
    ShowSavedNote();
    return true;
  }
  // Only the exact extension counts: "lvl" becomes "lvl.png" and "lvl.jpg" becomes "lvl.jpg.png".
  const std::string pictureName = extension == "png" ? fileName : fileName + ".png";
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->Debug() << "Update meta data" << std::endl;
  // Stamped before the picture is written, so that the level inside it carries the new data.
  FillMetaData();
  log->Debug() << "Update meta data done" << std::endl;
  // On failure the file name stays and no note is shown, though the level in memory already has
  // the new meta data.
  if (!SaveLevelToPng(physicsTask.get(), pictureName)) return false;
  levelFileName = pictureName;
  ShowSavedNote();
  return true;
}

void CLevelEditor::CLevelEditorImpl::ShowSavedNote() {
  // The note shows the last part of the path: "levels/my/one.png" gives "one.png". The name comes
  // from levelFileName, so callers set that first.
  const std::string::size_type slash = levelFileName.find_last_of('/');
  const std::string name =
      slash == std::string::npos ? levelFileName : levelFileName.substr(slash + 1);
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Editor - level saved: " << vemo::EscapeControlCharacters(levelFileName) << std::endl;
  savedNoteShown = true;
  // A further save while the note is up starts the 2500 ms again. The sum may wrap; Update's
  // comparison allows for that.
  savedNoteUntil = vemo::CTimer::GetGlobalTimer()->GetMilliseconds() + kSavedNoteMs;
  // Loaded at the first save and then reused. If loading fails the save still counts, and the next
  // one tries again.
  if (!savedNote) {
    savedNote = vemo::CSmartPtr<vemo::CSprite>(
        vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kSavedNoteFile));
    if (!savedNote) return;
    savedNote->SetUseCamera(false);
    savedNote->SetPosition(kSavedNoteX, kSavedNoteY);
  }
  savedNote->SetText(GetLocalizedText("LOL_LEVEL_SAVED") + " " +
                     vemo::EscapeControlCharacters(name));
  savedNote->SetVisible(true);
}

void CLevelEditor::CLevelEditorImpl::UploadLevel() {
  if (CEditorMouseController* controller = EditorController()) controller->LetGo();
  FillMetaData();
  // Eight random characters before "tzl.png" keep one upload's picture from overwriting another's.
  // levelFileName is left alone, as this is only a copy.
  const std::string path = vemo::GetTempPath(RandomString(kUploadNameLength) + "tzl.png");
  // If the picture can't be written, nothing is handed to the sharing.
  if (!SaveLevelToPng(physicsTask.get(), path)) return;
  UploadLevelPicture(path);
}

}  // namespace tazzle
