/*
 * Builds the in-game menu as a column of localised buttons on one panel and moves that panel
 * vertically in and out. Each Create*Menu function hands a list of text keys to BuildButtons and
 * then assigns the returned buttons to the member pointers by their position in that list.
 * BuildButtons and SlideOut only choose a target height in m_targetTop; the panel itself travels
 * in Update, which has to be called repeatedly until IsSliding turns false.
 */
#include "tazzle_full/ui/cmainmenuwidget.h"

#include <algorithm>

#include "tazzle_full/options/localizedtexts.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

const char kButtonSprite[] = "data/gui/menu_button.xml";
const char kButtonBackdrop[] = "data/gui/menu_button.png";
const char kButtonBackdropOver[] = "data/gui/menu_button_over.png";

// These keys serve twice: they look up the text on a button, and they are its widget name, by
// which BuildButtons finds the two buttons it connects itself.
const char kClose[] = "LOL_CLOSE";
const char kRestart[] = "LOL_RESTART_LEVEL";
const char kEndLevel[] = "LOL_END_LEVEL";
const char kEndPlayback[] = "LOL_END_PLAYBACK";
const char kQuit[] = "LOL_QUIT_TO_MENU";
const char kOptions[] = "LOL_OPTIONS";
const char kClearMaps[] = "LOL_CLEAR_MAPS";

// A menu button: the toolkit's push button showing a localised text on a
// paper backdrop, which warms up while the pointer is over it.
class CMenuButton : public vemo::ui::CButtonWidget {
 public:
  CMenuButton(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect, const std::string& key)
      : CButtonWidget(parent, rect, false, key, kButtonSprite) {
    SetDoubleClickEnabled(false);
    if (mySprite) mySprite->SetText(GetLocalizedText(key));
  }

  void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
    if (event.type == vemo::ui::IEvent::event_mouse_enter) ShowBackdrop(kButtonBackdropOver);
    if (event.type == vemo::ui::IEvent::event_mouse_leave) ShowBackdrop(kButtonBackdrop);
    // Enter and leave events are passed on as well, so the push button's own handling still sees
    // every event.
    CButtonWidget::OnMouseEvent(event);
  }

 private:
  void ShowBackdrop(const char* fileName) {
    // Only sprites of the sprite factory live in the screen layer; a test's
    // recording sprites have no backdrop to swap.
    if (vemo::ui::GetWidgetSpriteSource() != vemo::ui::GetSpriteFactorySource()) return;
    auto* text = dynamic_cast<vemo::CTextSprite*>(mySprite.Get());
    // Casting a null sprite gives null too, so this one check covers both a button without a
    // sprite and a sprite of another type.
    if (text == nullptr) return;
    text->SetBackdrop(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
    // The new backdrop takes the text's place, depth, alpha and view.
    if (vemo::ui::UsesScreenCoordinates()) text->SetUseCamera(false);
    text->SetZ(text->GetZ());
    text->SetAlpha(text->GetAlpha());
    UpdateSprite();
  }
};

}  // namespace

CMainMenuWidget::CMainMenuWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                                 const std::string& name, int value)
    : CWidget(parent, rect, false, name, ""), m_value(value) {}

CMainMenuWidget::~CMainMenuWidget() = default;

void CMainMenuWidget::CreateGameMenu() {
  // The indices below follow the order of this list. Moving or inserting a key means renumbering
  // them, or an owner would connect its action to the wrong button.
  const auto buttons = BuildButtons({kClose, kRestart, kEndLevel, kOptions, kQuit});
  m_closeButton = buttons[0];
  m_restartButton = buttons[1];
  m_endLevelButton = buttons[2];
  m_optionsButton = buttons[3];
  m_quitButton = buttons[4];
}

void CMainMenuWidget::CreatePlaybackMenu() {
  // The restart and clear-maps pointers are not assigned here and keep the null that BuildButtons
  // gave them.
  const auto buttons = BuildButtons({kClose, kEndPlayback, kOptions, kQuit});
  m_closeButton = buttons[0];
  m_endLevelButton = buttons[1];
  m_optionsButton = buttons[2];
  m_quitButton = buttons[3];
}

void CMainMenuWidget::CreateMapMenu() {
  const auto buttons = BuildButtons({kClose, kOptions, kClearMaps, kQuit});
  m_closeButton = buttons[0];
  m_optionsButton = buttons[1];
  m_clearMapsButton = buttons[2];
  m_quitButton = buttons[3];
}

std::vector<vemo::ui::CButtonWidget*> CMainMenuWidget::BuildButtons(
    const std::vector<std::string>& keys) {
  // A second set replaces the first one as a whole.
  delete m_panel;
  m_panel = nullptr;
  // The buttons went with the old panel, so their pointers are cleared too. Pointers an owner
  // fetched from the getters before this call are invalid now and have to be fetched and connected
  // again.
  m_closeButton = m_restartButton = m_endLevelButton = m_quitButton = nullptr;
  m_optionsButton = m_clearMapsButton = nullptr;
  m_keys = keys;

  const int count = static_cast<int>(keys.size());
  // Gaps lie only between buttons. Five buttons take 5 * 56 + 4 * 14 = 336 pixels; in an area 768
  // high starting at 0 they rest at (768 - 336) / 2 = 216 and start at 216 - 768 = -552.
  const int height = count * kButtonHeight + (count - 1) * kButtonGap;
  const vemo::CRect<int>& area = GetRect();
  const int left = area.x + (area.w - kButtonWidth) / 2;
  m_restingTop = area.y + (area.h - height) / 2;
  m_targetTop = m_restingTop;
  m_slidingOut = false;
  // The panel starts above the screen and slides down into place.
  const int top = m_restingTop - kSlideDistance;
  m_panel = new vemo::ui::CWidget(this, vemo::CRect<int>(left, top, kButtonWidth, height), false,
                                  "mainmenu buttons", "");

  std::vector<vemo::ui::CButtonWidget*> buttons;
  for (int i = 0; i < count; ++i) {
    // Buttons are placed in the same coordinates as the panel, not relative to it; each top lies
    // 56 + 14 = 70 pixels below the one before.
    const vemo::CRect<int> rect(left, top + i * (kButtonHeight + kButtonGap), kButtonWidth,
                                kButtonHeight);
    buttons.push_back(new CMenuButton(m_panel, rect, keys[i]));
  }
  for (vemo::ui::CButtonWidget* button : buttons) {
    if (button->GetName() == kOptions)
      button->onClick.Connect(this, &CMainMenuWidget::OnOptionsClicked, mySlotHolder);
    if (button->GetName() == kClearMaps)
      button->onClick.Connect(this, &CMainMenuWidget::OnClearMapsClicked, mySlotHolder);
  }
  return buttons;
}

void CMainMenuWidget::Update() {
  if (m_panel == nullptr) return;
  const int top = m_panel->GetRect().y;
  const int left = m_panel->GetRect().x;
  const int remaining = m_targetTop - top;
  if (remaining == 0) return;
  int step = remaining / 5;
  // Division drops the fraction, so with fewer than five pixels left the step would be 0 and the
  // panel would stop short, with IsSliding true for good. From 768 pixels away the first steps are
  // 153 and 123; the last few are single pixels, and the target is met exactly without
  // overshooting.
  if (step == 0) step = remaining > 0 ? 1 : -1;
  m_panel->MoveTo(vemo::CVector2<int>(left, top + step));
}

void CMainMenuWidget::SlideOut() {
  // The flag stays set after the panel has arrived, until a new set is built, so IsSlidingOut
  // together with a false IsSliding means the menu has left. The target is derived from the
  // resting place, so a second call does not send the panel further.
  m_slidingOut = true;
  m_targetTop = m_restingTop - kSlideDistance;
}

bool CMainMenuWidget::IsSliding() const {
  return m_panel != nullptr && m_panel->GetRect().y != m_targetTop;
}

void CMainMenuWidget::OnOptionsClicked() {
  // The options popup is not part of the game yet.
  vemo::CLog::GetSingletonPtr()->Debug() << "CMainMenuWidget - options are not available yet"
                                         << std::endl;
}

void CMainMenuWidget::OnClearMapsClicked() {
  vemo::CLog::GetSingletonPtr()->Debug() << "CMainMenuWidget - clearing the maps is not available yet"
                                         << std::endl;
}

}  // namespace tazzle
