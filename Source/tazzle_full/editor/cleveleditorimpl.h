// CLevelEditor::CLevelEditorImpl: the level editor's state and work behind
// the CLevelEditor facade, and the editor's command set for its toolbars.
//
// What a caller must know:
// - The physics task lives as long as the editor; the gameplay exists only
//   while simulating and only borrows it. The gameplay goes first when the
//   editor goes, before the physics task it uses.
// - The editor-mode flag is the physics task's own, so the editor's
//   simulation and any other physics task (a thumbnail maker) never disturb
//   each other.
// - A new undo queue is made by every ReloadLevel (every level load); it is
//   enabled while editing and disabled while simulating.
// Main thread only.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <string>

#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/ileveleditorcommandset.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "tazzle_full/utils/xmlnodedeletor.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CEditorMouseController;
class CEditorToolbars;
class CPhysicsTask;
class CTazzleGameplay;
class CUndoQueue;

// The editor's backdrop: a picture that moves with the camera and a frame
// fixed on the screen.
struct CEditorBackground {
  CEditorBackground();
  vemo::CSmartPtr<vemo::CSprite> background;
  vemo::CSmartPtr<vemo::CSprite> blackhole;
};

inline constexpr const char* kEditorColorsFile = "data/editor/editor_colors.xml";
inline constexpr const char* kEditorCameraFile = "data/editor/camera_editor.xml";
inline constexpr const char* kPlayableCameraFile = "data/editor/camera_playable.xml";
// How DateCreated is written (strftime).
inline constexpr const char* kDateCreatedFormat = "%a,%b %d,%I:%M %p";

class CLevelEditor::CLevelEditorImpl : public ILevelEditorCommandSet {
 public:
  explicit CLevelEditorImpl(const std::string& levelFile);
  ~CLevelEditorImpl() override;

  CLevelEditorImpl(const CLevelEditorImpl&) = delete;
  CLevelEditorImpl& operator=(const CLevelEditorImpl&) = delete;

  // The command set.
  void AddBallOnDrag(int x, int y) override;
  void AddCollectableOnDrag(int x, int y) override;
  void AddWallPinOnDrag(int x, int y, int pinType) override;
  void AddGamePinOnDrag(int x, int y, int pinNumber) override;
  void ImportObjectOnDrag(const std::string& objectFile) override;
  void SetDrawingTool(bool) override {}
  void SetMovingTool(bool on) override;
  void SetRopeTool(bool on) override;
  bool IsDrawingTool() override { return !IsMovingTool() && !IsRopeTool(); }
  bool IsMovingTool() override;
  bool IsRopeTool() override;
  void StartSimulation() override { SetEditing(false); }
  void StopSimulation() override { SetEditing(true); }

  void SetEditing(bool editing);
  void ReloadLevel();
  void NextDrawingColor();
  void PrevDrawingColor();
  void OnMouseMove(float x, float y);
  void OnMouseButtonDown(int button);
  void OnMouseButtonUp(int button);
  void Update();
  void ExecuteCommand(const std::string& line);
  void Undo();
  void Redo();

  bool LoadLevel(const std::string& fileName);
  bool SaveLevel(const std::string& fileName);
  void FillMetaData();
  void UploadLevel();

  // The things placed at the mouse by key and console lines.
  void AddWallPinAtMouse();
  void AddBallAtMouse();
  void AddCollectableAtMouse();
  void AddGamePinAtMouse();
  void ImportObject(const std::string& fileName);

  // The world point of the controller's mouse position, truncated to whole
  // pixels first.
  vemo::CVector2<float> MouseWorldPoint() const;
  // The controller when it is the editor's, else null.
  CEditorMouseController* EditorController() const;

  std::unique_ptr<CTazzleGameplay> gameplay;
  // Its colour list and index are the editor's inks: one index for the wheel,
  // the colour lines and the edit/simulate switch.
  std::unique_ptr<CEditorMouseController> mouseController;
  std::unique_ptr<CPhysicsTask> physicsTask;
  // The toolbar panel; its command sets are this editor.
  std::unique_ptr<CEditorToolbars> toolbars;
  CCameraAnimator cameraAnimator;
  CEditorBackground background;
  CCameraTarget editorCamera;
  CCameraTarget playableCamera;
  std::string levelFileName;
  XmlTreeHandle imageLevel;
  bool editing = true;
  bool movingTool = false;
  XmlTreeHandle savedLevel;
  std::unique_ptr<CUndoQueue> undoQueue;
  // "Level saved" and the file's name, shown for a while after each save.
  vemo::CSmartPtr<vemo::CSprite> savedNote;
  bool savedNoteShown = false;
  unsigned savedNoteUntil = 0;
  // The clock of DateCreated (tests set a fixed one).
  std::time_t (*clock)(std::time_t*) = &std::time;

 private:
  // One drag-out: nothing while the controller is busy; otherwise `make`
  // puts the thing under the pointer without recording it, the controller
  // grabs it (its drop records the one undo state of the drag-out), and the
  // next press is not tested against the toolbars.
  void DragOut(const std::function<void()>& make);
  void ShowSavedNote();
  // The editor's mouse is in the middle of something that refers to the
  // level's things (a thing or the selection held, a stroke drawn, drawings
  // being rubbed out): reading a snapshot now would take them away under it,
  // so undo and redo wait until the button is let go.
  bool MouseHoldsPartOfTheLevel();
  void LoadSnapshot(const XmlTreeHandle& snapshot);
};

}  // namespace tazzle
