#include "tazzle_full/editor/leveldialogs.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

// The window mode as the game options hold it (non-zero in full screen).
int WindowMode() {
  COptionsGame* game = CGlobalOptions::GetSingletonPtr()->gameOptions;
  if (game == nullptr) return 0;
  game->UpdateFullscreenFromWindow();
  return game->fullscreen;
}

void RunWindowLine(const char* line) {
  vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
}

void ToggleFullscreen() {
  RunWindowLine("Window::ToggleFullscreen()");
}

// The closed dialog leaves the keyboard nowhere (a desktop without a window
// manager) or with another window: the game window takes it back, so the
// game goes on at once instead of waiting paused for a click.
void TakeFocusBack() {
  RunWindowLine("Window::TakeFocus()");
}

// "My Levels" of the visible per-user folder, made when missing, with its
// trailing "/".
std::string MyLevelsFolder() {
  const std::string folder = vemo::GetVisibleWritePath(kMyLevelsFolder);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return folder;
}

}  // namespace

std::string SaveFileDialog() {
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->Debug() << "SaveFileDialog" << std::endl;
  const std::string folder = MyLevelsFolder();
  const int mode = WindowMode();
  if (mode != 0) ToggleFullscreen();
  std::string name;
  if (IOpenFileDialog* dialog = GetOpenFileDialog())
    name = dialog->GetSaveFileName("Save File", folder + "untitled.png", "Tazzle Level (*.png)");
  // The extension of the file's own name: a dot in a folder name is none.
  const std::string::size_type slash = name.find_last_of('/');
  const std::string fileName = slash == std::string::npos ? name : name.substr(slash + 1);
  if (!fileName.empty() && vemo::GetFileExtension(fileName).empty()) name += ".png";
  if (mode != 0) ToggleFullscreen();
  TakeFocusBack();
  return name;
}

std::string OpenFileDialog() {
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  log->Debug() << "OpenFileDialog" << std::endl;
  const std::string folder = MyLevelsFolder();
  const int mode = WindowMode();
  *log << "Fullscreen is: " << mode << std::endl;
  if (mode != 0) {
    ToggleFullscreen();
    *log << "Toggling fullscreen: " << mode << std::endl;
    *log << "Fullscreen  is now: " << WindowMode() << std::endl;
  }
  std::string name;
  if (IOpenFileDialog* dialog = GetOpenFileDialog())
    name = dialog->GetOpenFileName("Open File", folder, "Tazzle Level (*.png);;All Files (*.*)");
  if (mode != 0) ToggleFullscreen();
  TakeFocusBack();
  return name;
}

bool IsLoadableLevelFile(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path path(fileName);
  const bool regular = !fileName.empty() && std::filesystem::is_regular_file(path, error);
  const std::uintmax_t size = regular ? std::filesystem::file_size(path, error) : 0;
  if (regular && !error && size <= kMaxLevelFileSize) return true;
  vemo::CLog::GetSingletonPtr()->Warning()
      << "Not a level file that can be opened: " << vemo::EscapeControlCharacters(fileName)
      << std::endl;
  return false;
}

bool IsInstalledGameFile(const std::string& fileName) {
  if (fileName.empty()) return true;
  std::error_code error;
  const std::filesystem::path data = std::filesystem::weakly_canonical("data", error);
  if (error) return true;
  const std::filesystem::path file = std::filesystem::weakly_canonical(fileName, error);
  if (error) return true;
  auto d = data.begin();
  auto f = file.begin();
  for (; d != data.end(); ++d, ++f)
    if (f == file.end() || *d != *f) return false;
  return true;
}

}  // namespace tazzle
