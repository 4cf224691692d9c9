#include "vemo/debug/consolewindow.h"

#include <algorithm>

#include "vemo/gfx/font.h"
#include "vemo/gfx/fontalign.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/input/mouse.h"
#include "vemo/ui/consolewidget.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/ui/event.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/windowwidget.h"

namespace vemo {

namespace {

// The console's widgets draw this far in front of the widgets' usual depths:
// in front of every picture of the game (its popups, fades and logo sit a
// few dozen steps in front of 0).
constexpr int kConsoleBaseZ = -1000;

// The side margins of the log lines, kept by the typed line too.
constexpr int kInputMargin = 4;

// The depth record of the console's widgets; like the default record it lives
// until program exit, so no widget outlives the record it points at.
ui::CDepthContext* ConsoleDepthContext() {
  static ui::CDepthContext context{kConsoleBaseZ,
                                   ui::GetDefaultDepthContext()->screenCoordinates};
  return &context;
}

// The input line: its text keeps the log lines' side margins inside the
// line's rectangle, as the window grows and shrinks.
class CConsoleInput : public ui::CTextInputWidget {
 public:
  explicit CConsoleInput(ui::CWidget* parent)
      : CTextInputWidget(parent, CRect<int>(10, 190, 400, 20), false, "Dev-tool: input",
                         "data/gui/text_input.xml", "data/gui/text_cursor.png", false) {}

  void OnParentResized(const CRect<int>& oldParentRect) override {
    CTextInputWidget::OnParentResized(oldParentRect);
    InsetText();
  }
  // The text's rectangle, relative to the line: the line less a margin on
  // either side.
  void InsetText() {
    auto* text = dynamic_cast<CTextSprite*>(GetSprite().Get());
    if (text == nullptr) return;
    const CRect<int>& line = GetRect();
    text->SetFontRect(CRect<int>(kInputMargin, 0, std::max(0, line.w - 2 * kInputMargin), line.h));
    text->SetStartPosition(CVector2<int>(kInputMargin, 0));
    PlaceCursorSprite();
    text->SetCursorIndex(GetCursorIndex());
  }
};

void SetDepthOfTree(ui::CWidget* widget, ui::CDepthContext* context) {
  widget->SetDepth(context);
  for (ui::CWidget* child : widget->GetChildren()) SetDepthOfTree(child, context);
}

}  // namespace

// The window tells its console when it dies, whoever deletes it. It draws in
// front of the game, and while it is open it covers its rectangle for the
// mouseables: a click on it reaches the widgets only, never the level, the
// editor or the map beneath.
class CConsoleWindow::CDevToolWindow : public ui::CWindowWidget, public IMouseCover {
 public:
  CDevToolWindow(CConsoleWindow* owner, ui::CWidget* parent)
      : CWindowWidget(parent, CRect<int>(10, 10, 400, 200), false, "Dev-tool",
                      "data/gui/background.png"),
        myOwner(owner) {
    // The title bar and the buttons were made with the desktop's record; the
    // widgets made in the window from now on take the window's.
    SetDepthOfTree(this, ConsoleDepthContext());
    CMouse::GetSingletonPtr()->AddCover(this);
  }
  ~CDevToolWindow() override {
    if (CMouse::HasInstance()) CMouse::GetSingletonPtr()->RemoveCover(this);
    myOwner->window = nullptr;
    myOwner->input = nullptr;
  }

  CRect<int> GetCoverRect() const override { return GetRect(); }

 private:
  CConsoleWindow* myOwner;
};

namespace {

// The title keeps this far from the bar's left edge; the 15 pixels of the
// built-in font sit this far down in the bar's 20.
constexpr int kTextInset = 4;
constexpr int kTextTop = 3;

// The window's name on its title bar, in the built-in font (white on the
// dark bar). It lets every mouse event through to the bar beneath.
void AddTitle(ui::CWindowWidget* window) {
  if (Gfx::GetFactory() == nullptr) return;
  auto* title = new ui::CWidget(window, CRect<int>(0, 0, 1, 1), false, "Dev-tool: title", "");
  for (int type = ui::IEvent::event_mouse_move; type <= ui::IEvent::event_mouse_button_up; ++type)
    title->SetEventIgnored(type, true);
  auto* font = new CFont;
  CSystemFontLoader loader(font);
  auto* text = new CTextSprite(font, 1, 1);
  text->SetStartPosition(CVector2<int>(kTextInset, kTextTop));
  text->SetLayer(CScreenLayer::GetSingletonPtr());
  // On the window, wherever the camera of the screen beneath looks.
  text->SetUseCamera(false);
  text->SetText(window->GetName());
  title->SetSprite(CSmartPtr<CSprite>(text));
  title->SetLayout("parent.x + 2", "parent.y + 2", "parent.w - 60", "20");
}

}  // namespace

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
  auto* console = new ui::CConsoleWidget(client, "Dev-tool: console");
  auto* line = new CConsoleInput(client);
  input = line;
  input->SetLayout("parent.x", "parent.y + parent.h - 20", "parent.w", "20");
  // The typed line in the console's own font, laid out from the left on one
  // row that scrolls with the cursor (Up and Down still browse the history),
  // kept inside the line's rectangle.
  if (auto* text = dynamic_cast<CTextSprite*>(input->GetSprite().Get())) {
    if (console->GetFont() != nullptr) {
      CFont* font = console->GetFont()->Clone();
      font->SetAlign(IFontAlign::kAlignLeft);
      font->SetSingleLine(true);
      text->SetFont(font);
      text->SetText(input->GetText());
    }
  }
  line->InsetText();
  AddTitle(devTool);
  input->onEnter.Connect(this, &CConsoleWindow::ExecuteInput, mySlotHolder);
  input->onUp.Connect(this, &CConsoleWindow::HistoryBack, mySlotHolder);
  input->onDown.Connect(this, &CConsoleWindow::HistoryForward, mySlotHolder);
  historyIndex = 0;
  // The keys typed once the console is open are the developer's line, not
  // the game's bindings.
  window->SetFocus(input);
  input->CursorEnd();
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
