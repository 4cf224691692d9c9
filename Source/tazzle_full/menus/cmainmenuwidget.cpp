/*
 * Builds the main menu and the four pause-style menus, slides the latter in from above, and holds
 * the free functions their buttons and sprites use. Each Create method lists its buttons as specs;
 * MakeButtons turns these into widgets stored by slot, and Finish sets the texts, connects the
 * common buttons and starts the slide, which Update then carries out step by step. What a slot
 * does depends on the menu's kind, and a menu need not fill them all, so code reading buttons must
 * allow for null.
 */
#include "tazzle_full/menus/cmainmenuwidget.h"

#include <cstdio>

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widgetspritesource.h"

namespace tazzle {

namespace {

const char kMainBlue[] = "data/gfx/ui/mainmenu_text_button_blue.xml";
const char kMainGreen[] = "data/gfx/ui/mainmenu_text_button_green.xml";
const char kMainYellow[] = "data/gfx/ui/mainmenu_text_button_yellow.xml";
const char kMainRed[] = "data/gfx/ui/mainmenu_text_button_red.xml";
const char kPauseBlue[] = "data/gfx/ui/pause_text_button_blue.xml";
const char kPauseGreen[] = "data/gfx/ui/pause_text_button_green.xml";
const char kPauseYellow[] = "data/gfx/ui/pause_text_button_yellow.xml";
const char kPauseRed[] = "data/gfx/ui/pause_text_button_red.xml";
const char kPauseClose[] = "data/gfx/ui/pause_close_button.xml";
const char kPauseBackground[] = "data/gfx/ui/pause_background.xml";
const char kPauseTitle[] = "data/gfx/ui/pause_title.png";

// Main-menu buttons are 522 x 60 at x 261, pause-menu text buttons 475 x 50
// at x 274, the close button 123 x 54 at (595, 565).
constexpr int kMainX = 261, kMainW = 522, kMainH = 60;
constexpr int kPauseX = 274, kPauseW = 475, kPauseH = 50;

// A menu button: the toolkit's push button whose text-sprite look has a
// backdrop picture; while the pointer is over it the backdrop is swapped for
// the look's "_over" picture beside it.
class CMenuButton : public vemo::ui::CButtonWidget {
 public:
  // Derives both picture names from the look: pause_text_button_blue.xml gives
  // pause_text_button_blue.png and pause_text_button_blue_over.png. A look without ".xml" leaves
  // both names empty, and ShowBackdrop then does nothing.
  CMenuButton(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect, const std::string& look)
      : CButtonWidget(parent, rect, false, "budget_button", look) {
    SetDoubleClickEnabled(false);
    const size_t dot = look.rfind(".xml");
    if (dot != std::string::npos) {
      m_backdrop = look.substr(0, dot) + ".png";
      m_backdropOver = look.substr(0, dot) + "_over.png";
    }
  }

  // The base class still receives every event after the swap, so the button's own handling goes on
  // as usual.
  void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
    if (event.type == vemo::ui::IEvent::event_mouse_enter) ShowBackdrop(m_backdropOver);
    if (event.type == vemo::ui::IEvent::event_mouse_leave) ShowBackdrop(m_backdrop);
    CButtonWidget::OnMouseEvent(event);
  }

 private:
  void ShowBackdrop(const std::string& fileName) {
    if (fileName.empty()) return;
    // Only sprites of the sprite factory live in the screen layer; a test's
    // recording sprites have no backdrop to swap.
    if (vemo::ui::GetWidgetSpriteSource() != vemo::ui::GetSpriteFactorySource()) return;
    // The cast gives null for a missing sprite as well as for one that is no text sprite, so one
    // test covers both.
    auto* text = dynamic_cast<vemo::CTextSprite*>(mySprite.Get());
    if (text == nullptr || text->GetBackdrop() == nullptr) return;
    text->SetBackdrop(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
    // The new backdrop takes the text's place, depth, alpha and view.
    if (vemo::ui::UsesScreenCoordinates()) text->SetUseCamera(false);
    // Setting the text's own depth and alpha again is what hands them on to the new backdrop;
    // these calls look idle but must stay.
    text->SetZ(text->GetZ());
    text->SetAlpha(text->GetAlpha());
    UpdateSprite();
  }

  std::string m_backdrop;
  std::string m_backdropOver;
};

// Decides whether the game and playback menus get their slot 2 button. It is asked while the menu
// is built, so a later change in the stars does not alter an open menu.
bool HasStars() {
  return CTazzleLevelList::GetSingletonPtr()->GetStarManager().GetStarCount(true) != 0;
}

void StartAlphaFade(const vemo::CSmartPtr<vemo::CSprite>& sprite, unsigned char target,
                    unsigned int duration) {
  // FadeOutSprite relies on this test, having none of its own.
  if (!sprite) return;
  // The animator owns the updater and itself.
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite.Get(), target, 1), duration,
                              "t", true);
}

}  // namespace

// Makes no buttons: one of the Create methods has to follow.
CMainMenuWidget::CMainMenuWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                                 const std::string& name, bool pauseMenu)
    : CWidget(parent, rect, false, name, ""), m_pauseMenu(pauseMenu) {
  m_slideTimer.Reset();
}

CMainMenuWidget::~CMainMenuWidget() = default;

vemo::ui::CButtonWidget* CMainMenuWidget::MakeButton(const CButtonSpec& spec) {
  return new CMenuButton(this, vemo::CRect<int>(spec.x, spec.y, spec.w, spec.h), spec.look);
}

// Keys are recorded in the order of the specs, not by slot: the game menu's begin with those of
// slots 0, 5 and 8. A second call on the same widget would add to the keys and overwrite the
// pointers of slots already filled.
void CMainMenuWidget::MakeButtons(const std::vector<CButtonSpec>& specs) {
  for (const CButtonSpec& spec : specs) {
    buttons[spec.slot] = MakeButton(spec);
    m_keys.push_back(spec.key);
  }
}

// Has to run before MakeButtons: a later child lies nearer than an earlier one, so a background
// made afterwards would cover the buttons.
void CMainMenuWidget::MakePauseDecor() {
  decor.push_back(new vemo::ui::CButtonWidget(this, vemo::CRect<int>(274, 119, 475, 529), false,
                                              "budget_button", kPauseBackground));
  decor.push_back(new vemo::ui::CButtonWidget(this, vemo::CRect<int>(438, 119, 146, 53), false,
                                              "budget_button", kPauseTitle));
}

void CMainMenuWidget::SetTexts(const std::vector<CButtonSpec>& specs) {
  for (const CButtonSpec& spec : specs) {
    vemo::ui::CButtonWidget* button = buttons[spec.slot];
    if (button == nullptr) continue;
    // A look that failed to load leaves the button without a sprite: it
    // still clicks, it only shows nothing.
    vemo::CSmartPtr<vemo::CSprite> sprite = button->GetSprite();
    if (sprite) sprite->SetText(GetLocalizedText(spec.key));
  }
}

// Needs the buttons in their slots already, since the texts and connections look them up there.
// The slide comes last, once the menu is complete; only the main menu goes without it.
void CMainMenuWidget::Finish(Kind kind, const std::vector<CButtonSpec>& specs, bool slide) {
  m_kind = kind;
  SetTexts(specs);
  ConnectCommonButtons();
  if (slide) SlideIn();
}

void CMainMenuWidget::CreateMainMenu(bool withContinue) {
  std::vector<CButtonSpec> specs;
  // Without this button slot 0 stays unfilled and the others keep their places; the row at y 349
  // is simply left free.
  if (withContinue) specs.push_back({0, kMainX, 349, kMainW, kMainH, kMainBlue, "LOL_CONTINUE"});
  specs.push_back({1, kMainX, 413, kMainW, kMainH, kMainGreen, "LOL_NEW_GAME"});
  specs.push_back({3, kMainX, 473, kMainW, kMainH, kMainYellow, "LOL_LEVEL_EDITOR"});
  specs.push_back({4, kMainX, 656, kMainW, kMainH, kMainRed, "LOL_QUIT"});
  specs.push_back({8, kMainX, 537, kMainW, kMainH, kMainBlue, "LOL_OPTIONS"});
  MakeButtons(specs);
  Finish(kMainMenu, specs, false);
}

void CMainMenuWidget::CreateGameMenu() {
  MakePauseDecor();
  std::vector<CButtonSpec> specs;
  specs.push_back({0, 595, 565, 123, 54, kPauseClose, "LOL_CLOSE"});
  specs.push_back({5, kPauseX, 269, kPauseW, kPauseH, kPauseBlue, "LOL_RESTART_LEVEL"});
  specs.push_back({8, kPauseX, 319, kPauseW, kPauseH, kPauseGreen, "LOL_OPTIONS"});
  // End level is offered only when there are stars, so buttons[2] may be null in this menu.
  if (HasStars())
    specs.push_back({2, kPauseX, 419, kPauseW, kPauseH, kPauseYellow, "LOL_END_LEVEL"});
  specs.push_back({4, kPauseX, 469, kPauseW, kPauseH, kPauseRed, "LOL_QUIT_TO_MENU"});
  MakeButtons(specs);
  Finish(kGameMenu, specs, true);
}

void CMainMenuWidget::CreatePlaybackMenu() {
  MakePauseDecor();
  // The game menu's layout without a restart button: slot 5 is left out and its row at y 269 stays
  // free.
  std::vector<CButtonSpec> specs;
  specs.push_back({0, 595, 565, 123, 54, kPauseClose, "LOL_CLOSE"});
  specs.push_back({8, kPauseX, 319, kPauseW, kPauseH, kPauseGreen, "LOL_OPTIONS"});
  if (HasStars())
    specs.push_back({2, kPauseX, 419, kPauseW, kPauseH, kPauseYellow, "LOL_END_PLAYBACK"});
  specs.push_back({4, kPauseX, 469, kPauseW, kPauseH, kPauseRed, "LOL_QUIT_TO_MENU"});
  MakeButtons(specs);
  Finish(kPlaybackMenu, specs, true);
}

void CMainMenuWidget::CreateEditorMenu() {
  MakePauseDecor();
  // Slots 2 and 5 load and clear a level here, where the game menu ends and restarts one, so
  // whoever handles them must go by the kind.
  const std::vector<CButtonSpec> specs = {
      {0, 595, 565, 123, 54, kPauseClose, "LOL_CLOSE"},
      {5, kPauseX, 219, kPauseW, kPauseH, kPauseBlue, "LOL_CLEAR_LEVEL"},
      {2, kPauseX, 269, kPauseW, kPauseH, kPauseGreen, "LOL_LOAD_LEVEL"},
      {6, kPauseX, 319, kPauseW, kPauseH, kPauseYellow, "LOL_SAVE_LEVEL"},
      {7, kPauseX, 369, kPauseW, kPauseH, kPauseRed, "LOL_UPLOAD_LEVEL"},
      {8, kPauseX, 469, kPauseW, kPauseH, kPauseGreen, "LOL_OPTIONS"},
      {4, kPauseX, 519, kPauseW, kPauseH, kPauseRed, "LOL_QUIT_TO_MENU"},
  };
  MakeButtons(specs);
  Finish(kEditorMenu, specs, true);
}

void CMainMenuWidget::CreateMapMenu() {
  MakePauseDecor();
  // Close sits in slot 2 here, not in slot 0 as in the other pause-style menus.
  const std::vector<CButtonSpec> specs = {
      {2, 595, 565, 123, 54, kPauseClose, "LOL_CLOSE"},
      {8, kPauseX, 319, kPauseW, kPauseH, kPauseBlue, "LOL_OPTIONS"},
      {9, kPauseX, 394, kPauseW, kPauseH, kPauseGreen, "LOL_CLEAR_MAPS"},
      {4, kPauseX, 469, kPauseW, kPauseH, kPauseRed, "LOL_QUIT_TO_MENU"},
  };
  MakeButtons(specs);
  // Done before Finish, so that the rectangles are converted before SlideIn lifts the menu.
  PlaceWidgetUnderCamera(buttons[2]);
  PlaceWidgetUnderCamera(buttons[4]);
  Finish(kMapMenu, specs, true);
}

// Slots 8 and 9 mean the same in every menu that has them, so they can be connected here without
// asking for the kind. Slot 9 exists in the map menu alone.
void CMainMenuWidget::ConnectCommonButtons() {
  if (buttons[8] != nullptr) buttons[8]->onClick.Connect(&OpenOptionsPopUp);
  if (buttons[9] != nullptr) buttons[9]->onClick.Connect(&ClearUserDrawnMaps);
}

// The widget must stand at its final place when this is called: that place becomes the target, and
// the widget is then lifted by kSlideDistance. Calling it on a menu already lifted would make the
// raised place the target.
void CMainMenuWidget::SlideIn() {
  const vemo::CRect<int>& rect = GetRect();
  m_target = vemo::CVector2<float>(static_cast<float>(rect.x), static_cast<float>(rect.y));
  m_current = vemo::CVector2<float>(static_cast<float>(rect.x),
                                    static_cast<float>(rect.y - kSlideDistance));
  m_slidingOut = false;
  // A menu above the screen must not be pushed back onto it.
  if (GetParent() == vemo::ui::CDesktopWidget::GetSingletonPtr())
    vemo::ui::CDesktopWidget::GetSingletonPtr()->SetClampChildren(false);
  MoveToXY(rect.x, rect.y - kSlideDistance);
}

// Starts from wherever the widget stands, even halfway through sliding in, and only sets the goal;
// the moving is left to Update.
void CMainMenuWidget::SlideOut() {
  const vemo::CRect<int>& rect = GetRect();
  m_current = vemo::CVector2<float>(static_cast<float>(rect.x), static_cast<float>(rect.y));
  m_target = vemo::CVector2<float>(static_cast<float>(rect.x),
                                   static_cast<float>(rect.y - kSlideDistance));
  m_slidingOut = true;
}

void CMainMenuWidget::Update() {
  // Resetting the timer drops any time beyond the 15 ms, so a slow frame still makes a single step
  // and the slide takes longer.
  if (m_slideTimer.GetMilliseconds() <= 15) return;
  m_slideTimer.Reset();
  const float dx = m_target.x - m_current.x;
  const float dy = m_target.y - m_current.y;
  // The distance is compared squared, so 0.1 stands for about 0.32 pixel. Each step covers 35% of
  // what is left: 100 pixels shrink to 65, then to 42.25. The rest gets ever smaller without
  // reaching zero by rule, hence the cut-off.
  if (dx * dx + dy * dy > 0.1f) {
    m_current.x += dx * 0.35f;
    m_current.y += dy * 0.35f;
    MoveToXY(static_cast<int>(m_current.x), static_cast<int>(m_current.y));
  } else {
    m_current = m_target;
  }
}

// Answers -50 when no sprite lies nearer than that; empty slots and widgets without a sprite are
// passed over.
int CMainMenuWidget::GetTopZ() const {
  int top = -50;
  const auto consider = [&top](const vemo::ui::CWidget* widget) {
    if (widget == nullptr) return;
    const vemo::CSmartPtr<vemo::CSprite> sprite = widget->GetSprite();
    if (sprite && sprite->GetZ() > top) top = sprite->GetZ();
  };
  for (int slot = 0; slot < 8; ++slot) consider(buttons[slot]);
  for (const vemo::ui::CButtonWidget* widget : decor) consider(widget);
  return top;
}

void OpenOptionsPopUp() {
  RunConsoleCommand("Game::OpenPopUp(popup_options)");
}

void ClearUserDrawnMaps() {
  RunConsoleCommand("Game::ClearUserDrawnMaps()");
  for (int n = 1; n <= 8; ++n) {
    // The fixed "0" suits one-digit numbers only: 8 gives island08, while 10 would give island010.
    const std::string name = "data/map/island0" + std::to_string(n) + "_drawing.xml";
    const std::string path = vemo::GetReadPath(name);
    // The installed drawing is read from its own name: no copy of the player's.
    if (path == name) continue;
    // Through the guarded opening: a link out of the game's folders or a FIFO
    // in the player's place is refused, and only the entry itself goes.
    vemo::WriteUserFile(path, " \n");
    // The result is not checked, so a file that cannot be deleted does not keep the loop from the
    // remaining islands.
    std::remove(path.c_str());
  }
  RunConsoleCommand("Game::ClearUserDrawnMaps()");
  RunConsoleCommand("Game::EscPressed()");
}

// Turns a rectangle given in screen pixels into camera coordinates, so that the widget covers the
// same part of the screen at any zoom. At zoom 2 the factor is 0.5 and a button of 123 x 54
// becomes 61 x 27. A second call would shrink it again, so call it once for each placing.
void PlaceWidgetUnderCamera(vemo::ui::CWidget* widget) {
  if (widget == nullptr || vemo::ui::UsesScreenCoordinates()) return;
  // A copy, because the size is still needed after MoveToXY and ResizeXY start changing the
  // widget.
  const vemo::CRect<int> rect = widget->GetRect();
  CCamera* camera = CCamera::GetSingletonPtr();
  const vemo::CVector2<float> p = camera->InverseTransform(vemo::CVector2<int>(rect.x, rect.y));
  const float f = 1.0f / camera->GetZoom();
  const int w = static_cast<int>(static_cast<float>(rect.w) * f);
  const int h = static_cast<int>(static_cast<float>(rect.h) * f);
  widget->MoveToXY(static_cast<int>(p.x), static_cast<int>(p.y));
  widget->ResizeXY(w, h);
  vemo::CSmartPtr<vemo::CSprite> sprite = widget->GetSprite();
  if (!sprite) return;
  // The sprite is scaled from its own size, which need not equal the widget's.
  const vemo::CRect<int> spriteRect = sprite->GetRect();
  sprite->Resize(static_cast<int>(static_cast<float>(spriteRect.w) * f),
                 static_cast<int>(static_cast<float>(spriteRect.h) * f));
}

void FadeInSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  // Tested here too, since SetAlpha comes before the test in StartAlphaFade.
  if (!sprite) return;
  sprite->SetAlpha(0);
  StartAlphaFade(sprite, 255, 2000);
}

// Starts from the sprite's present alpha, so a sprite still fading in does not first jump to full.
// The sprite is not released at the end, only faded to 0.
void FadeOutSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  StartAlphaFade(sprite, 0, 1200);
}

}  // namespace tazzle
