// The popup boxes over the common frame: the message box's texts, command
// and link; the new-star box; the frame's start position, depth, guarded
// close and one slot record per box class; and the confirm paths through the
// handler as the player meets them (Enter, the button, the text).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tazzle_full/menus/cmessagebox.h"
#include "tazzle_full/menus/cnewstarbox.h"
#include "tazzle_full/menus/coptionsbox.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/support/popupscene.h"
#include "tazzle_full/utils/consoletext.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/event.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/utils/signalslot/slotconnection.h"

namespace {

using tazzle::CMessageBox;
using tazzle::CPopUpBox;
using tazzle::CPopUpHandler;

class PopUpBoxesTest : public ::testing::Test {
 protected:
  // A handler with a message box of these texts, slid in until it stands.
  CMessageBox* OpenStanding(const std::vector<std::string>& texts) {
    handler.OpenPopUp(CPopUpHandler::kMessageBox, texts);
    scene.Step(&handler, 20);
    return dynamic_cast<CMessageBox*>(handler.GetCurrentPopUp());
  }

  tazzle_test::CPopUpScene scene;
  CPopUpHandler handler;
};

TEST_F(PopUpBoxesTest, TheMessageBoxShowsItsTextsAndStartsAboveTheScreen) {
  handler.OpenPopUp(CPopUpHandler::kMessageBox, {"Hello", "Game::ClosePopUp()"});
  auto* box = dynamic_cast<CMessageBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetRect(), vemo::CRect<int>(251, -300, 521, 171));
  EXPECT_EQ(box->GetName(), "connecting_to");
  EXPECT_EQ(box->GetParent(), vemo::ui::CDesktopWidget::GetSingletonPtr());
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[0]), "LOL_ERROR:");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[1]), "Hello");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetCloseButton()), "LOL_CLOSE");
  EXPECT_EQ(box->GetLabels()[1]->GetRect(), vemo::CRect<int>(251 + 48, -300 + 63, 424, 60));
  // Without an address the text takes no click.
  EXPECT_TRUE(box->GetLabels()[1]->onClick.GetConnections().empty());
  // Depth -40 is added to the z of the box's sprites and its children's.
  EXPECT_EQ(box->GetSprite()->GetZ(), CPopUpBox::kDepth + box->GetDepth());
  EXPECT_EQ(box->GetCloseButton()->GetSprite()->GetZ(),
            CPopUpBox::kDepth + box->GetCloseButton()->GetDepth());
  scene.Step(&handler, 18);
  EXPECT_EQ(box->GetRect().x, 251);
  EXPECT_EQ(box->GetRect().y, 249);  // the last place is 0.3 pixel short, truncated
  EXPECT_EQ(box->GetCloseButton()->GetRect().y, 249 + 124);
}

TEST_F(PopUpBoxesTest, ConfirmingSetsTheCloseFlagThenRunsTheCommandAndTheLinkOpensTheAddress) {
  struct Case {
    const char* how;
    std::vector<std::string> texts;
    std::vector<std::string> lines;
    std::vector<std::string> opened;
  } cases[] = {
      {"button", {"a", "Game::Reset()"}, {"Reset()"}, {}},
      {"enter", {"a", "Game::Reset()", "T"}, {"Reset()"}, {}},
      {"enter", {"a", "", "T"}, {}, {}},
      {"button", {"a", "Game::Reset()", "T", "https://example.org/"}, {"Reset()"}, {}},
      {"text", {"a", "Game::Reset()", "T", "https://example.org/"}, {}, {"https://example.org/"}},
      {"text", {"a", "Game::Reset()", "T", "file:///etc/passwd"}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " " + c.texts[1]);
    tazzle_test::RoutedLines().clear();
    scene.opened.clear();
    CMessageBox* box = OpenStanding(c.texts);
    ASSERT_NE(box, nullptr);
    const std::string how = c.how;
    if (how == "button") box->GetCloseButton()->onClick.Emit();
    if (how == "enter") handler.EnterPressed();
    if (how == "text") box->GetLabels()[1]->onClick.Emit();
    EXPECT_TRUE(box->IsCloseRequested());
    EXPECT_EQ(scene.Lines("Game"), c.lines);
    EXPECT_EQ(scene.opened, c.opened);
    // The next step closes it: it slides out and goes.
    scene.Step(&handler);
    EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);
    scene.Step(&handler, 20);
    EXPECT_EQ(handler.GetPreviousPopUp(), nullptr);
  }
}

TEST_F(PopUpBoxesTest, EscClosesWithoutTheCommandAndAButtonLineMayOpenTheNextBox) {
  CMessageBox* box = OpenStanding({"a", "Game::Reset()"});
  handler.ClosePopUp();
  EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);
  EXPECT_TRUE(scene.Lines("Game").empty());
  EXPECT_EQ(handler.GetPreviousPopUp(), box);

  // The button's line opens another box from inside the click: the clicked
  // one slides out and lives until it has left.
  CMessageBox* first = OpenStanding({"first", "Game::Next()"});
  first->GetCloseButton()->onClick.Emit();
  handler.OpenPopUp(CPopUpHandler::kNewStarBox, {});  // what the line would do
  EXPECT_EQ(handler.GetPreviousPopUp(), first);
  EXPECT_NE(dynamic_cast<tazzle::CNewStarBox*>(handler.GetCurrentPopUp()), nullptr);
  EXPECT_TRUE(first->GetCloseButton()->onClick.GetConnections().size() == 1u);
}

// A question: "Yes" where the one button was, left of the middle, runs the
// line; "No" right of it and Esc close the box and run nothing.
TEST_F(PopUpBoxesTest, AQuestionsYesRunsItsLineAndNoOrEscOnlyClose) {
  for (const char* how : {"yes", "enter", "no", "esc"}) {
    SCOPED_TRACE(how);
    tazzle_test::RoutedLines().clear();
    handler.OpenPopUp(CPopUpHandler::kQuestion, {"Sure?", "Game::Reset()", "New game"});
    scene.Step(&handler, 20);
    auto* box = dynamic_cast<CMessageBox*>(handler.GetCurrentPopUp());
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetNoButton(), nullptr);
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[0]), "New game");
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[1]), "Sure?");
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetCloseButton()), "LOL_YES");
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetNoButton()), "LOL_NO");
    const vemo::CRect<int> at = box->GetRect();
    EXPECT_EQ(box->GetCloseButton()->GetRect(), vemo::CRect<int>(at.x + 140, at.y + 124, 109, 43));
    EXPECT_EQ(box->GetNoButton()->GetRect(), vemo::CRect<int>(at.x + 272, at.y + 124, 109, 43));
    const std::string answer = how;
    if (answer == "yes") box->GetCloseButton()->onClick.Emit();
    if (answer == "enter") handler.EnterPressed();
    if (answer == "no") box->GetNoButton()->onClick.Emit();
    if (answer == "esc") handler.ClosePopUp();
    const bool yes = answer == "yes" || answer == "enter";
    EXPECT_EQ(scene.Lines("Game"),
              yes ? std::vector<std::string>{"Reset()"} : std::vector<std::string>{});
    scene.Step(&handler, 20);
    EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);
  }
  // A plain message box has no second button; a question without its line
  // opens nothing.
  EXPECT_EQ(OpenStanding({"a", ""})->GetNoButton(), nullptr);
  CPopUpHandler other;
  other.OpenPopUp(CPopUpHandler::kQuestion, {"Sure?"});
  EXPECT_EQ(other.GetCurrentPopUp(), nullptr);
}

// A click on a sliding box, meant for what stood there before, reaches none
// of its controls; once the box stands, the same click does.
TEST_F(PopUpBoxesTest, ASlidingBoxTakesNoClick) {
  const auto click = [](vemo::ui::CWidget* button) {
    const vemo::CRect<int> r = button->GetRect();
    for (int type :
         {vemo::ui::IEvent::event_mouse_button_down, vemo::ui::IEvent::event_mouse_button_up}) {
      vemo::ui::CMouseEvent event(type, r.x + r.w / 2, r.y + r.h / 2, 1, nullptr);
      vemo::ui::CDesktopWidget::GetSingletonPtr()->HandleEvent(event);
    }
  };
  vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
  handler.OpenPopUp(CPopUpHandler::kMessageBox, {"a", "Game::Reset()"});
  auto* box = dynamic_cast<CMessageBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  scene.Step(&handler, 12);
  ASSERT_TRUE(box->IsMoving());
  ASSERT_GT(box->GetCloseButton()->GetRect().y, 0);
  click(box->GetCloseButton());
  EXPECT_FALSE(box->IsCloseRequested());
  EXPECT_TRUE(scene.Lines("Game").empty());
  scene.Step(&handler, 10);
  ASSERT_FALSE(box->IsMoving());
  click(box->GetCloseButton());
  EXPECT_TRUE(box->IsCloseRequested());
  EXPECT_EQ(scene.Lines("Game"), std::vector<std::string>{"Reset()"});
}

TEST_F(PopUpBoxesTest, TheNewStarBoxShowsItsLocalisedLinesAndOkClosesIt) {
  handler.OpenPopUp(CPopUpHandler::kNewStarBox, {});
  auto* box = dynamic_cast<tazzle::CNewStarBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetHeadline()), "LOL_YOUVE_EARNED_A");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetSecondLine()), "LOL_FOR_DOING_MULTIPLE");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetOkButton()), "LOL_OK");
  EXPECT_EQ(box->GetOutPosition(), tazzle::IPopUpWindow::Position(251.0f, -300.0f));
  handler.EnterPressed();
  scene.Step(&handler, 20);
  handler.EnterPressed();  // Enter does nothing
  EXPECT_FALSE(box->IsCloseRequested());
  box->GetOkButton()->onClick.Emit();
  EXPECT_TRUE(box->IsCloseRequested());
}

TEST_F(PopUpBoxesTest, ABoxWithoutTheGuardKeepsAnEarlyCloseAndTheGuardedOneDropsIt) {
  handler.OpenPopUp(CPopUpHandler::kNewStarBox, {});
  auto* star = dynamic_cast<tazzle::CNewStarBox*>(handler.GetCurrentPopUp());
  star->GetOkButton()->onClick.Emit();  // still sliding in
  scene.Step(&handler, 5);
  EXPECT_EQ(handler.GetCurrentPopUp(), star);
  scene.Step(&handler, 15);
  EXPECT_EQ(handler.GetCurrentPopUp(), nullptr);  // closed once it stood

  handler.OpenPopUp(CPopUpHandler::kOptions, {});
  auto* options = dynamic_cast<tazzle::COptionsBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(options, nullptr);
  options->GetCloseButton()->onClick.Emit();
  EXPECT_FALSE(options->IsCloseRequested());
  scene.Step(&handler, 30);
  EXPECT_EQ(handler.GetCurrentPopUp(), options);
  options->GetCloseButton()->onClick.Emit();
  EXPECT_TRUE(options->IsCloseRequested());
}

TEST_F(PopUpBoxesTest, BoxesOfOneClassShareOneSlotRecord) {
  CMessageBox first(vemo::ui::CDesktopWidget::GetSingletonPtr(), "a", "", "t", "");
  CMessageBox second(vemo::ui::CDesktopWidget::GetSingletonPtr(), "b", "", "t", "");
  EXPECT_EQ(vemo::vss::VSSObject<CMessageBox>::GetSingletonPtr(),
            vemo::vss::VSSObject<CMessageBox>::GetSingletonPtr());
  EXPECT_NE(static_cast<void*>(vemo::vss::VSSObject<CMessageBox>::GetSingletonPtr()),
            static_cast<void*>(vemo::vss::VSSObject<tazzle::CNewStarBox>::GetSingletonPtr()));
  // Deleting a box cuts its bindings from the signals it was bound to.
  auto* third = new CMessageBox(vemo::ui::CDesktopWidget::GetSingletonPtr(), "c", "", "t", "");
  vemo::ui::CButtonWidget outside(vemo::ui::CDesktopWidget::GetSingletonPtr(),
                                  vemo::CRect<int>(0, 0, 10, 10), false, "outside", "");
  outside.onClick.Connect(third, &CMessageBox::OnButtonClicked, third->GetSlotHolder());
  delete third;
  EXPECT_TRUE(outside.onClick.GetConnections().empty());
}

TEST_F(PopUpBoxesTest, ConsoleTextsLoseTheirQuotesAndPathsWithThemAreRefused) {
  EXPECT_EQ(tazzle::QuoteConsoleText("Say \"hi\"\n\tnow"), "\"Say hi  now\"");
  std::string quoted = "kept";
  EXPECT_FALSE(tazzle::QuoteConsolePath("data/a\".xml", &quoted));
  EXPECT_FALSE(tazzle::QuoteConsolePath("data/a\n.xml", &quoted));
  EXPECT_EQ(quoted, "kept");
  EXPECT_EQ(scene.log.Count("Refused file name in a console line: data/a\\n.xml"), 1);
  EXPECT_TRUE(tazzle::QuoteConsolePath("data/levels/a b.xml", &quoted));
  EXPECT_EQ(quoted, "\"data/levels/a b.xml\"");
}

}  // namespace
