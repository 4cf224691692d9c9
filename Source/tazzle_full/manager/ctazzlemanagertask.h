// CTazzleManagerTask: the game's top task, registered as "tazzle" and started
// by the start-up script under the name "Game" (so "Game::" lines reach it).
// It owns and drives exactly one sub-task at a time (the main menu, the game
// or the level editor; never entered in the kernel's lists), the popups above
// it, a console of its own with the manager commands and the option
// variables, the handling of files dropped onto the window, and the solution
// manager, loaded at start and saved at exit.
//
// What a caller must know:
//  - Routed lines run on the manager console first; a line it does not handle
//    (its result is not empty) goes on to the sub-task.
//  - A switch asked for by a console line, by a dropped file or by the game
//    task's request is queued and carried out at the start of the next
//    Update, so no sub-task is deleted while its own code is on the stack.
//    StartSubTask itself switches at once.
//  - A hard popup pauses the sub-task (OnPause, no Update) until its handler
//    has finished, then resumes it; a soft popup lets it run. A sub-task made
//    while a hard popup is open is paused when it is made.
//  - A file of the player's that was kept aside (vemo/io/keptaside.h) is
//    told of in a message box, one file a box, while no other popup is open.
//  - The start puts the player's stored window size, fullscreen mode and
//    volumes into effect (on the window and audio tasks already running)
//    before the first sub-task is made, so its first picture has them.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/web/userid.h"  // GetUserId, asked for at the start
#include "vemo/io/keptaside.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/windowlistener.h"

namespace tazzle {

class CPopUpHandler;

class CTazzleManagerTask : public vemo::CTask, public vemo::IWindowListener {
 public:
  class CConsoleImpl;

  CTazzleManagerTask();
  ~CTazzleManagerTask() override;

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override;
  // The sub-task's answer; at once while a switch waits, and each
  // millisecond while a popup (which runs on timers) is open.
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;
  void OnPause() override;
  void OnResume() override;
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override { return true; }

  void OnResize(int width, int height) override;
  void OnFocus(bool hasFocus) override;
  void OnFileDrop(const std::string& path) override;

  // Switches the sub-task now: the old one's Exit, camera animations stopped,
  // the cursor stack cleared, the old one deleted, the new one made and
  // started with the list (which may be null; it is not kept).
  void StartSubTask(const std::string& name, vemo::CParameterList* parameters);
  // The same at the start of the next Update; a later request replaces an
  // earlier one that has not run yet.
  void RequestSubTask(const std::string& name, vemo::CParameterList* parameters);
  bool HasPendingSwitch() const { return m_pendingSwitch; }

  void OpenPopUp(int type, const std::vector<std::string>& arguments, bool hard);
  void ClosePopUp();
  void PopUpEnterPressed();

  vemo::CTask* GetSubTask() const { return m_subTask; }
  // Puts `task` (owned from now on) in place of the sub-task, deleting the
  // old one without its Exit; for tests that drive fake sub-tasks.
  void SetSubTaskForTesting(vemo::CTask* task);
  CPopUpHandler* GetPopUpHandler() const { return m_popUpHandler; }
  bool IsHardPopUp() const { return m_hardPopUp; }
  const std::string& GetUserIdCache() const { return m_userId; }

  // The popup number of a popup name; 0 for a name it does not know.
  static int GetPopUpIndex(const std::string& name);

  // What a dropped file is: 0 unrecognised, 1 level, 2 solution, 3 shared
  // level (a PNG with a web id). Files over kMaxDroppedFileSize, and anything
  // that is no regular file, are 0 and are never opened blocking.
  static int RecogniseDroppedFile(const std::string& path);
  static const long long kMaxDroppedFileSize;

 private:
  vemo::CTask* m_subTask = nullptr;
  CPopUpHandler* m_popUpHandler = nullptr;
  bool m_hardPopUp = true;
  CConsoleImpl* m_console = nullptr;

  bool m_pendingSwitch = false;
  std::string m_pendingName;
  std::unique_ptr<vemo::CParameterList> m_pendingParameters;
  std::string m_userId;
  bool m_listening = false;
  // Notices of the player's files (kept aside, not saved) not told yet.
  std::vector<vemo::SFileNotice> m_keptAside;
};

// The summaries of the player's solution files join the manager at start
// (solutionsummary.h).
class CSolutionManager;
void LoadSolutionsFromDirectory(CSolutionManager* manager, const std::string& folder);
// The level thumbnails and drawing-data cache (progress/levelthumbnails.h).
void CreateLevelThumbnails();
// The map data rebuild tool (map/updatelevelmapdata.h).
void UpdateLevelMapData();
// The shared-level id stored in a PNG; empty when there is none (defined
// with the level pictures, web/levelpicture.cpp).
std::string ReadWebIdFromPng(const std::string& path);
// Whether a shared-level id may be passed on: [A-Za-z0-9_-]{1,64} (defined
// with the level pictures, web/levelpicture.cpp).
bool IsValidWebId(const std::string& id);

}  // namespace tazzle
