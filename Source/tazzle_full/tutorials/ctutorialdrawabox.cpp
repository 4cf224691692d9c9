/*
 * Turns each player event into a request to end one particular page, and drops it when another
 * page is current. Requests go to myTiming, which decides when they take effect and calls back
 * through IPages for the picture, the time-out and the step to the next page. myPage therefore
 * moves only in DropPage, not in the event handlers.
 */
#include "tazzle_full/tutorials/ctutorialdrawabox.h"

#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

// The fades of these pages write their alpha at every second step.
constexpr int kFadeEvery = 2;

}  // namespace

CTutorialDrawABox::CTutorialDrawABox()
    : myPageFiles{"data/tutorials/text_draw_a_box.xml", "data/tutorials/text_click_the_ball.xml",
                  "data/tutorials/text_use_right_click.xml", "data/tutorials/text_use_esc_to.xml",
                  "data/tutorials/text_use_spacebar_to.xml"},
      myTiming(this, kFadeEvery) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Tutorial started: draw a box" << std::endl;
}

CTutorialDrawABox::~CTutorialDrawABox() = default;

void CTutorialDrawABox::Update() {
  myTiming.Update();
}

void CTutorialDrawABox::NextPage() {
  myTiming.NextPage();
}

void CTutorialDrawABox::EndPage(int page) {
  if (myPage == page) NextPage();
}

void CTutorialDrawABox::OnDrawObject(int) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Tutorial told of a drawn object" << std::endl;
  EndPage(0);
}

void CTutorialDrawABox::OnBallClickLeft() {
  EndPage(kKickPage);
}

void CTutorialDrawABox::OnBallClickRight() {
  EndPage(kKickPage);
}

void CTutorialDrawABox::OnEraseObject() {
  EndPage(kKickPage + 1);
}

// The flag is set even if myTiming drops the request because no picture is up yet; this page can
// then end by its own time-out as well.
void CTutorialDrawABox::OnAccessMenu() {
  if (myPage != kKickPage + 2) return;
  NextPage();
  myAutoAdvance = true;
}

void CTutorialDrawABox::OnResetLevel() {
  if (myPage != kKickPage + 3) return;
  NextPage();
  myAutoAdvance = true;
}

bool CTutorialDrawABox::HasPage() const {
  return myPage >= 0 && myPage < static_cast<int>(myPageFiles.size());
}

std::string CTutorialDrawABox::GetPicture() const {
  return HasPage() ? myPageFiles[myPage] : std::string();
}

// Page time moves in steps of 15, so 15000 is still too early and 15015 is the first value that
// ends the page.
bool CTutorialDrawABox::IsTimedOut(unsigned int pageTime) const {
  return myAutoAdvance && pageTime > kAutoAdvanceAfter;
}

void CTutorialDrawABox::DropPage() {
  ++myPage;
}

}  // namespace tazzle
