// CTutorialDrawABox: the built-in first tutorial, five fixed text pages in
// order: draw a box (ended by any drawn object), click the ball to push it
// (ended by a push either way), use the right button to erase (ended by
// erasing), press escape for the menu (ended by opening it) and reset the
// level (ended by a reset). Once the menu or a reset ended a page, every
// later page also ends by itself 15000 ms after it began. The page timing is
// CTutorialPageTiming's. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/tutorials/ctutorialpagetiming.h"
#include "tazzle_full/tutorials/itutorialrunner.h"

namespace tazzle {

class CTutorialDrawABox : public ITutorialRunner, private CTutorialPageTiming::IPages {
 public:
  static constexpr unsigned int kAutoAdvanceAfter = 15000;
  // The page that teaches the push, after the first box.
  static constexpr int kKickPage = 1;

  CTutorialDrawABox();
  ~CTutorialDrawABox() override;

  int GetType() override { return 0; }
  // Done once the last page has ended.
  bool IsDone() override { return !HasPage(); }
  void Update() override;
  unsigned int MillisecondsUntilWork() override { return myTiming.MillisecondsUntilStep(); }
  void NextPage() override;
  void OnDrawObject(int shapeType) override;
  void OnEraseObject() override;
  void OnBallClickLeft() override;
  void OnBallClickRight() override;
  void OnResetLevel() override;
  void OnAccessMenu() override;

  int GetPage() const { return myPage; }
  bool IsPending() const { return myTiming.IsPending(); }
  unsigned int GetPageTime() const { return myTiming.GetPageTime(); }
  vemo::CSprite* GetPageSprite() const override { return myTiming.GetPicture(); }

 private:
  bool HasPage() const override;
  std::string GetPicture() const override;
  bool IsTimedOut(unsigned int pageTime) const override;
  void DropPage() override;
  // NextPage when the current page is `page`.
  void EndPage(int page);

  std::vector<std::string> myPageFiles;
  int myPage = 0;
  bool myAutoAdvance = false;
  CTutorialPageTiming myTiming;
};

}  // namespace tazzle
