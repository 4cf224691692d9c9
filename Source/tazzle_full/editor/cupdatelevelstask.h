// CUpdateLevelsTask ("utils_updatelevels"): a developer tool that rewrites
// every installed level, "data/levels/*.xml", in the current level format.
// Each level is loaded into a level editor and saved back to its own path
// (through a temporary file and a rename). A file that does not parse, or
// whose version the reader refuses, is left untouched and named in an error
// line; names that are folders are skipped. The whole job runs in the
// initialisation, which then answers false: the kernel keeps the task paused
// and it does nothing more. Started from the console:
//   starttask(utils_updatelevels, U)
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/task.h"

namespace tazzle {

class CUpdateLevelsTask : public vemo::CTask {
 public:
  // The folder whose "*.xml" files are rewritten.
  static constexpr const char* kLevelsFolder = "data/levels";
  // The level the editor starts from.
  static constexpr const char* kEmptyLevelFile = "data/editor/empty_level.xml";

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override {}
  unsigned int MillisecondsUntilWork() const override { return kNoDeadline; }
  void Exit() override {}
  void OnPause() override {}
  void OnResume() override {}
  bool ExecuteCommand(const std::string&) override { return false; }
  bool PauseOnFocusLoss() const override { return false; }
};

}  // namespace tazzle
