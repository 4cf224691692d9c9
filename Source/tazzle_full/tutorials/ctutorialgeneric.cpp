/*
 * Runs a tutorial whose pages come from an XML file and are used up from the front of a list.
 * Events that match the front page's trigger, and that page's time-out, both lead to myTiming,
 * which drops the page when it may end. The runner is done when the list is found empty after a
 * step or a NextPage call.
 */
#include "tazzle_full/tutorials/ctutorialgeneric.h"

#include "tazzle_full/utils/xmlrecordlist.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

constexpr char kPageElement[] = "TutorialPage";
constexpr int kFadeEvery = 1;

}  // namespace

CTutorialGeneric::CTutorialGeneric() : myTiming(&myPages, kFadeEvery) {}

CTutorialGeneric::~CTutorialGeneric() = default;

// The parsed tree belongs to this function and is deleted after reading; a failed parse leaves the
// pages as they were.
void CTutorialGeneric::LoadFromFile(const std::string& file) {
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(file);
  if (root == nullptr) return;
  vemo::XmlRead(root, this);
  vemo::CXmlNode::DeleteNode(root);
}

void CTutorialGeneric::Update() {
  if (!myTiming.Update()) return;
  // Needed besides the check in NextPage, because myTiming ends timed-out, pending and refused
  // pages itself without calling this class's NextPage.
  if (!myPages.HasPage()) myDone = true;
}

void CTutorialGeneric::NextPage() {
  myTiming.NextPage();
  if (!myPages.HasPage()) myDone = true;
}

void CTutorialGeneric::OnEvent(int event) {
  if (!myPages.EndsBy(event)) return;
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Tutorial told of its page's event: " << GetEventTriggerName(event) << std::endl;
  NextPage();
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

void CTutorialGeneric::Serialize(vemo::CXmlSerializer* serializer) {
  BindRecordList(serializer, kPageElement, &myPages.pages, &CTutorialGeneric::SerializePage);
}

void CTutorialGeneric::SerializePage(vemo::CXmlSerializer* serializer, CTutorialPage* page) {
  if (serializer == nullptr || page == nullptr) return;
  vemo::XmlBindAttribute(serializer, "image_filename", &page->imageFile);
  // The file holds the event's name and the page its number, so a local string stands between
  // them. An unknown name becomes 0, which leaves the page to its time-out.
  std::string trigger = GetEventTriggerName(page->eventTrigger);
  vemo::XmlBindAttribute(serializer, "event_trigger", &trigger);
  if (serializer->IsReading()) page->eventTrigger = GetEventTriggerFromName(trigger);
  vemo::XmlBindAttribute(serializer, "timeout", &page->timeout);
  vemo::XmlBindAttribute(serializer, "use_timeout", &page->useTimeout);
}

}  // namespace tazzle
