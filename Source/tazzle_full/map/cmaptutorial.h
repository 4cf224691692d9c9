// CMapTutorial: plays the pages of one map hint over the level map, one after
// another; each page ends by its time-out or by a map event (an island
// selected, the boat clicked), never before its picture is shown, with the
// page timing of CTutorialPageTiming (the in-level tutorials' timing). The
// map hints make one per started hint, step it once per frame, pass it the
// map events, and pause it while a hint text is shown: paused, its page time
// stands still and its picture is hidden. Once no page is left it does
// nothing. Main thread only.
#pragma once

#include <list>
#include <string>

#include "tazzle_full/map/cmaptutorialdata.h"
#include "tazzle_full/tutorials/ctutorialpagetiming.h"

namespace tazzle {

class CMapTutorial {
 public:
  enum EventTrigger {
    event_none = 0,
    event_select_island = 1,
    event_click_on_boat = 2,
  };

  CMapTutorial();
  ~CMapTutorial();

  CMapTutorial(const CMapTutorial&) = delete;
  CMapTutorial& operator=(const CMapTutorial&) = delete;

  // Plays the record's pages from the first; a picture still shown goes at
  // once, without a fade.
  void Start(const CMapTutorialData& record);
  void Update();
  void OnEvent(int event);
  void NextPage();
  void Pause();
  void Resume();

  bool IsPaused() const { return myPaused; }
  bool IsPending() const { return myTiming.IsPending(); }
  unsigned int GetPageTime() const { return myTiming.GetPageTime(); }
  vemo::CSprite* GetPageSprite() const { return myTiming.GetPicture(); }
  const std::list<CMapTutorialPage>& GetPages() const { return myPages.pages; }

  // The "event_trigger" name of an event (empty outside 0 to 2), and the
  // event of a name by exact comparison (event_none for any other text).
  static std::string GetEventTriggerName(int event);
  static int GetEventTriggerFromName(const std::string& name);

 private:
  bool myPaused = false;
  CTutorialPageList<CMapTutorialPage> myPages;
  CTutorialPageTiming myTiming;
};

}  // namespace tazzle
