// CTutorialPageTiming: the page clock and page picture that every tutorial
// shares, the in-level runners and the map tutorial alike. Its owner holds the
// pages and tells it, through IPages, which picture the current page shows,
// whether the page's own time-out has come, and how to move on.
//
// The rules it keeps:
// - Page time advances in steps of 15 ms, at most one per Update and only
//   when more than 14 ms of its timer (on the application timer, so it stands
//   still while the window has no focus) have passed since the last step.
// - A page's picture is loaded once the page time is above 2000 ms and fades
//   in over 1400 ms; it is drawn without the camera.
// - A page ends no earlier than when its page time is above 3500 ms: a request
//   that comes before marks the page pending, and the first step after
//   3500 ms ends it. Requests while no picture is shown are dropped.
// - An ended picture fades out over 1400 ms and is released 1500 ms later;
//   the page time starts again at 0 for the next page.
// - A picture whose name the confined-name check refuses (a missing file
//   among them) cannot be made: the check's one log line names it, the page
//   is skipped without being shown and the next one starts at page time 0.
//   The load is never retried.
// Main thread only.
#pragma once

#include <list>
#include <string>

#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CTutorialPageTiming {
 public:
  // The owner's pages, front first.
  class IPages {
   public:
    virtual ~IPages() = default;
    virtual bool HasPage() const = 0;
    // The sprite description of the current page's picture.
    virtual std::string GetPicture() const = 0;
    // Whether the current page's own time-out holds at this page time (asked
    // only while its picture is shown).
    virtual bool IsTimedOut(unsigned int pageTime) const = 0;
    // Drops the current page: the next one, if any, becomes current.
    virtual void DropPage() = 0;
  };

  static constexpr unsigned int kStep = 15;
  static constexpr unsigned int kStepAfter = 14;
  static constexpr unsigned int kShowAfter = 2000;
  static constexpr unsigned int kEndAfter = 3500;
  static constexpr unsigned int kFadeLength = 1400;
  static constexpr unsigned int kReleaseDelay = 1500;

  // `fadeEvery`: the fades write the alpha at every that many applications.
  CTutorialPageTiming(IPages* pages, int fadeEvery);
  ~CTutorialPageTiming();

  CTutorialPageTiming(const CTutorialPageTiming&) = delete;
  CTutorialPageTiming& operator=(const CTutorialPageTiming&) = delete;

  // One frame: false when no step was due. After a step with no page left it
  // does nothing more (the owner decides what that means); otherwise it shows
  // the picture when due and ends a pending or timed-out page.
  bool Update();
  // Until Update takes its next step.
  unsigned int MillisecondsUntilStep();
  // Asks the current page to end (the rules above).
  void NextPage();

  // Makes the shown picture invisible or visible again; the page time is not
  // touched.
  void HidePicture();
  void ShowPicture();
  // Lets the picture go at once, without a fade; page time 0, nothing pending.
  void Restart();

  unsigned int GetPageTime() const { return myPageTime; }
  bool IsPending() const { return myPending; }
  bool IsPictureShown() const;
  vemo::CSprite* GetPicture() const { return myPicture.Get(); }

 private:
  void LoadPicture();

  IPages* myPages;
  int myFadeEvery;
  vemo::CTimer myTimer;
  unsigned int myPageTime = 0;
  vemo::CSmartPtr<vemo::CSprite> myPicture;
  bool myPending = false;
};

// The pages of a tutorial read from a file, front first. A Page has the
// fields imageFile, eventTrigger, timeout and useTimeout; with useTimeout a
// page is timed out once its page time is above its timeout.
template <class Page>
class CTutorialPageList : public CTutorialPageTiming::IPages {
 public:
  bool HasPage() const override { return !pages.empty(); }
  std::string GetPicture() const override {
    return pages.empty() ? std::string() : pages.front().imageFile;
  }
  bool IsTimedOut(unsigned int pageTime) const override {
    return !pages.empty() && pages.front().useTimeout && pageTime > pages.front().timeout;
  }
  void DropPage() override {
    if (!pages.empty()) pages.pop_front();
  }
  // Whether `event` ends the current page. Event 0 is no event: a page with
  // trigger 0 ends only by its time-out.
  bool EndsBy(int event) const {
    return event != 0 && !pages.empty() && pages.front().eventTrigger == event;
  }

  std::list<Page> pages;
};

// The trigger names of a tutorial file: the name of an event (empty outside
// the table) and the event of a name by exact comparison (0 for any other
// text).
template <int N>
std::string GetTriggerName(const char* const (&names)[N], int event) {
  return event >= 0 && event < N ? names[event] : "";
}
template <int N>
int GetTriggerFromName(const char* const (&names)[N], const std::string& name) {
  for (int event = 0; event < N; ++event)
    if (name == names[event]) return event;
  return 0;
}

}  // namespace tazzle
