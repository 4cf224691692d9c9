/*
 * Plays a queue of tutorial pages read from XML, with the front page as the current one.
 * Serialization fills the queue, and a matching event asks the timing object to move on. Dropping
 * the front page brings up the next, until an empty queue sets the done flag.
 */
#include "tazzle_full/ctutorialgeneric.h"

#include "tazzle_full/utils/xmlrecordlist.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

constexpr char kPageElement[] = "TutorialPage";
constexpr int kFadeEvery = 1;

}  // namespace

CTutorialGeneric::CTutorialGeneric() : myTiming(this, kFadeEvery) {}

CTutorialGeneric::~CTutorialGeneric() = default;

void CTutorialGeneric::LoadFromFile(const std::string& file) {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(file);
  if (root == nullptr) return;
  vemo::XmlRead(root, this);
  // The parsed tree is owned here, so it is released once its values have been read into the
  // pages.
  vemo::CXmlNode::DeleteNode(root);
}

void CTutorialGeneric::Update() {
  if (!myTiming.Update()) return;
  if (myPages.empty()) myDone = true;
}

void CTutorialGeneric::NextPage() { myTiming.NextPage(); }

void CTutorialGeneric::OnEvent(int event) {
  // "event_draw_none" is no event: such a page ends only by its time-out.
  if (event != event_draw_none && !myPages.empty() && myPages.front().eventTrigger == event) NextPage();
}

void CTutorialGeneric::Hide() {
  if (myHidden) return;
  myHidden = true;
  myTiming.HidePicture();
}

void CTutorialGeneric::Show() {
  if (!myHidden) return;
  myHidden = false;
  myTiming.ShowPicture();
}

std::string CTutorialGeneric::GetPicture() const {
  return myPages.empty() ? std::string() : myPages.front().imageFile;
}

bool CTutorialGeneric::IsTimedOut(unsigned int pageTime) const {
  // The limit itself still counts as in time: with a timeout of 3000, a pageTime of 3000 gives
  // false and 3001 gives true.
  return !myPages.empty() && myPages.front().useTimeout && pageTime > myPages.front().timeout;
}

void CTutorialGeneric::DropPage() {
  if (!myPages.empty()) myPages.pop_front();
  if (myPages.empty()) myDone = true;
}

void CTutorialGeneric::Serialize(vemo::CXmlSerializer* serializer) {
  BindRecordList(serializer, kPageElement, &myPages, &CTutorialGeneric::SerializePage);
}

void CTutorialGeneric::SerializePage(vemo::CXmlSerializer* serializer, CTutorialPage* page) {
  if (serializer == nullptr || page == nullptr) return;
  vemo::XmlBindAttribute(serializer, "image_filename", &page->imageFile);
  // The event is stored by name. Filling the string from the page first lets one bind call serve
  // both directions; a read then turns the name back into an event.
  std::string trigger = GetEventTriggerName(page->eventTrigger);
  vemo::XmlBindAttribute(serializer, "event_trigger", &trigger);
  if (serializer->IsReading()) page->eventTrigger = GetEventTriggerFromName(trigger);
  vemo::XmlBindAttribute(serializer, "timeout", &page->timeout);
  vemo::XmlBindAttribute(serializer, "use_timeout", &page->useTimeout);
}

}  // namespace tazzle
