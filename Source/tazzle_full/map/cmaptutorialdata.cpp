/*
 * Binds a map hint and its pages to XML with one routine for both directions. The hint binds its
 * own attributes, then has each page child bind itself.
 */
#include "tazzle_full/map/cmaptutorialdata.h"

#include "tazzle_full/map/cmaptutorial.h"
#include "tazzle_full/utils/xmlrecordlist.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

void CMapTutorialPage::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  vemo::XmlBindAttribute(serializer, "image_filename", &imageFile);
  // The trigger travels as text but is stored as a number, so a local string starts with the
  // current name: 1 goes in as "event_select_island" and, if the attribute is absent, comes back
  // as 1. When writing, the member stays untouched.
  std::string trigger = CMapTutorial::GetEventTriggerName(eventTrigger);
  vemo::XmlBindAttribute(serializer, "event_trigger", &trigger);
  if (serializer->IsReading()) eventTrigger = CMapTutorial::GetEventTriggerFromName(trigger);
  vemo::XmlBindAttribute(serializer, "timeout", &timeout);
  vemo::XmlBindAttribute(serializer, "use_timeout", &useTimeout);
  vemo::XmlBindAttribute(serializer, "allow_mouseovers", &allowMouseOvers);
}

void CMapTutorialData::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  vemo::XmlBindAttribute(serializer, "level_filename", &levelFile);
  vemo::XmlBindAttribute(serializer, "star_amount", &starAmount);
  vemo::XmlBindAttribute(serializer, "operator_and_or", &operatorAndOr);
  BindRecordList(serializer, "TutorialPage", &pages,
                 [](vemo::CXmlSerializer* s, CMapTutorialPage* page) { page->Serialize(s); });
}

}  // namespace tazzle
