// CMapTask: the level map on its own, as the engine task "map", for working
// on the map without the game around it. It opens its own level map (no
// level callback: a chosen level goes nowhere), steps it every frame and
// lets camera buttons, held and released through its console lines, pan,
// zoom and turn the game camera. A start-up script starts it with
//   starttask(map, Map)
// and then sends it lines such as "Map::CameraButtonDown(camera_left)",
// "Map::CameraButtonUp(camera_left)", "Map::DumpCameraData()" (logs the
// camera and the scene area on the screen) or "Map::RemovePathAtMousePos()"
// (map editing: takes out the path nearest the pointer).
//
// What a caller must know:
//  - An unknown button word counts as "camera_up"; "camera_count" is
//    accepted and does nothing.
//  - The buttons keep their state over Exit; the map goes with Exit.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CConsole;
}

namespace tazzle {

class CTazzleLevelMap;

// The camera buttons, by index; kCameraCount is the number of buttons.
enum {
  kCameraUp,
  kCameraDown,
  kCameraLeft,
  kCameraRight,
  kCameraZoomIn,
  kCameraZoomOut,
  kCameraRotateClock,
  kCameraRotateCounter,
  kCameraSpeedThings,
  kCameraSlowThings,
  kCameraCount
};

// The index of a button word, compared exactly; any other word gives 0.
int CameraButtonFromName(const std::string& word);

struct CCameraButtonState {
  bool held[kCameraCount] = {};
  // Paces the camera steps.
  vemo::CTimer timer;

  // One camera step when more than 15 ms have passed since the last one.
  void Step();
};

// "CameraButtonDown" and "CameraButtonUp": one text argument, a button word.
class CCameraButtonCommand : public vemo::CConsoleCommand {
 public:
  CCameraButtonCommand(const std::string& name, CCameraButtonState* buttons, bool down);
  std::string Execute() override;
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override;

 private:
  std::string m_name;
  CCameraButtonState* m_buttons;
  bool m_down;
};

// The task's lines: the two debug lines, else its private console.
class CMapTaskConsole {
 public:
  explicit CMapTaskConsole(CCameraButtonState* buttons);
  ~CMapTaskConsole();
  CMapTaskConsole(const CMapTaskConsole&) = delete;
  CMapTaskConsole& operator=(const CMapTaskConsole&) = delete;

  // The private console's answer (empty for the debug lines).
  std::string Execute(const std::string& line);

  // Not owned.
  CTazzleLevelMap* map = nullptr;

 private:
  std::unique_ptr<vemo::CConsole> m_console;
  CCameraButtonCommand m_down;
  CCameraButtonCommand m_up;
};

class CMapTask : public vemo::CTask {
 public:
  CMapTask();
  ~CMapTask() override;
  CMapTask(const CMapTask&) = delete;
  CMapTask& operator=(const CMapTask&) = delete;

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override;
  // The map's next step.
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;
  void OnPause() override {}
  void OnResume() override {}
  // Always false.
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override { return true; }

  CTazzleLevelMap* GetMap() const { return m_map.get(); }
  CMapTaskConsole* GetConsole() const { return m_console.get(); }
  CCameraButtonState* GetButtons() const { return m_buttons.get(); }

 private:
  std::unique_ptr<CTazzleLevelMap> m_map;
  std::unique_ptr<CCameraButtonState> m_buttons;
  std::unique_ptr<CMapTaskConsole> m_console;
};

}  // namespace tazzle
