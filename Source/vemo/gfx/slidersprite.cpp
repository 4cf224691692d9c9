/*
 * Places a track and a fill bar or knob from two rectangles and a value, and reads and writes them
 * as XML. SetPosition, SetValue and reading change a rectangle or the value first; LayOutTop then
 * derives the top sprite's place, and the bottom sprite is given its rectangle last. Reading
 * replaces both sprites through the sprite factory. Until a description has been read both
 * pointers are null, which is why the setters test them.
 */
#include "vemo/gfx/slidersprite.h"

#include <cmath>
#include <limits>

#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlchildren.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

namespace {

// Cuts towards zero and clamps, because converting NaN or a double outside the range of int is
// undefined in C++. 69.99 gives 69, and NaN gives 0.
int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (value >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(value);
}

void WriteRectChild(CXmlNode* node, const char* name, const CRect<int>& rect) {
  CXmlNode* child = CXmlNode::CreateNode();
  child->SetName(name);
  // The child gets a writer of its own, so that the rectangle's attributes land on it and not on
  // node.
  CXmlSerializer writer(CXmlSerializer::kWrite, child);
  XmlWriteAttributes(&writer, rect);
  node->AddChild(child);
}

void ReadRectChild(CXmlSerializer* serializer, const char* name, CRect<int>* rect) {
  if (!serializer->HasChild(name)) return;
  CXmlNode* child = serializer->GetChild(name);
  if (child == nullptr) return;
  CXmlSerializer reader(CXmlSerializer::kRead, child);
  XmlReadAttributes(&reader, rect);
}

}  // namespace

CSliderSprite::~CSliderSprite() {
  delete myTopSprite;
  delete myBottomSprite;
}

int CSliderSprite::GetSpriteType() const {
  return kSpriteSlider;
}

void CSliderSprite::SetZ(int z) {
  if (myBottomSprite != nullptr) myBottomSprite->SetZ(z);
  // Layers draw from the largest z to the smallest, so z - 1 puts the top sprite over the track: z
  // 10 gives 10 and 9.
  if (myTopSprite != nullptr) myTopSprite->SetZ(z - 1);
}

void CSliderSprite::Resize(int, int) {}

void CSliderSprite::SetAlpha(unsigned char alpha) {
  myAlpha = alpha;
  if (myBottomSprite != nullptr) myBottomSprite->SetAlpha(alpha);
  if (myTopSprite != nullptr) myTopSprite->SetAlpha(alpha);
}

void CSliderSprite::SetPosition(int x, int y) {
  const int oldX = myBottomRect.x;
  const int oldY = myBottomRect.y;
  if (myBottomSprite != nullptr) {
    myBottomRect.x = x;
    myBottomRect.y = y;
  }
  if (myTopSprite != nullptr) {
    // The top rectangle moves by the same step as the bottom one: a track going from x 10 to 30
    // takes a fill at 14 to 34. Without a bottom sprite the step is 0.
    myTopRect.x += myBottomRect.x - oldX;
    myTopRect.y += myBottomRect.y - oldY;
    LayOutTop();
  }
  if (myBottomSprite != nullptr) myBottomSprite->SetRect(myBottomRect);
}

void CSliderSprite::PlayAnimation(const std::string& name) {
  if (myBottomSprite != nullptr) myBottomSprite->PlayAnimation(name);
  if (myTopSprite != nullptr) myTopSprite->PlayAnimation(name);
}

void CSliderSprite::SetUseCamera(bool useCamera) {
  if (myBottomSprite != nullptr) myBottomSprite->SetUseCamera(useCamera);
  if (myTopSprite != nullptr) myTopSprite->SetUseCamera(useCamera);
}

void CSliderSprite::SetValue(float value) {
  myValue = value;
  LayOutTop();
  if (myBottomSprite != nullptr) myBottomSprite->SetRect(myBottomRect);
}

void CSliderSprite::LayOutTop() {
  if (myTopSprite == nullptr) return;
  // The value is not clamped to 0..1: 1.5 over a width of 200 gives 300, past the rectangle's end.
  const int fill = TruncToInt(static_cast<double>(myTopRect.w) * static_cast<double>(myValue));
  if (myResizeRect) {
    myTopSprite->SetRect(CRect<int>(myTopRect.x, myTopRect.y, fill, myTopRect.h));
    return;
  }
  // A knob 21 wide, in a top rectangle at x 100 and 200 wide, with value 0.5, lands at 100 + 100 -
  // 10 = 190.
  const int w = myTopSprite->GetRect().w;
  myTopSprite->SetPosition(myTopRect.x + fill - TruncToInt(static_cast<double>(w) * 0.5),
                           myTopRect.y);
}

void CSliderSprite::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    // The kind too, so that a written slider reads back as one.
    node->AddAttribute("type", CAnyContainer(CSpriteFactory::GetTypeName(GetSpriteType())));
    node->AddAttribute("resize_rect", CAnyContainer(myResizeRect));
    WriteRectChild(node, "BottomRect", myBottomRect);
    WriteRectChild(node, "TopRect", myTopRect);
    const std::string top = myTopSprite != nullptr ? myTopSprite->GetName() : std::string();
    const std::string bottom =
        myBottomSprite != nullptr ? myBottomSprite->GetName() : std::string();
    node->AddChild(ValueToXmlNode(&top, "TopSprite"));
    node->AddChild(ValueToXmlNode(&bottom, "BottomSprite"));
    node->AddChild(ValueToXmlNode(&myValue, "Value"));
    return;
  }
  if (!serializer->IsReading()) return;
  if (node->HasAttribute("resize_rect"))
    myResizeRect = node->GetAttribute("resize_rect")->Get<bool>();
  ReadRectChild(serializer, "BottomRect", &myBottomRect);
  ReadRectChild(serializer, "TopRect", &myTopRect);
  // The present names are the defaults, so a description without these keys loads the same names
  // again. They must be copied before the sprites are deleted below.
  std::string top = myTopSprite != nullptr ? myTopSprite->GetName() : std::string();
  std::string bottom = myBottomSprite != nullptr ? myBottomSprite->GetName() : std::string();
  ReadValueChild(serializer, "TopSprite", &top);
  ReadValueChild(serializer, "BottomSprite", &bottom);
  ReadValueChild(serializer, "Value", &myValue);

  delete myTopSprite;
  myTopSprite = nullptr;
  delete myBottomSprite;
  myBottomSprite = nullptr;
  CSpriteFactory* factory = CSpriteFactory::GetSingletonPtr();
  myBottomSprite = factory->LoadSprite(bottom);
  myTopSprite = factory->LoadSprite(top);
  myBottomSprite->SetRect(myBottomRect);
  LayOutTop();
  myBottomSprite->SetRect(myBottomRect);
}

}  // namespace vemo
