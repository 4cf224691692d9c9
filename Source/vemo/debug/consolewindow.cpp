#include "vemo/debug/consolewindow.h"

#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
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
    myOwner->closePending = false;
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
  if (executing) {
    closePending = true;
    return;
  }
  delete window;
}

bool CConsoleWindow::IsCloseRequested() {
  return window != nullptr && (closePending || window->IsCloseRequested());
}

void CConsoleWindow::Build() {
  if (window != nullptr) return;
  auto* devTool = new CDevToolWindow(this, ui::CDesktopWidget::GetSingletonPtr());
  window = devTool;
  closePending = false;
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

  // The line may toggle the console; the window then waits for the next
  // update, since the input line is still handling its key.
  executing = true;
  CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, true);
  executing = false;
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
