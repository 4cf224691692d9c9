// CLevelEditorTask: the level editor as an engine task, registered as
// "editor". The manager starts it as its sub-task "Editor" with the level
// file as the first parameter, hands it every "Game::" line its own console
// does not take, and deletes it when it switches to another sub-task.
//
// The task is a thin shell over CLevelEditorTaskImpl, which owns the editor
// (CLevelEditor), a private console, and the mouse: it listens to every
// mouse event as a global mouseable and hands the editor scene points (the
// game camera's inverse transform). Routed lines (most of them bound to
// keys) become editor operations; the table is in the source.
//
// What a caller must know:
// - The editor is left (for the main menu, or to play the level in the game)
//   as the last act of Update: the implementation is deleted first, then the
//   manager is asked, and the manager may delete this task within that call.
//   Nothing of the task is touched afterwards.
// - After Exit, routed lines and mouse events do nothing; a second Exit does
//   nothing.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/tasks/task.h"

namespace tazzle {

class CEditorMenu;
class CLevelEditor;

// The level the editor starts on when asked for an empty level.
inline constexpr const char* kEditorEmptyLevelFile = "data/editor/empty_level.xml";

class CLevelEditorTask : public vemo::CTask {
 public:
  class CLevelEditorTaskImpl;

  CLevelEditorTask();
  ~CLevelEditorTask() override;

  bool Init() override;
  // The level file is the first parameter when it is a text; otherwise the
  // editor starts on an empty level.
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override;
  // Its screen runs on timers read in each Update.
  unsigned int MillisecondsUntilWork() const override { return kEveryMillisecond; }
  void Exit() override;
  void OnPause() override {}
  void OnResume() override {}
  // Always true.
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override { return true; }

  // The editor while the task runs, else null.
  CLevelEditor* GetEditor() const;
  // The editor's open menu, else null.
  CEditorMenu* GetMenu() const;

 private:
  CLevelEditorTaskImpl* m_impl = nullptr;
};

}  // namespace tazzle
