/*
 * Puts an image rectangle on a sprite and decides when the animation may move on. Timing questions
 * go to the wrapped frame if there is one, which may pass them on in turn, so the innermost frame
 * of a chain answers. Serialize follows the same chain through ReadFrameElement and
 * WriteFrameElement.
 */
#include "vemo/gfx/framerect.h"

#include "vemo/gfx/sprite.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace frame_detail {
// Initialising this constant is what registers the class; the number just records whether it
// worked.
const int kFrameRectLinked = CFrameFactory::RegisterMaker<CFrameRect>(IFrame::kFrameRect) ? 1 : 0;
}  // namespace frame_detail

CFrameRect::CFrameRect(IFrame* wrapped) : myWrapped(wrapped) {}

CFrameRect::CFrameRect(IFrame* wrapped, unsigned int length, const CRect<int>& rect)
    : myRect(rect), myFrameLength(length), myWrapped(wrapped) {}

CFrameRect::CFrameRect(unsigned int length, const CRect<int>& rect)
    : myRect(rect), myFrameLength(length) {}

// Deleting the wrapped frame deletes the frames it owns as well, so a whole chain goes with its
// outermost frame.
CFrameRect::~CFrameRect() {
  delete myWrapped;
}

IFrame::frame_type CFrameRect::GetType() const {
  return kFrameRect;
}

bool CFrameRect::Apply(CSprite* sprite, unsigned int t) {
  if (sprite != nullptr) sprite->SetImageRect(myRect);
  if (myWrapped != nullptr) return myWrapped->Apply(sprite, t);
  // With a length of 100, t = 99 keeps the frame and t = 100 ends it; a length of 0 is over at the
  // first call.
  return t >= myFrameLength;
}

unsigned int CFrameRect::GetDuration() const {
  return myWrapped != nullptr ? myWrapped->GetDuration() : GetFrameLength();
}

unsigned int CFrameRect::GetFrameLength() const {
  return myWrapped != nullptr ? myWrapped->GetFrameLength() : myFrameLength;
}

void CFrameRect::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("type", CAnyContainer(FrameTypeName(GetType())));
    CXmlNode* rect = CXmlNode::CreateNode();
    rect->SetName("Rect");
    CXmlSerializer rectWriter(CXmlSerializer::kWrite, rect);
    XmlWriteAttributes(&rectWriter, myRect);
    node->AddChild(rect);
    // This stores the frame's own length even when a wrapped frame overrides it.
    node->AddChild(ValueToXmlNode(&myFrameLength, "FrameLength"));
    if (myWrapped != nullptr) node->AddChild(WriteFrameElement(myWrapped, "Wrapped"));
    return;
  }
  if (!serializer->IsReading()) return;
  // Items missing from the element leave their fields as they were.
  if (CXmlNode* rect = serializer->GetChild("Rect")) {
    CXmlSerializer rectReader(CXmlSerializer::kRead, rect);
    XmlReadAttributes(&rectReader, &myRect);
  }
  if (CXmlNode* length = serializer->GetChild("FrameLength"))
    XmlNodeToValue(length, &myFrameLength);
  if (CXmlNode* wrapped = serializer->GetChild("Wrapped")) {
    IFrame* frame = ReadFrameElement(wrapped);
    // The old wrapped frame is deleted only once its replacement exists, so an element that gives
    // no frame keeps it.
    if (frame != nullptr) {
      delete myWrapped;
      myWrapped = frame;
    }
  }
}

}  // namespace vemo
