// CLevelEditor: the level editor as the editor task sees it: one object made
// for a level file that owns everything the editor needs (its physics task,
// mouse controller, undo queue, colours and camera targets, and while the
// level is tried out a gameplay that borrows the physics task) and offers
// what the task's key lines, console lines and mouse handlers call. The work
// is done by CLevelEditorImpl (cleveleditorimpl.h), which is also the
// editor's command set for the toolbars.
//
// Two modes: editing, where the level stands still and every change is
// recorded for undo, and simulating, where the level runs as in the game.
// Starting a simulation takes a snapshot of the level; stopping it restores
// the snapshot, so nothing of the run remains.
//
// Level files: ".xml" level files and ".png" level pictures (a picture of the
// level that carries the level in its text) are opened; SaveLevel writes a
// picture, or the level file for an ".xml" name (the re-save tool relies on
// that).
//
// What a caller must know:
// - Mouse points are scene pixels (the caller applies the camera's inverse
//   transform first).
// - The toolbar panel (CEditorToolbars) is the editor's: a press over a
//   toolbar goes to its button, not into the level.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/utils/color/color.h"

namespace tazzle {

class CEditorMouseController;
class CPhysicsTask;

class CLevelEditor {
 public:
  class CLevelEditorImpl;

  // An empty name, or one that is neither ".png" nor ".xml", edits an empty
  // level.
  explicit CLevelEditor(const std::string& levelFile);
  ~CLevelEditor();

  CLevelEditor(const CLevelEditor&) = delete;
  CLevelEditor& operator=(const CLevelEditor&) = delete;

  void OnMouseMove(float x, float y);
  // Button masks: 1 left, 2 middle, 4 right, 8 wheel up, 16 wheel down.
  void OnMouseButtonDown(int button);
  void OnMouseButtonUp(int button);
  // Once per frame: the standing level's sprites, or one gameplay step.
  void Update();
  // "Reset()" (while simulating), "NextDrawingColor()", "PrevDrawingColor()";
  // any other line goes to the gameplay's console while simulating.
  void ExecuteCommand(const std::string& line);

  void ToggleSimulation();
  void SetEditing(bool editing);
  bool IsEditing() const;
  void ReloadLevel();

  // Opens a level file or picture. False, with an error line naming the
  // file, when it holds no level that can be read; the edited level and the
  // level file name then stay as they were.
  bool LoadLevel(const std::string& fileName);
  // ".xml" (any case) writes the level file, ".png" the level picture with
  // the meta data stamped first; any other name gets ".png" appended. The
  // level file name becomes the name written. False, with an error line,
  // when nothing was written (the earlier file is then unchanged).
  bool SaveLevel(const std::string& fileName);
  std::string GetLevelFileName() const;
  // A level picture in the per-user "temp/" folder, handed to the level
  // sharing.
  void UploadLevel();

  // Nothing while the editor's mouse holds a thing or the selection, draws
  // or rubs out: the level is taken back once the button is let go.
  void Undo();
  void Redo();

  void AddWallPinAtMouse();
  void AddBallAtMouse();
  void AddCollectableAtMouse();
  void AddGamePinAtMouse();
  void ImportObject(const std::string& fileName);
  void ExportSelection(const std::string& fileName);
  void DeleteSelection();

  void SetDrawingColor(const vemo::CColor<unsigned char>& color);
  void SetBrushFile(const std::string& fileName);
  void SetDrawingToBackground(bool on);
  bool IsDrawingToBackground() const;
  void SetDrawingStatic(bool on);
  bool IsDrawingStatic() const;
  void SetPickMode(bool on);
  bool GetPickMode() const;
  void SetRopeTool(bool on);
  bool IsRopeTool() const;
  void SetMovingTool(bool on);
  bool IsMovingTool() const;
  // The drawing toolbar hands its tool to the editor again and shows it.
  void RefreshDrawingToolbar();

  // The editor's controller; null when the controller is not the editor's.
  CEditorMouseController* GetEditorMouseController() const;
  CPhysicsTask* GetPhysicsTask() const;
  CLevelEditorImpl* GetImpl() const { return m_impl.get(); }

 private:
  std::unique_ptr<CLevelEditorImpl> m_impl;
};

}  // namespace tazzle
