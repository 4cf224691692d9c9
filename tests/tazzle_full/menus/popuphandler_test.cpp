// The popup window's easing and the popup handler: the step count of a
// slide, the 17 ms pacing on the application timer, Esc and Enter while
// sliding and standing, replacing and closing (deletion only in later
// updates), requests that open nothing, the played-time box, the sign-up
// positions, and a box deleted with the desktop before its handler.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tazzle_full/menus/clevelsolutionswidget.h"
#include "tazzle_full/menus/cmessagebox.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/menus/ipopupwindow.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"

namespace {

using tazzle::CPopUpHandler;
using tazzle::IPopUpWindow;
using Position = IPopUpWindow::Position;

// Counts what is done to it; its deaths are counted in `deaths`.
class CFakePopUp : public IPopUpWindow {
 public:
  CFakePopUp(const Position& out, const Position& in, std::vector<std::string>* deaths,
             std::string name)
      : IPopUpWindow(out, in), m_deaths(deaths), m_name(std::move(name)) {}
  ~CFakePopUp() override {
    if (m_deaths != nullptr) m_deaths->push_back(m_name);
  }
  void SetPosition(const Position& position) override {
    ++placed;
    lastPlaced = position;
  }
  void OnEscPressed() override { ++escapes; }
  void OnEnterPressed() override { ++enters; }

  int placed = 0;
  int escapes = 0;
  int enters = 0;
  Position lastPlaced;

 private:
  std::vector<std::string>* m_deaths;
  std::string m_name;
};

float Distance(const Position& a, const Position& b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

class PopUpHandlerTest : public ::testing::Test {
 protected:
  CFakePopUp* Login(const std::string& name = "login") {
    return new CFakePopUp(Position(276.0f, -300.0f), Position(276.0f, 250.0f), &deaths, name);
  }
  static bool HasStopWidget() {
    return vemo::ui::CDesktopWidget::GetSingletonPtr()->FindByName("stop_events") != nullptr;
  }

  tazzle_test::CPopUpScene scene;
  std::vector<std::string> deaths;
};

TEST_F(PopUpHandlerTest, ASlideTakesItsStepsAndTheLastStepStoresTheTargetWithoutPlacing) {
  struct Case {
    Position out, in;
    int steps;
  } cases[] = {
      {{276.0f, -300.0f}, {276.0f, 250.0f}, 18},  // 550 pixels
      {{270.0f, -800.0f}, {270.0f, 60.0f}, 19},   // 860 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    CFakePopUp popUp(c.out, c.in, nullptr, "");
    popUp.MoveIn();
    for (int i = 0; i < c.steps; ++i) popUp.Update();
    EXPECT_FALSE(popUp.IsMoving());
    EXPECT_EQ(popUp.placed, c.steps);
    EXPECT_LT(Distance(popUp.lastPlaced, c.in), 0.32f);
    EXPECT_GT(Distance(popUp.lastPlaced, c.in), 0.0f);
    popUp.Update();
    EXPECT_EQ(popUp.placed, c.steps);
    EXPECT_EQ(popUp.GetPosition(), c.in);
    // One step fewer is still moving.
    CFakePopUp shorter(c.out, c.in, nullptr, "");
    shorter.MoveIn();
    for (int i = 0; i + 1 < c.steps; ++i) shorter.Update();
    EXPECT_TRUE(shorter.IsMoving());
  }
}

TEST_F(PopUpHandlerTest, TheHandlerStepsAtMostEvery17MillisecondsOfTheApplicationTimer) {
  CPopUpHandler handler;
  EXPECT_FALSE(handler.IsFinished());
  EXPECT_TRUE(HasStopWidget());
  CFakePopUp* login = Login();
  handler.SetCurrentPopUp(login);
  for (unsigned int wait : {16u, 0u, 1u}) {
    scene.clock->Advance(wait);
    handler.Update();
  }
  EXPECT_EQ(login->placed, 1);  // the 17th millisecond made one step
  scene.Step(&handler, 17);
  EXPECT_EQ(login->placed, 18);
  EXPECT_FALSE(login->IsMoving());
  // A paused application timer (the window lost its focus) stops it.
  CFakePopUp* other = Login("other");
  handler.SetCurrentPopUp(other);
  vemo::CGlobalAppTimer::GetSingletonPtr()->Pause();
  scene.Step(&handler, 5);
  EXPECT_EQ(other->placed, 0);
  vemo::CGlobalAppTimer::GetSingletonPtr()->Resume();
  scene.Step(&handler);
  EXPECT_EQ(other->placed, 1);
}

TEST_F(PopUpHandlerTest, EscWhileSlidingInKeepsThePopUpAndEscStandingClosesIt) {
  auto* handler = new CPopUpHandler;
  CFakePopUp* login = Login();
  handler->SetCurrentPopUp(login);
  scene.Step(handler, 3);
  handler->ClosePopUp();
  handler->EnterPressed();
  EXPECT_EQ(login->escapes, 1);
  EXPECT_EQ(login->enters, 0);  // Enter waits until it stands
  EXPECT_EQ(handler->GetCurrentPopUp(), login);
  scene.Step(handler, 15);
  EXPECT_FALSE(login->IsMoving());
  EXPECT_EQ(login->GetTargetPosition(), Position(276.0f, 250.0f));
  handler->EnterPressed();
  EXPECT_EQ(login->enters, 1);

  handler->ClosePopUp();
  EXPECT_EQ(login->escapes, 2);
  EXPECT_EQ(handler->GetCurrentPopUp(), nullptr);
  EXPECT_EQ(handler->GetPreviousPopUp(), login);
  scene.Step(handler, 17);
  EXPECT_TRUE(deaths.empty());
  EXPECT_FALSE(handler->IsFinished());
  scene.Step(handler);  // the 18th step: it arrives, goes, and the handler ends
  EXPECT_EQ(deaths, (std::vector<std::string>{"login"}));
  EXPECT_TRUE(handler->IsFinished());
  delete handler;
  EXPECT_FALSE(HasStopWidget());
}

// A reply that comes before its connecting box stands still still closes it.
TEST_F(PopUpHandlerTest, TheClosingLineWhileSlidingInClosesThePopUpOnceItStands) {
  auto* handler = new CPopUpHandler;
  CFakePopUp* login = Login();
  handler->SetCurrentPopUp(login);
  scene.Step(handler, 3);
  handler->ClosePopUpWhenStill();
  EXPECT_EQ(handler->GetCurrentPopUp(), login);
  scene.Step(handler, 15);  // it arrives, and the next update slides it out
  scene.Step(handler);
  EXPECT_EQ(handler->GetCurrentPopUp(), nullptr);
  EXPECT_EQ(handler->GetPreviousPopUp(), login);
  scene.Step(handler, 18);
  EXPECT_EQ(deaths, (std::vector<std::string>{"login"}));
  EXPECT_TRUE(handler->IsFinished());
  delete handler;
}

TEST_F(PopUpHandlerTest, ReplacedPopUpsAreDeletedOnlyInLaterUpdates) {
  CPopUpHandler handler;
  handler.SetCurrentPopUp(Login("first"));
  scene.Step(&handler);
  handler.SetCurrentPopUp(Login("second"));
  scene.Step(&handler);
  handler.SetCurrentPopUp(Login("third"));
  // The second goes back from where it stood; the first was still sliding away: it goes at the next update, not now.
  EXPECT_TRUE(deaths.empty());
  EXPECT_EQ(handler.GetPreviousPopUp()->GetOutPosition(), Position(276.0f, -300.0f));
  handler.Update();  // within 17 ms: no step, but the deletion
  EXPECT_EQ(deaths, (std::vector<std::string>{"first"}));
  scene.Step(&handler, 14);
  EXPECT_EQ(deaths.size(), 1u);
  scene.Step(&handler);
  EXPECT_EQ(deaths, (std::vector<std::string>{"first", "second"}));
  ASSERT_NE(handler.GetCurrentPopUp(), nullptr);
  EXPECT_FALSE(handler.IsFinished());
}

TEST_F(PopUpHandlerTest, AMessageBoxOpenedWhileALoginBoxSlidesOutKeepsTheHandler) {
  CPopUpHandler handler;
  handler.SetCurrentPopUp(Login());
  scene.Step(&handler, 18);
  handler.ClosePopUp();
  scene.Step(&handler, 2);
  handler.OpenPopUp(CPopUpHandler::kMessageBox, {"Hello", ""});
  scene.Step(&handler, 16);
  EXPECT_EQ(deaths, (std::vector<std::string>{"login"}));
  scene.Step(&handler, 30);
  EXPECT_FALSE(handler.IsFinished());
  EXPECT_NE(dynamic_cast<tazzle::CMessageBox*>(handler.GetCurrentPopUp()), nullptr);
}

TEST_F(PopUpHandlerTest, RequestsThatOpenNothingEndTheHandlerAtItsNextUpdate) {
  const std::vector<std::pair<unsigned int, std::vector<std::string>>> requests = {
      {CPopUpHandler::kMessageBox, {"Only a text"}},
      {CPopUpHandler::kMessageBox, {}},
      {14, {"a", "b"}},
      {CPopUpHandler::kQuestion, {"Only a question"}},
      {8, {"a"}},  // a number without a box of its own is a message box
  };
  for (const auto& request : requests) {
    SCOPED_TRACE(request.first);
    auto* handler = new CPopUpHandler;
    handler->OpenPopUp(request.first, request.second);
    EXPECT_EQ(handler->GetCurrentPopUp(), nullptr);
    EXPECT_FALSE(handler->IsFinished());
    handler->Update();
    EXPECT_TRUE(handler->IsFinished());
    delete handler;
    EXPECT_FALSE(HasStopWidget());
  }
  // A number without a box of its own and two texts: a message box.
  CPopUpHandler handler;
  handler.OpenPopUp(9, {"text", "Game::Later()", "Title"});
  auto* box = dynamic_cast<tazzle::CMessageBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[0]), "Title");
}

TEST_F(PopUpHandlerTest, TheTimePlayedBoxShowsTheLevelStatisticsTime) {
  CPopUpHandler handler;
  handler.OpenPopUp(CPopUpHandler::kTimePlayed, {});
  EXPECT_EQ(scene.log.Count("Time: 0"), 1);
  auto* box = dynamic_cast<tazzle::CMessageBox*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]), tazzle::FormatTime(0));
  EXPECT_EQ(box->GetCommand(), "Game::ClosePopUp()");
  EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[0]),
            tazzle::GetLocalizedText("LOL_TIME:"));

  vemo::CSingleton<tazzle::CLevelStats>::GetSingletonPtr()->time = 61230;
  handler.OpenPopUp(CPopUpHandler::kTimePlayed, {});
  EXPECT_EQ(scene.log.Count("Time: 61230"), 1);
  box = dynamic_cast<tazzle::CMessageBox*>(handler.GetCurrentPopUp());
  EXPECT_EQ(tazzle::CPopUpBox::GetChildText(box->GetLabels()[1]), tazzle::FormatTime(61230));
  vemo::CSingleton<tazzle::CLevelStats>::SetSingletonPtr(nullptr);
}

TEST_F(PopUpHandlerTest, TheSignUpBoxIsPlacedByItsTwoTextsOrStandsAtItsDefault) {
  struct Case {
    std::vector<std::string> texts;
    Position out, in;
  } cases[] = {
      {{"100", "200"}, {100.0f, -400.0f}, {100.0f, 200.0f}},
      {{"100", ""}, {265.0f, -400.0f}, {265.0f, 250.0f}},
      {{"", "200"}, {265.0f, -400.0f}, {265.0f, 250.0f}},
      {{}, {265.0f, -400.0f}, {265.0f, 250.0f}},
      {{"543.5", "x"}, {543.5f, -400.0f}, {543.5f, 0.0f}},
  };
  for (const Case& c : cases) {
    CPopUpHandler handler;
    handler.OpenPopUp(CPopUpHandler::kRegister, c.texts);
    IPopUpWindow* box = handler.GetCurrentPopUp();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetOutPosition(), c.out);
    EXPECT_EQ(box->GetInPosition(), c.in);
    EXPECT_EQ(box->GetTargetPosition(), c.in);
  }
}

TEST_F(PopUpHandlerTest, PopUpElevenIsTheSolutionsPopupOfItsLevelWithoutAListener) {
  CPopUpHandler handler;
  handler.OpenPopUp(11, {"data/levels/level_02.xml"});
  auto* box = dynamic_cast<tazzle::CLevelSolutionsWidget*>(handler.GetCurrentPopUp());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetLevelFile(), "data/levels/level_02.xml");
  EXPECT_NE(box->GetPlayPage(), nullptr);
  EXPECT_EQ(box->GetSolutionsPage(), nullptr);
  EXPECT_EQ(box->GetOutPosition(), Position(270.0f, -800.0f));
  EXPECT_EQ(box->GetInPosition(), Position(270.0f, 60.0f));
  // Without a listener the play button only closes it.
  box->OnPlayLevel();
  EXPECT_TRUE(box->IsCloseRequested());
}

TEST_F(PopUpHandlerTest, ABoxDeletedWithTheDesktopLeavesItsHandlerWithoutIt) {
  auto* handler = new CPopUpHandler;
  handler->OpenPopUp(CPopUpHandler::kMessageBox, {"Bye", ""});
  scene.Step(handler, 5);
  handler->OpenPopUp(CPopUpHandler::kMessageBox, {"Again", ""});
  // The UI task ends first at program exit: the desktop takes its widgets.
  delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  EXPECT_EQ(handler->GetCurrentPopUp(), nullptr);
  EXPECT_EQ(handler->GetPreviousPopUp(), nullptr);
  EXPECT_EQ(handler->GetStopWidget(), nullptr);
  handler->ClosePopUp();
  handler->Update();
  EXPECT_TRUE(handler->IsFinished());
  delete handler;
}

}  // namespace
