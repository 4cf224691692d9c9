/*
 * Does a whole batch job inside InitWithParameters: it lists the level names, then loads and saves
 * them one after another through a single shared CLevelEditor, logging each result. A failure
 * affects only its own file, and the loop goes on.
 */
#include "tazzle_full/editor/cupdatelevelstask.h"

#include <filesystem>
#include <system_error>

#include "tazzle_full/editor/cleveleditor.h"
#include "vemo/io/directorylisting.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

const vemo::CTaskPlugFactory::RegisterMaker<CUpdateLevelsTask> s_updateLevelsMaker(
    "utils_updatelevels");

}  // namespace

bool CUpdateLevelsTask::Init() {
  return InitWithParameters(nullptr);
}

bool CUpdateLevelsTask::InitWithParameters(vemo::CParameterList*) {
  vemo::CDirectoryListing listing;
  listing.ReadAll(std::string(kLevelsFolder) + "/*.xml");
  CLevelEditor editor(kEmptyLevelFile);
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  int rewritten = 0;
  while (!listing.IsAtEnd()) {
    const std::string name = listing.GetNext();
    if (name.empty()) continue;
    const std::string path = std::string(kLevelsFolder) + "/" + name;
    std::error_code error;
    // With an error code the query does not throw; if it fails it gives false, and the path goes
    // on to LoadLevel.
    if (std::filesystem::is_directory(path, error)) {
      log->Warning() << "utils_updatelevels - skipped the folder: " << path << std::endl;
      continue;
    }
    // A level that cannot be read stays as it is: saving the editor's
    // previous level over it would lose it.
    if (!editor.LoadLevel(path)) {
      log->Error() << "utils_updatelevels - left unchanged: " << path << std::endl;
      continue;
    }
    if (editor.SaveLevel(path)) {
      // Only finished saves count: ten names with one folder and one unreadable level give at most
      // 8.
      ++rewritten;
      *log << "utils_updatelevels - rewrote: " << path << std::endl;
    } else {
      log->Error() << "utils_updatelevels - couldn't save: " << path << std::endl;
    }
  }
  *log << "utils_updatelevels - levels rewritten: " << rewritten << std::endl;
  return false;
}

}  // namespace tazzle
