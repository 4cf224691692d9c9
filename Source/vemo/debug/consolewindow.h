// CConsoleWindow: the developer console, a "Dev-tool" window on the widget
// desktop that shows the whole log of the run (CConsoleWidget) above an input
// line. Enter hands the typed line to the debug task, which runs it through
// the shared console with logging on at its next update, so the line and its
// answer come back into the console; Up and Down browse the lines entered
// before. The debug task makes one on the first
// "ToggleConsole" and keeps it; each toggle builds or deletes the window, and
// the history stays with this object.
//
// What a caller must know:
//  - While open, the window draws in front of every picture of the game and
//    covers its rectangle for the mouse's mouseables (CMouse::AddCover): a
//    click on it reaches its widgets, never the level, editor or map beneath.
//  - The window belongs to the desktop while open; when the desktop deletes
//    it (its UI task ended), this object learns of it and counts as closed.
//  - A typed line runs outside the widgets' event handling, so it may close
//    the console ("Debug::ToggleConsole()") or stop the debug or UI task.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/debug/debugconsolewindow.h"
#include "vemo/utils/signalslot/slotholder.h"

namespace vemo::ui {
class CTextInputWidget;
class CWindowWidget;
}  // namespace vemo::ui

namespace vemo {

class CConsoleWindow : public IDebugConsoleWindow {
 public:
  CConsoleWindow();
  ~CConsoleWindow() override;

  CConsoleWindow(const CConsoleWindow&) = delete;
  CConsoleWindow& operator=(const CConsoleWindow&) = delete;

  // Builds the window when closed, deletes it when open.
  void Toggle() override;
  // The window is open and its close button was pressed.
  bool IsCloseRequested() override;
  std::vector<std::string> TakeTypedLines() override;

  void Build();
  // The slots of the input line: Enter (keeps the line for TakeTypedLines),
  // Up and Down.
  void ExecuteInput();
  void HistoryBack();
  void HistoryForward();

  CSlotHolder& GetSlotHolder() { return mySlotHolder; }
  ui::CWindowWidget* GetWindow() const { return window; }
  ui::CTextInputWidget* GetInput() const { return input; }
  const std::vector<std::string>& GetHistory() const { return history; }
  unsigned int GetHistoryIndex() const { return historyIndex; }

 private:
  class CDevToolWindow;
  // Shows history line `historyIndex` counted back from the newest.
  void ShowHistoryLine();

  CSlotHolder mySlotHolder;
  ui::CWindowWidget* window = nullptr;
  ui::CTextInputWidget* input = nullptr;
  std::vector<std::string> history;
  unsigned int historyIndex = 0;
  std::vector<std::string> typedLines;
};

}  // namespace vemo
