// CTazzleTask: the game task ("game"), the sub-task that plays levels. It
// holds one running level (the gameplay object), the level map shown between
// levels, the on-screen menu and stop buttons and the tutorial runner; each
// frame it steps them in one fixed order, notices when a level is won, fades
// to black over 1000 ms, moves on to the map or the next level and fades back
// in over 3000 ms. It answers the game's key command lines ("Reset()",
// "LoadNextLevel()", "EscPressed()" ...) and hands every other line to the
// gameplay console. "LoadLevelScreen()" fades the level out to the
// load-level screen, which starts any level of the list by its number. From
// the step that takes a level's last star the win is kept: "Reset()", Esc
// and the menu wait until the game has moved on.
//
// Start parameters (InitWithParameters): a level file; "?open_map?" (the map
// at the level played last); a solution file followed by "playback"; or
// nothing (the level after the current one of the level list).
//
// What a caller must know:
//  - Normally the manager task makes it, calls its Update, OnPause, OnResume
//    and Exit and passes it the "Game::" lines it does not handle itself; a
//    start-up script may also start it on its own ("starttask(game, Game)").
//  - Asking for the main menu or the level editor is the last thing the task
//    does in a frame: it deletes its own state first, then issues the request,
//    which may delete the task.
//  - Pauses nest on one counter (window focus and popups through OnPause and
//    OnResume, the open map, the open menu); it never goes below 0.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/tasks/task.h"

namespace vemo {
class CParameterList;
}

namespace tazzle {

class CTazzleTask : public vemo::CTask {
 public:
  class CTazzleTaskImpl;

  CTazzleTask();
  ~CTazzleTask() override;

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override;
  // Its screen runs on timers read in each Update: every millisecond, but
  // for the in-game menu standing open over the paused level, which asks
  // for its next animation step.
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;
  void OnPause() override;
  void OnResume() override;
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override { return true; }

  // The running implementation, null before the start and after a switch.
  CTazzleTaskImpl* GetImpl() const { return m_impl; }

 private:
  CTazzleTaskImpl* m_impl = nullptr;
};

// How a sub-task asks the manager for another sub-task. The request is a
// parameter list (sub-task name first, then its start values), so that a
// level file travels as a value and never inside a quoted console text. The
// manager installs the switcher; with none installed (the game started on its
// own), a request is logged and dropped.
using SubTaskSwitcher = void (*)(vemo::CParameterList* request);
void SetSubTaskSwitcher(SubTaskSwitcher switcher);
SubTaskSwitcher GetSubTaskSwitcher();

}  // namespace tazzle
