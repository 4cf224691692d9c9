/*
 * Plays a queue of tutorial pages whose front entry is the current one. Start fills the queue, and
 * myTiming, built with a pointer to this object, is driven by Update and asked to advance when a
 * matching event arrives. An empty queue means no page, and the queries then return an empty
 * picture name and no time-out.
 */
#include "tazzle_full/utils/cmaptutorial.h"

namespace tazzle {

namespace {

// Indexed by the event value, so the order must match the event constants and kTriggerCount must
// match the length.
const char* const kTriggerNames[] = {"event_none", "event_select_island", "event_click_on_boat"};
constexpr int kTriggerCount = 3;
constexpr int kFadeEvery = 1;

}  // namespace

CMapTutorial::CMapTutorial() : myTiming(this, kFadeEvery) {}

CMapTutorial::~CMapTutorial() = default;

void CMapTutorial::Start(const CMapTutorialData& record) {
  // Clears a pause left from an earlier run, since Update would otherwise never advance the new
  // pages.
  myPaused = false;
  myPages = record.pages;
  myTiming.Restart();
}

void CMapTutorial::Update() {
  if (myPaused) return;
  myTiming.Update();
}

void CMapTutorial::OnEvent(int event) {
  // "event_none" is no event: such a page ends only by its time-out.
  if (event != event_none && !myPages.empty() && myPages.front().eventTrigger == event) NextPage();
}

void CMapTutorial::NextPage() { myTiming.NextPage(); }

void CMapTutorial::Pause() {
  // Repeated calls do nothing, so each hide is paired with one show in Resume.
  if (myPaused) return;
  myPaused = true;
  myTiming.HidePicture();
}

void CMapTutorial::Resume() {
  if (!myPaused) return;
  myPaused = false;
  myTiming.ShowPicture();
}

std::string CMapTutorial::GetPicture() const {
  return myPages.empty() ? std::string() : myPages.front().imageFile;
}

bool CMapTutorial::IsTimedOut(unsigned int pageTime) const {
  // The limit itself is still in time: with a timeout of 5000, a page time of 5000 gives false and
  // 5001 gives true.
  return !myPages.empty() && myPages.front().useTimeout && pageTime > myPages.front().timeout;
}

void CMapTutorial::DropPage() {
  if (!myPages.empty()) myPages.pop_front();
}

std::string CMapTutorial::GetEventTriggerName(int event) {
  return event >= 0 && event < kTriggerCount ? kTriggerNames[event] : "";
}

int CMapTutorial::GetEventTriggerFromName(const std::string& name) {
  for (int event = 0; event < kTriggerCount; ++event)
    if (name == kTriggerNames[event]) return event;
  return event_none;
}

}  // namespace tazzle
