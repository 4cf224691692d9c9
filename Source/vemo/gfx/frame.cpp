/*
 * Converts between frame objects and their XML elements. The "type" attribute has to be read
 * first, since it picks the maker in the registry; the new object then reads its remaining items
 * itself. Frames that wrap others call these functions again from their own Serialize.
 */
#include "vemo/gfx/frame.h"

#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

IFrame::frame_type FrameTypeFromName(const std::string& name) {
  if (name == "frame_sound") return IFrame::kFrameSound;
  return IFrame::kFrameRect;
}

std::string FrameTypeName(IFrame::frame_type type) {
  return type == IFrame::kFrameSound ? "frame_sound" : "frame_rect";
}

IFrame* ReadFrameElement(CXmlNode* element) {
  if (element == nullptr || !element->HasAttribute("type")) return nullptr;
  const std::string typeName = element->GetAttribute("type")->Get<std::string>();
  IFrame* frame = CFrameFactory::GetSingletonPtr()->CreateObject(FrameTypeFromName(typeName));
  if (frame == nullptr) return nullptr;
  CXmlSerializer reader(CXmlSerializer::kRead, element);
  frame->Serialize(&reader);
  return frame;
}

CXmlNode* WriteFrameElement(IFrame* frame, const std::string& name) {
  CXmlNode* element = CXmlNode::CreateNode();
  element->SetName(name);
  // A null frame leaves an element without "type", which ReadFrameElement turns back into null.
  if (frame != nullptr) {
    CXmlSerializer writer(CXmlSerializer::kWrite, element);
    frame->Serialize(&writer);
  }
  return element;
}

}  // namespace vemo
