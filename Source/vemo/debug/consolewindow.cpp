#include "vemo/debug/consolewindow.h"

#include "vemo/ui/consolewidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/windowwidget.h"

namespace vemo {

// The window tells its console when it dies, whoever deletes it.
class CConsoleWindow::CDevToolWindow : public ui::CWindowWidget {
 public:
  CDevToolWindow(CConsoleWindow* owner, ui::CWidget* parent)
      : CWindowWidget(parent, CRect<int>(10, 10, 400, 200), false, "Dev-tool",
                      "data/gui/background.png"),
        myOwner(owner) {}
  ~CDevToolWindow() override {
    myOwner->window = nullptr;
    myOwner->input = nullptr;
  }

 private:
  CConsoleWindow* myOwner;
};

CConsoleWindow::CConsoleWindow() = default;

CConsoleWindow::~CConsoleWindow() {
  delete window;
  window = nullptr;
  input = nullptr;
}

void CConsoleWindow::Toggle() {
  if (window == nullptr) {
    Build();
    return;
  }
  delete window;
}

bool CConsoleWindow::IsCloseRequested() {
  return window != nullptr && window->IsCloseRequested();
}

std::vector<std::string> CConsoleWindow::TakeTypedLines() {
  std::vector<std::string> lines;
  lines.swap(typedLines);
  return lines;
}

void CConsoleWindow::Build() {
  if (window != nullptr) return;
  auto* devTool = new CDevToolWindow(this, ui::CDesktopWidget::GetSingletonPtr());
  window = devTool;
  ui::CWidget* client = window->GetClientArea();
  if (client == nullptr) client = window;
  new ui::CConsoleWidget(client, "Dev-tool: console");
  input = new ui::CTextInputWidget(client, CRect<int>(10, 190, 400, 20), false, "Dev-tool: input",
                                   "data/gui/text_input.xml", "data/gui/text_cursor.png", false);
  input->SetLayout("parent.x", "parent.y + parent.h - 20", "parent.w", "20");
  input->onEnter.Connect(this, &CConsoleWindow::ExecuteInput, mySlotHolder);
  input->onUp.Connect(this, &CConsoleWindow::HistoryBack, mySlotHolder);
  input->onDown.Connect(this, &CConsoleWindow::HistoryForward, mySlotHolder);
  historyIndex = 0;
}

void CConsoleWindow::ExecuteInput() {
  if (input == nullptr) return;
  const std::string line = input->GetText();
  input->SetText(std::string());
  history.push_back(line);
  historyIndex = 0;
  // Not run here: the line may stop the task that owns this window or the
  // UI task, while the input line and the desktop still handle the key.
  typedLines.push_back(line);
}

void CConsoleWindow::HistoryBack() {
  if (input == nullptr) return;
  if (historyIndex == 0 && !input->GetText().empty()) history.push_back(input->GetText());
  if (history.empty()) return;
  if (historyIndex + 1 < history.size()) ++historyIndex;
  ShowHistoryLine();
}

void CConsoleWindow::HistoryForward() {
  if (input == nullptr || history.empty()) return;
  if (historyIndex > 0) --historyIndex;
  ShowHistoryLine();
}

void CConsoleWindow::ShowHistoryLine() {
  input->SetText(history[history.size() - 1 - historyIndex]);
  input->CursorEnd();
}

}  // namespace vemo
