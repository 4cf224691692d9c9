// CTaskDebug: the task type "debug", the engine's developer aid. A script
// starts it ("starttask(debug, Debug, ...)"), and console lines routed to the
// name it runs under reach four commands of its private console:
//   ToggleConsole()       shows or hides the developer console window
//   RecordInput("name")   records the mouse input into the per-user file
//   PlaybackInput("name") plays such a file back (the per-user file, else
//                         the installed file of that name)
//   BanAsserts(number)    sets the process-wide "assert dialog banned" flag
// It shows the frame rate as "Fps: <updates of the last second>" in a small
// box in the screen layer that can be dragged with the mouse, unless the
// program has said before the task starts that the box is not wanted (the
// game shows it only with its developer's debug option). Each update it
// closes the console window when its close button was pressed, counts the
// frame for the frame rate, and steps the recorder or player.
//
// What a caller must know:
//  - The task owns one input device at a time: a new RecordInput or
//    PlaybackInput deletes the old device first (ending its recording or
//    playback, and giving the global time back to its earlier source).
//  - Recording names go through the checked per-user paths: an absolute name
//    or one with a ".." component is refused with an error line, and the
//    current device stays.
//  - The commands act on the debug task that started last.
//  - ExecuteCommand reports every routed line as handled, even after Exit.
//  - The rate box needs the graphics factory: when the task starts before
//    the graphics task, the box appears at the first update after it.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/task.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

namespace lugui {
class CGuiElement;
}

class CConsole;
class CTextSprite;
class IDebugConsoleWindow;
class ITaskRecordingDeviceImpl;

class CTaskDebug : public CTask {
 public:
  using ConsoleWindowMaker = IDebugConsoleWindow* (*)();

  CTaskDebug();
  ~CTaskDebug() override;

  bool Init() override;
  void Update() override;
  void Exit() override;
  // Recording or playing back input keeps the loop going at once, as the
  // recordings were made; otherwise only input brings work.
  unsigned int MillisecondsUntilWork() const override;
  bool ExecuteCommand(const std::string& line) override;

  void ToggleConsole();
  // The frame-rate box is shown from the start unless SetFrameRateShownAtStart
  // said otherwise; hidden, it is removed (and takes no clicks), while the
  // updates are still counted.
  void ShowFrameRate(bool shown);
  bool IsFrameRateShown() const { return m_rateShown; }
  // Replace the input device by a recorder on the checked per-user write
  // path of `name`, or a player on the checked per-user read path of it.
  void StartRecording(const std::string& name);
  void StartPlayback(const std::string& name);

  // Makes the console window holder on the first toggle in place of the
  // developer console (CConsoleWindow); null puts that back.
  static void SetConsoleWindowMaker(ConsoleWindowMaker maker);
  // Whether a debug task that starts from now on shows its frame-rate box
  // (true until the program says otherwise).
  static void SetFrameRateShownAtStart(bool shown);
  static bool IsFrameRateShownAtStart();
  static bool IsAssertDialogBanned();
  static void SetAssertDialogBanned(bool banned);

  // The number of updates in the last span of at least one second, as the
  // frame-rate box shows it; 0 before the first second has passed.
  unsigned int GetFrameRate() const { return m_shownFrames; }
  ITaskRecordingDeviceImpl* GetInputDevice() const { return m_inputDevice; }
  // The "Fps: " text, null until the graphics factory exists.
  CTextSprite* GetRateText() const { return m_rateText; }
  IDebugConsoleWindow* GetConsoleWindow() const { return m_consoleWindow; }

 private:
  void ReplaceInputDevice(ITaskRecordingDeviceImpl* device);
  void BuildRateDisplay();

  CConsole* m_console = nullptr;
  IDebugConsoleWindow* m_consoleWindow = nullptr;
  CTextSprite* m_rateText = nullptr;
  lugui::CGuiElement* m_guiElement = nullptr;
  bool m_rateShown;
  unsigned int m_lastSample = 0;
  unsigned int m_frames = 0;
  unsigned int m_shownFrames = 0;
  ITaskRecordingDeviceImpl* m_inputDevice = nullptr;
  CTimer m_timer;
};

}  // namespace vemo
