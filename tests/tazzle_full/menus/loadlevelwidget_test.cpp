// The load-level screen over a list of eleven levels: a numbered button for
// each at a 122-pixel pitch, the arrows' stops, the level-chosen signal once
// per press, and one close however often the exit is pressed; with the
// shipped art every number card's backdrop stands in front of the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/menus/cloadlevelwidget.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

struct CChoices {
  void Chosen(int position) { positions.push_back(position); }
  vemo::CSlotHolder& GetSlotHolder() { return holder; }
  std::vector<int> positions;
  vemo::CSlotHolder holder;
};

class LoadLevelWidgetTest : public ::testing::Test {
 protected:
  LoadLevelWidgetTest() : clock(vemo::testing::InstallFakeClock(4000)) {
    std::filesystem::create_directories("data");
    std::ofstream list("data/level_list.xml");
    list << "<LevelList version=\"2\">";
    for (int i = 1; i <= 11; ++i)
      list << "<Level position=\"" << i << "\" filename=\"data/levels/l" << i << ".xml\"/>";
    list << "</LevelList>\n";
    list.close();
    desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
    desktop->ResizeXY(1024, 768);
    widget = new tazzle::CLoadLevelWidget(desktop, vemo::CRect<int>(0, 0, 1024, 768),
                                          "loadgame Window");
    widget->LevelChosen.Connect(&choices, &CChoices::Chosen);
  }
  ~LoadLevelWidgetTest() override {
    delete widget;
    for (int i = 0; i < 500 && tazzle::IsBlackFaderRunning(); ++i) {
      clock->Advance(10);
      vemo::CFakeThread::UpdateAll(0);
    }
    delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }
  std::vector<int> RowX() const {
    std::vector<int> xs;
    for (const auto* button : widget->levelButtons) xs.push_back(button->GetRect().x);
    return xs;
  }

  tazzle_test::CGameTestEnvironment env;
  vemo::testing::CFakeClock* clock;
  vemo::ui::CDesktopWidget* desktop = nullptr;
  tazzle::CLoadLevelWidget* widget = nullptr;
  CChoices choices;
};

TEST_F(LoadLevelWidgetTest, EveryLevelHasItsNumberedButtonInOneRow) {
  ASSERT_EQ(tazzle::CTazzleLevelList::GetSingletonPtr()->GetLevelCount(), 12);
  ASSERT_EQ(widget->levelButtons.size(), 11u);
  for (int i = 0; i < 11; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(widget->levelButtons[i]->GetRect(), vemo::CRect<int>(92 + 122 * i, 603, 112, 125));
    EXPECT_EQ(widget->levelButtons[i]->GetId(), i + 1);
  }
  EXPECT_EQ(widget->previousButton->GetRect(), vemo::CRect<int>(20, 496, 60, 86));
  EXPECT_EQ(widget->nextButton->GetRect(), vemo::CRect<int>(944, 496, 60, 86));
  EXPECT_EQ(widget->exitButton->GetRect(), vemo::CRect<int>(20, 85, 143, 132));
}

TEST_F(LoadLevelWidgetTest, TheArrowsScrollByOneButtonUntilTheRowsEndsAreOnTheScreen) {
  widget->previousButton->onClick.Emit();  // at its leftmost place already
  EXPECT_EQ(RowX().front(), 92);
  // The last button goes 1312, 1190, 1068, 946, 824, and stops there.
  const int expected[] = {1190, 1068, 946, 824, 824};
  for (int x : expected) {
    widget->nextButton->onClick.Emit();
    EXPECT_EQ(RowX().back(), x);
  }
  for (int i = 0; i < 6; ++i) widget->previousButton->onClick.Emit();
  EXPECT_EQ(RowX().front(), 92);
  EXPECT_EQ(RowX().back(), 1312);
}

TEST_F(LoadLevelWidgetTest, ANumberIsChosenOncePerPressAndTheExitClosesOnce) {
  widget->levelButtons[2]->onClick.Emit(3);
  widget->levelButtons[2]->onClick.Emit(3);
  widget->levelButtons[10]->onClick.Emit(11);
  EXPECT_EQ(choices.positions, std::vector<int>({3, 3, 11}));
  EXPECT_FALSE(widget->closing);
  clock->Advance(250);
  widget->exitButton->onClick.Emit();
  EXPECT_TRUE(widget->closing);
  EXPECT_EQ(widget->closeStart, 250);
  EXPECT_TRUE(tazzle::IsBlackFaderRunning());
  clock->Advance(300);
  widget->exitButton->onClick.Emit();
  widget->Close();
  EXPECT_EQ(widget->closeStart, 250);
  // Still taking clicks while it fades.
  widget->levelButtons[0]->onClick.Emit(1);
  EXPECT_EQ(choices.positions.back(), 1);
}

// A number card is a text sprite whose backdrop lies one step behind its
// text. The page (the widget's own sprite) lies behind every card, the
// first card's backdrop included: a backdrop level with the page would be
// drawn under it or over it by chance, and that card would show its number
// alone.
TEST_F(LoadLevelWidgetTest, EveryNumberCardsBackdropIsInFrontOfThePage) {
  delete widget;
  for (const char* file :
       {"data/gfx/ui/loadmenu_background.xml", "data/gfx/ui/loadmenu_background.png",
        "data/gfx/ui/loadmenu_levelnum.xml", "data/gfx/ui/loadmenu_levelnum.png",
        "data/gfx/ui/loadmenu_prev_button.xml", "data/gfx/ui/loadmenu_prev_button.png",
        "data/gfx/ui/loadmenu_next_button.xml", "data/gfx/ui/loadmenu_next_button.png",
        "data/gfx/ui/loadmenu_exit_button.xml", "data/gfx/ui/loadmenu_exit_button.png",
        "data/fonts/sans_bold_24.ogf", "data/fonts/sans_bold_24.png"}) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::filesystem::copy_file(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/" + file, file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  // The widgets' sprites from the sprite factory, as in the game.
  struct CFactorySprites {
    CFactorySprites() { vemo::ui::SetWidgetSpriteSource(vemo::ui::GetSpriteFactorySource()); }
    ~CFactorySprites() { vemo::ui::SetWidgetSpriteSource(nullptr); }
  } factorySprites;
  widget = new tazzle::CLoadLevelWidget(desktop, vemo::CRect<int>(0, 0, 1024, 768),
                                        "loadgame Window");
  const vemo::CSmartPtr<vemo::CSprite> page = widget->GetSprite();
  ASSERT_TRUE(page);
  ASSERT_EQ(widget->levelButtons.size(), 11u);
  for (size_t i = 0; i < widget->levelButtons.size(); ++i) {
    SCOPED_TRACE(i + 1);
    const vemo::CSmartPtr<vemo::CSprite> card = widget->levelButtons[i]->GetSprite();
    auto* text = dynamic_cast<vemo::CTextSprite*>(card.Get());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->GetBackdrop(), nullptr);
    // A smaller z is nearer.
    EXPECT_LT(text->GetBackdrop()->GetZ(), page->GetZ());
    EXPECT_LT(card->GetZ(), text->GetBackdrop()->GetZ());
  }
  // The cards go while the sprite source is still installed.
  delete widget;
  widget = nullptr;
}

}  // namespace
