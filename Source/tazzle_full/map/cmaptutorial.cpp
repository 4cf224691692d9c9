/*
 * Plays the pages of one hint record by passing steps, page turns and picture visibility to
 * myTiming, which works on myPages through a pointer. Start therefore sets the pages before it
 * restarts the timing.
 */
#include "tazzle_full/map/cmaptutorial.h"

namespace tazzle {

namespace {

const char* const kTriggerNames[] = {"event_none", "event_select_island", "event_click_on_boat"};
constexpr int kFadeEvery = 1;

}  // namespace

CMapTutorial::CMapTutorial() : myTiming(&myPages, kFadeEvery) {}

CMapTutorial::~CMapTutorial() = default;

void CMapTutorial::Start(const CMapTutorialData& record) {
  myPaused = false;
  myPages.pages = record.pages;
  myTiming.Restart();
}

void CMapTutorial::Update() {
  if (myPaused) return;
  myTiming.Update();
}

void CMapTutorial::OnEvent(int event) {
  // Not held back by a pause: a fitting event turns the page even while Update stands still.
  if (myPages.EndsBy(event)) NextPage();
}

void CMapTutorial::NextPage() {
  myTiming.NextPage();
}

void CMapTutorial::Pause() {
  // Repeated calls do nothing, so the picture is hidden once per pause.
  if (myPaused) return;
  myPaused = true;
  myTiming.HidePicture();
}

void CMapTutorial::Resume() {
  if (!myPaused) return;
  myPaused = false;
  myTiming.ShowPicture();
}

std::string CMapTutorial::GetEventTriggerName(int event) {
  return GetTriggerName(kTriggerNames, event);
}

int CMapTutorial::GetEventTriggerFromName(const std::string& name) {
  return GetTriggerFromName(kTriggerNames, name);
}

}  // namespace tazzle
