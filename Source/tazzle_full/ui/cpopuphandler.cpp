/*
 * Keeps the open popups in a list, newest at the back, each with a sheet of widgets on the
 * desktop, and beside them one popup object supplied by a caller. OpenPopUp fills a record and
 * BuildWindow makes its sheet; a click there sets a flag that Update collects and passes to
 * Confirm, which ends in Close. Sheet and handler point at each other, so whichever side acts
 * first breaks the link: a dying sheet calls ForgetWindow, the handler calls Detach before
 * deleting one. Popups are addressed by id, because a script can change the list while one is
 * being confirmed.
 */
#include "tazzle_full/ui/cpopuphandler.h"

#include "tazzle_full/options/localizedtexts.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

struct NamedPopUp {
  int type;
  const char* name;
};

// The numbers repeat the values of PopUpType, which skips 8 and 9. A type added to the enum needs
// an entry here as well; without one it opens under a title made from its number, such as "popup
// 8".
const NamedPopUp kPopUpNames[] = {
    {0, "popup_login"},           {1, "popup_connecting"},  {2, "popup_messagebox"},
    {3, "popup_upload"},          {4, "popup_timeplayed"},  {5, "popup_slideshow"},
    {6, "popup_options"},         {7, "popup_register"},    {10, "popup_offline"},
    {11, "popup_levelsolutions"}, {12, "popup_newstarbox"},
};

// The sheet and its parts, in pixels of the sheet.
const char kSheetPicture[] = "data/gui/background.png";
const char kTitleSprite[] = "data/gui/popup_title.xml";
const char kTextSprite[] = "data/gui/popup_text.xml";
const char kButtonSprite[] = "data/gui/popup_button.xml";
// From the top of the sheet, the title covers 18 to 50, the text 60 to 140 and the button 156 to
// 192, so a change to one height has to be checked against its neighbours.
constexpr int kSheetWidth = 440;
constexpr int kSheetHeight = 210;
constexpr int kMargin = 20;
constexpr int kTitleTop = 18;
constexpr int kTitleHeight = 32;
constexpr int kTextTop = 60;
constexpr int kTextHeight = 80;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 36;
constexpr int kButtonBottom = 18;

// The area the popups are centred in: the desktop while widgets use screen
// coordinates (the graphics draw, and the mouse reports, in its 1024 x 768
// whatever the window's size), else the game's scene.
vemo::CRect<int> ScreenArea() {
  const vemo::CRect<int>& desktop = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetRect();
  // A desktop without a size falls back to the fixed area too; centring a sheet 440 wide in a
  // width of 0 would put it at x = -220.
  if (vemo::ui::UsesScreenCoordinates() && desktop.w > 0 && desktop.h > 0) return desktop;
  return vemo::CRect<int>(0, 0, 1024, 768);
}

void SetWidgetText(vemo::ui::CWidget* widget, const std::string& text) {
  vemo::CSmartPtr<vemo::CSprite> sprite = widget->GetSprite();
  // A widget without a sprite simply shows no text; the popup's record still holds it.
  if (sprite) sprite->SetText(text);
}

}  // namespace

// The sheet tells its handler when it dies, whoever deletes it, and notes the
// clicks of its button for the handler's next Update.
class CPopUpHandler::CPopUpWindow : public vemo::ui::CWidget {
 public:
  CPopUpWindow(CPopUpHandler* owner, int id, const vemo::CRect<int>& rect)
      : CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(), rect, false, "popup", kSheetPicture),
        m_owner(owner),
        m_id(id) {}
  ~CPopUpWindow() override {
    // The owner is null after Detach, when the handler is deleting the sheet itself and needs no
    // report.
    if (m_owner != nullptr) m_owner->ForgetWindow(this);
  }

  void ConnectButton(vemo::ui::CButtonWidget* button) {
    button->onClick.Connect(this, &CPopUpWindow::OnButtonClicked, mySlotHolder);
  }
  void OnButtonClicked() { m_clicked = true; }
  // Reading the click also clears it, so several clicks between two updates confirm the popup
  // once.
  bool TakeClick() {
    const bool clicked = m_clicked;
    m_clicked = false;
    return clicked;
  }
  void Detach() { m_owner = nullptr; }
  int GetId() const { return m_id; }

 private:
  CPopUpHandler* m_owner;
  int m_id;
  bool m_clicked = false;
};

CPopUpHandler::CPopUpHandler() = default;

CPopUpHandler::~CPopUpHandler() {
  SetCurrentPopUp(nullptr);
  for (PopUp& popUp : m_popUps) {
    // Sheets the desktop has already deleted were set to null by ForgetWindow; deleting them here
    // again would be a double delete.
    if (popUp.window == nullptr) continue;
    popUp.window->Detach();
    delete popUp.window;
    popUp.window = nullptr;
  }
}

std::string CPopUpHandler::GetPopUpName(int type) {
  for (const NamedPopUp& entry : kPopUpNames)
    if (entry.type == type) return entry.name;
  return std::string();
}

void CPopUpHandler::OpenPopUp(int type, const std::vector<std::string>& arguments) {
  PopUp popUp;
  // Ids only count up, so an id held while a script runs cannot come to mean a popup opened later.
  // A message box turned down below still uses one up.
  popUp.id = m_nextId++;
  popUp.type = type;
  popUp.arguments = arguments;
  if (type == kMessageBox) {
    if (arguments.size() < 2) {
      vemo::CLog::GetSingletonPtr()->Warning()
          << "CPopUpHandler - a message box needs a text and a command; none opened"
          << std::endl;
      return;
    }
    popUp.text = arguments[0];
    popUp.buttonScript = arguments[1];
    popUp.title = arguments.size() > 2 ? arguments[2] : "Error:";
  } else {
    popUp.title = GetPopUpName(type);
    if (popUp.title.empty()) popUp.title = "popup " + std::to_string(type);
    popUp.text = GetLocalizedText("LOL_NOT_AVAILABLE_YET");
  }
  popUp.buttonText = GetLocalizedText("LOL_CLOSE");
  vemo::CLog::GetSingletonPtr()->Debug() << "Opened popup: " << GetPopUpName(type) << " (" << type
                                         << ") " << popUp.title << ": " << popUp.text << std::endl;
  // The sheet remembers the popup's id and not its address, so this local record can be copied
  // into the list, and the list can grow, without upsetting the sheet.
  BuildWindow(&popUp);
  m_popUps.push_back(popUp);
}

void CPopUpHandler::BuildWindow(PopUp* popUp) {
  const vemo::CRect<int> area = ScreenArea();
  const vemo::CRect<int> rect(area.x + (area.w - kSheetWidth) / 2,
                              area.y + (area.h - kSheetHeight) / 2, kSheetWidth, kSheetHeight);
  auto* window = new CPopUpWindow(this, popUp->id, rect);
  // The parts are placed from the sheet's corner: the inner width is 440 - 2 * 20 = 400, and the
  // button starts at x = (440 - 140) / 2 = 150.
  const int inner = kSheetWidth - 2 * kMargin;
  auto* title =
      new vemo::ui::CWidget(window, vemo::CRect<int>(kMargin, kTitleTop, inner, kTitleHeight),
                            true, "popup: title", kTitleSprite);
  SetWidgetText(title, popUp->title);
  auto* text = new vemo::ui::CWidget(window, vemo::CRect<int>(kMargin, kTextTop, inner, kTextHeight),
                                     true, "popup: text", kTextSprite);
  SetWidgetText(text, popUp->text);
  auto* button = new vemo::ui::CButtonWidget(
      window,
      vemo::CRect<int>((kSheetWidth - kButtonWidth) / 2,
                       kSheetHeight - kButtonBottom - kButtonHeight, kButtonWidth, kButtonHeight),
      true, "popup: button", kButtonSprite);
  button->SetDraggable(false);
  button->SetDoubleClickEnabled(false);
  SetWidgetText(button, popUp->buttonText);
  window->ConnectButton(button);
  popUp->window = window;
}

vemo::ui::CWidget* CPopUpHandler::GetWindow(int index) const {
  if (index < 0 || index >= static_cast<int>(m_popUps.size())) return nullptr;
  return m_popUps[index].window;
}

void CPopUpHandler::ForgetWindow(CPopUpWindow* window) {
  // Only the pointer is dropped. The popup stays in the list, can no longer be clicked, and still
  // goes away through EnterPressed or ClosePopUp.
  for (PopUp& popUp : m_popUps)
    if (popUp.window == window) popUp.window = nullptr;
}

CPopUpHandler::ICurrentPopUp::~ICurrentPopUp() {
  // This matters when someone other than the handler deletes the popup; SetCurrentPopUp clears
  // m_handler before its own delete, so nothing happens here then.
  if (m_handler != nullptr && m_handler->m_current == this) m_handler->m_current = nullptr;
}

void CPopUpHandler::SetCurrentPopUp(ICurrentPopUp* popUp) {
  // Without this check, setting the current popup a second time would delete the very object being
  // kept.
  if (popUp == m_current) return;
  ICurrentPopUp* old = m_current;
  // The new popup is in place before the old one is deleted, so code run by the old one's
  // destructor already finds the handler in its new state.
  m_current = popUp;
  if (popUp != nullptr) popUp->m_handler = this;
  if (old != nullptr) {
    old->m_handler = nullptr;
    delete old;
  }
}

void CPopUpHandler::Update() {
  if (m_current != nullptr && m_current->Update()) SetCurrentPopUp(nullptr);
  // One click per pass, the newest popup's first; the click may open or close
  // popups, so the list is not walked any further.
  for (auto it = m_popUps.rbegin(); it != m_popUps.rend(); ++it) {
    // A click on an older popup stays noted in its sheet and is handled in a later pass.
    if (it->window != nullptr && it->window->TakeClick()) {
      Confirm(it->id);
      return;
    }
  }
}

bool CPopUpHandler::IsFinished() const {
  return m_popUps.empty() && m_current == nullptr;
}

void CPopUpHandler::ClosePopUp() {
  if (!m_popUps.empty()) Close(m_popUps.back().id);
}

void CPopUpHandler::EnterPressed() {
  // Unlike a click, Enter does not wait for Update: a message box's script runs inside this call.
  if (!m_popUps.empty()) Confirm(m_popUps.back().id);
}

int CPopUpHandler::IndexOf(int id) const {
  for (int i = 0; i < static_cast<int>(m_popUps.size()); ++i)
    if (m_popUps[i].id == id) return i;
  return -1;
}

void CPopUpHandler::Confirm(int id) {
  const int index = IndexOf(id);
  if (index < 0) return;
  // The script is copied because running it may erase this entry or make the list move its
  // entries, which would leave a reference dangling.
  const std::string script =
      m_popUps[index].type == kMessageBox ? m_popUps[index].buttonScript : std::string();
  // The script first: it may close this popup itself (then the box is not
  // closed twice, which would close the one below) or open another one.
  if (!script.empty())
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(script, false);
  // Looking the id up again makes this harmless when the script closed the box. With popups 3 and
  // 4 open and 4's script closing 4, the search finds nothing and 3 stays open.
  Close(id);
}

void CPopUpHandler::Close(int id) {
  const int index = IndexOf(id);
  if (index < 0) return;
  // The pointer is saved first, as the entry holding it is erased before the sheet is deleted.
  CPopUpWindow* window = m_popUps[index].window;
  vemo::CLog::GetSingletonPtr()->Debug() << "Closed popup: " << GetPopUpName(m_popUps[index].type)
                                         << " (" << m_popUps[index].type << ")" << std::endl;
  m_popUps.erase(m_popUps.begin() + index);
  if (window != nullptr) {
    window->Detach();
    delete window;
  }
}

}  // namespace tazzle
