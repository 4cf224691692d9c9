// CUpdateDownloaderTask: the task "updatedownloader", started by the line
// "StartTask( "updatedownloader", "UpdateDownloader" )" after a login (and by
// ApplyGameOptions) when automatic updates are on. Once per run, and only
// for a logged-in player, its start reads the installed version, the kept
// update record and the server settings, and starts the update worker
// (web/updatedownload.h) with copies of the account's id and session. The
// task itself does nothing more: its start returns false, so it stays among
// the paused tasks until the program ends.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/task.h"

namespace tazzle {

class CUpdateDownloaderTask : public vemo::CTask {
 public:
  // Read from the working folder.
  static constexpr const char* kVersionFile = "version.xml";

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override {}
  unsigned int MillisecondsUntilWork() const override { return kNoDeadline; }
  void Exit() override {}
  void OnPause() override {}
  void OnResume() override {}
  bool ExecuteCommand(const std::string&) override { return false; }
  bool PauseOnFocusLoss() const override { return false; }

  // Whether the work was started in this run; tests clear it.
  static bool WasStarted();
  static void ResetForTesting();
};

}  // namespace tazzle
