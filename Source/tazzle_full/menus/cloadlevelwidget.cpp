#include "tazzle_full/menus/cloadlevelwidget.h"

#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/gfx/sprite.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"

namespace tazzle {

namespace {

// Where a button of the row stands: its sprite's x, or its own without one.
int ButtonX(const vemo::ui::CWidget* button) {
  const vemo::CSmartPtr<vemo::CSprite> sprite = button->GetSprite();
  return sprite ? sprite->GetRect().x : button->GetRect().x;
}

}  // namespace

CLoadLevelWidget::CLoadLevelWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect,
                                   const std::string& name)
    : CWidget(parent, rect, false, name, "data/gfx/ui/loadmenu_background.xml") {
  timer.Reset();
  CreateLayout();
}

CLoadLevelWidget::~CLoadLevelWidget() = default;

void CLoadLevelWidget::CreateLayout() {
  // The arrows and the exit come first. Each child lies one step nearer
  // than the one before it, the first one step nearer than the page, and a
  // number card's backdrop lies one step behind its card: as the first
  // child, a card's backdrop would lie level with the page and be hidden
  // by it. The plain buttons take that place.
  previousButton = new vemo::ui::CButtonWidget(this, vemo::CRect<int>(20, 496, 60, 86), false,
                                               "prev_button", "data/gfx/ui/loadmenu_prev_button.xml");
  nextButton = new vemo::ui::CButtonWidget(this, vemo::CRect<int>(944, 496, 60, 86), false,
                                           "next_button", "data/gfx/ui/loadmenu_next_button.xml");
  exitButton = new vemo::ui::CButtonWidget(this, vemo::CRect<int>(20, 85, 143, 132), false,
                                           "exit_button", "data/gfx/ui/loadmenu_exit_button.xml");
  const int count = CTazzleLevelList::GetSingletonPtr()->GetLevelCount();
  // Position 0 is the list's placeholder; every level after it gets its
  // number, the last one too.
  for (int i = 1; i <= count - 1; ++i) {
    auto* button = new vemo::ui::CModifiedButtonWidget(
        this, vemo::CRect<int>(92 + kPitch * (i - 1), 603, 112, 125), false, "load_button",
        "data/gfx/ui/loadmenu_levelnum.xml", i);
    if (vemo::CSmartPtr<vemo::CSprite> sprite = button->GetSprite())
      sprite->SetText(std::to_string(i) + "\n");
    levelButtons.push_back(button);
  }
  ConnectEvents();
}

void CLoadLevelWidget::ConnectEvents() {
  if (previousButton != nullptr) previousButton->onClick.Connect(this, &CLoadLevelWidget::OnPrevClicked);
  if (nextButton != nullptr) nextButton->onClick.Connect(this, &CLoadLevelWidget::OnNextClicked);
  if (exitButton != nullptr) exitButton->onClick.Connect(this, &CLoadLevelWidget::Close);
  for (vemo::ui::CModifiedButtonWidget* button : levelButtons)
    button->onClick.Connect(this, &CLoadLevelWidget::OnLevelButtonClicked);
}

void CLoadLevelWidget::OnLevelButtonClicked(int position) {
  vemo::vss::EmitSignal1(LevelChosen, position);
}

void CLoadLevelWidget::OnPrevClicked() {
  if (levelButtons.empty() || ButtonX(levelButtons.front()) > 91) return;
  for (vemo::ui::CModifiedButtonWidget* button : levelButtons) button->MoveByXY(kPitch, 0);
}

void CLoadLevelWidget::OnNextClicked() {
  if (levelButtons.empty() || ButtonX(levelButtons.back()) <= 1024 - kPitch) return;
  for (vemo::ui::CModifiedButtonWidget* button : levelButtons) button->MoveByXY(-kPitch, 0);
}

void CLoadLevelWidget::Close() {
  if (closing) return;
  closing = true;
  closeStart = static_cast<int>(timer.GetMilliseconds());
  FadeToBlack(1400);
}

}  // namespace tazzle
