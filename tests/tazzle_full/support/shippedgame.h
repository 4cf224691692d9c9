// What the display tests that run the whole game share: the start-up script
// lines of the platform tasks (by default a 640 x 480 window that keeps
// running without focus, the event pump, the mouse and the graphics task),
// and the levels of the shipped level list in its order.
#pragma once

#include <regex>
#include <string>
#include <vector>

#include "vemo/io/temphome.h"

namespace tazzle_test {

// Which platform tasks a start-up script starts, and its window.
struct SPlatformTasks {
  int width = 640;
  int height = 480;
  // Empty: the window line gives the size alone, and the window keeps its own
  // mode and caption.
  std::string title = "Tazzle";
  // setfocuslose(0): the tasks go on while the window lacks the focus.
  bool keepRunningWithoutFocus = true;
  bool event = true;
  bool keyboard = false;
  bool mouse = true;
  bool ui = false;
  bool audio = false;
  bool debug = false;
  bool gfx = true;
};

// The script lines that start `tasks`, always in this order: the focus
// setting, the platform's task library, the window, the event pump, the
// optional tasks (the sound task after its library), the graphics task last.
// The kernel steps the tasks by priority, whatever the order they start in.
inline std::string PlatformTasks(const SPlatformTasks& tasks = SPlatformTasks()) {
  std::string lines;
  if (tasks.keepRunningWithoutFocus) lines += "setfocuslose(0)\n";
  lines += "taskload(opengl)\n";
  lines += "starttask(window, Window, 10, " + std::to_string(tasks.width) + ", " +
           std::to_string(tasks.height);
  if (!tasks.title.empty()) lines += ", 0, 0, 1, \"" + tasks.title + "\"";
  lines += ")\n";
  if (tasks.event) lines += "starttask(event, Event, 0)\n";
  if (tasks.keyboard) lines += "starttask(keyboard, Keyboard, 20)\n";
  if (tasks.mouse) lines += "starttask(mouse, Mouse, 20)\n";
  if (tasks.ui) lines += "starttask(ui, UI, 30)\n";
  if (tasks.audio) lines += "taskload(sdl_mixer)\nstarttask(audio, Audio, 100)\n";
  if (tasks.debug) lines += "starttask(debug, Debug, 1)\n";
  if (tasks.gfx) lines += "starttask(gfx, Gfx, 1000)\n";
  return lines;
}

// The tasks of a scene program's 1024 x 768 window titled `title`: the events
// and the graphics, no mouse controller, and the program ends when the window
// loses the focus.
inline SPlatformTasks SceneWindow(const std::string& title) {
  SPlatformTasks tasks;
  tasks.width = 1024;
  tasks.height = 768;
  tasks.title = title;
  tasks.keepRunningWithoutFocus = false;
  tasks.mouse = false;
  return tasks;
}

// A 1024 x 768 window (one window pixel per scene pixel) with the keys, the
// widget desktop and sound, the game on a level and Esc bound as shipped: the
// start of the display tests that open popups and boxes over a level.
inline std::string PopUpLevelScript(const std::string& level = "data/levels/level_02.xml") {
  SPlatformTasks tasks;
  tasks.width = 1024;
  tasks.height = 768;
  tasks.keyboard = true;
  tasks.ui = true;
  tasks.audio = true;
  return PlatformTasks(tasks) + "starttask(tazzle, Game, 50, Game, \"" + level +
         "\")\n"
         "Keyboard::Bind(escape, \"Game::EscPressed()\")\n";
}

// The shipped start-up script, then its main menu's switch to the game:
// "?open_map?" opens the map (for every player, also a new one), a level file
// starts that level at once.
inline std::string ShippedScriptInto(const std::string& start) {
  return "load(autoexec.txt)\nGame::StartSubTask( Game, \"" + start + "\");\nsetfocuslose(0)\n";
}

// The shipped start-up script with its window opened at width x height
// instead of 640 x 480; empty when the script has no such window line.
inline std::string ShippedScriptWithWindow(const std::string& gameDir, int width, int height) {
  std::string script = vemo_test::ReadFile(gameDir + "/autoexec.txt");
  const std::string window = "starttask(window, Window, 10, 640, 480,";
  const size_t at = script.find(window);
  if (at == std::string::npos) return std::string();
  script.replace(at, window.size(),
                 "starttask(window, Window, 10, " + std::to_string(width) + ", " +
                     std::to_string(height) + ",");
  return script;
}

// The file names of a level-list file, in its order.
inline std::vector<std::string> ListedLevels(const std::string& listFile) {
  std::vector<std::string> levels;
  const std::string list = vemo_test::ReadFile(listFile);
  const std::regex entry("filename=\"([^\"]+)\"");
  for (std::sregex_iterator i(list.begin(), list.end(), entry), end; i != end; ++i)
    levels.push_back((*i)[1]);
  return levels;
}

}  // namespace tazzle_test
