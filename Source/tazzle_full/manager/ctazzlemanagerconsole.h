// CTazzleManagerTask::CConsoleImpl: the manager's own console. It holds the
// nine manager commands (sub-task switch, popups, dropped files, shared-level
// downloads, two developer tools, applying the game options) and fifteen
// variables bound to fields of the live option records, in any letter case.
//
// Execute(line) runs a routed line and reports it handled when its result is
// empty (every manager command); "EscPressed()" and "EnterPressed()" go to an
// open popup. An assignment to one of the variables is handled here too.
// Everything else (variable reads, the sub-task's own commands) is not
// handled and goes on to the sub-task.
#pragma once

#include <memory>
#include <string>

#include "tazzle_full/manager/ctazzlemanagertask.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"

namespace tazzle {

class CTazzleManagerTask::CConsoleImpl {
 public:
  explicit CConsoleImpl(CTazzleManagerTask* owner);
  ~CConsoleImpl();
  CConsoleImpl(const CConsoleImpl&) = delete;
  CConsoleImpl& operator=(const CConsoleImpl&) = delete;

  bool Execute(const std::string& line);
  // Whether the line assigns to a variable of this console ("name = ...").
  bool IsOwnAssignment(const std::string& line);
  vemo::CConsole* GetConsole() { return m_console.get(); }

  // Runs the lines that put the game options into effect on the window and
  // audio tasks, then starts the update downloader when automatic updates
  // are on.
  static void ApplyGameOptions();
  // The same for the manager's start, before the first picture: window size,
  // fullscreen mode (only when the window is not in it) and volumes. The
  // update downloader is left to the login, which starts it.
  static void ApplyGameOptionsAtStart();
  // The width's usual height when the options hold none.
  static int HeightForWidth(int width);
  static void DownloadAndPlayLevel(const std::string& id);

  class CStartNewSubTaskCmd;
  class CDevCreateThumbnailsCmd;
  class CDevUpdateLevelMapCmd;
  class CApplyGameOptionsCmd;
  class COpenPopUpCmd;
  class CClosePopUpCmd;
  class CDragNDropFileCmd;
  class CDownloadAndPlayLevelCmd;

 private:
  CTazzleManagerTask* m_owner;
  std::unique_ptr<vemo::CConsoleCommand> m_startSubTask;
  std::unique_ptr<vemo::CConsoleCommand> m_devCreateThumbnails;
  std::unique_ptr<vemo::CConsoleCommand> m_devUpdateLevelMap;
  std::unique_ptr<vemo::CConsoleCommand> m_applyGameOptions;
  std::unique_ptr<vemo::CConsole> m_console;
  std::unique_ptr<vemo::CConsoleCommand> m_openPopUp;
  std::unique_ptr<vemo::CConsoleCommand> m_openPopUpSoft;
  std::unique_ptr<vemo::CConsoleCommand> m_closePopUp;
  std::unique_ptr<vemo::CConsoleCommand> m_dragNDropFile;
  std::unique_ptr<vemo::CConsoleCommand> m_downloadAndPlayLevel;
};

}  // namespace tazzle
