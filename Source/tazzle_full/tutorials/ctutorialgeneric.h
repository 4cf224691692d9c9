// CTutorialGeneric: an in-level tutorial read from a file whose root holds
// "TutorialPage" elements:
//
//   <TutorialGeneric>
//     <TutorialPage image_filename="data/tutorials/p.xml"
//                   event_trigger="event_draw_rope" timeout="5000" use_timeout="1"/>
//   </TutorialGeneric>
//
// Each page ends when the player does what its "event_trigger" names (any of
// ITutorialRunner's events 1 to 8), or, with "use_timeout", once its page
// time is above "timeout" ms; never before its picture is shown. Picture
// names pass the confined-name check when the page is due (a refused one is
// skipped). The page timing is CTutorialPageTiming's. A file that cannot be
// read gives no pages: the runner is done at its first step. Main thread only.
#pragma once

#include <list>
#include <string>

#include "tazzle_full/tutorials/ctutorialpagetiming.h"
#include "tazzle_full/tutorials/itutorialrunner.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CTutorialPage {
 public:
  std::string imageFile;
  int eventTrigger = ITutorialRunner::event_draw_none;
  unsigned int timeout = 0;
  bool useTimeout = false;
};

class CTutorialGeneric : public ITutorialRunner {
 public:
  CTutorialGeneric();
  ~CTutorialGeneric() override;

  int GetType() override { return 1; }
  bool IsDone() override { return myDone; }
  // Parses the file (the name used as given) and reads its root's pages.
  void LoadFromFile(const std::string& file) override;
  void Update() override;
  unsigned int MillisecondsUntilWork() override { return myTiming.MillisecondsUntilStep(); }
  void NextPage() override;
  void OnEvent(int event) override;

  // Makes the current picture invisible, or visible again; Update does not
  // look at this.
  void Hide();
  void Show();

  // Two-way binding of the tutorial file's root: reading drops every page and
  // takes each "TutorialPage" child in order.
  void Serialize(vemo::CXmlSerializer* serializer);
  static void SerializePage(vemo::CXmlSerializer* serializer, CTutorialPage* page);

  const std::list<CTutorialPage>& GetPages() const { return myPages.pages; }
  bool IsPending() const { return myTiming.IsPending(); }
  unsigned int GetPageTime() const { return myTiming.GetPageTime(); }
  vemo::CSprite* GetPageSprite() const override { return myTiming.GetPicture(); }

 private:
  bool myHidden = false;
  CTutorialPageList<CTutorialPage> myPages;
  bool myDone = false;
  CTutorialPageTiming myTiming;
};

}  // namespace tazzle
