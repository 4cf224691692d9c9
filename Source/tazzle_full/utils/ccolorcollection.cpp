/*
 * Binds a colour list and its current index to XML in both directions. Serialize picks the
 * direction from the serializer's mode, and the helpers above it convert single colours. On
 * reading, the index is taken first but limited last, because the number of colours is known only
 * after the list is rebuilt.
 */
#include "tazzle_full/utils/ccolorcollection.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

const char* const kCurrentColor = "CurrentColor";
const char* const kColor = "Color";

void WriteColorElement(vemo::CXmlNode* parent, const vemo::CColor<unsigned char>& color) {
  AppendColorElement(parent, kColor, color, true);
}

void ReadComponent(const vemo::CXmlNode* node, const char* name, unsigned char* component) {
  const vemo::CAnyContainer* value = node->GetAttribute(name);
  if (value == nullptr) return;
  // The second addition keeps negative input in range, as % keeps the sign in C++: 300 gives 44,
  // and -1 gives 255.
  const int read = value->Get<int>();
  *component = static_cast<unsigned char>(((read % 256) + 256) % 256);
}

// Starts from opaque black, so a file without "a" still gives a visible colour.
vemo::CColor<unsigned char> ReadColorElement(const vemo::CXmlNode* node) {
  vemo::CColor<unsigned char> color(0, 0, 0, 255);
  ReadComponent(node, "r", &color.r);
  ReadComponent(node, "g", &color.g);
  ReadComponent(node, "b", &color.b);
  ReadComponent(node, "a", &color.a);
  return color;
}

}  // namespace

void CColorCollection::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddChild(vemo::ValueToXmlNode(&current, kCurrentColor));
    for (const auto& color : colors) WriteColorElement(node, color);
    return;
  }
  if (!serializer->IsReading()) return;

  if (serializer->HasChild(kCurrentColor))
    vemo::XmlNodeToValue(serializer->GetChild(kCurrentColor), &current);
  colors.clear();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() == kColor) colors.push_back(ReadColorElement(child));
  }
  // With three colours an index of 7 becomes 3 and -2 becomes 0; an empty list always gives 0.
  // Code that indexes the list must therefore handle current == colors.size().
  current = std::min(current, static_cast<int>(colors.size()));
  if (current < 0) current = 0;
}

void LoadColorCollection(CColorCollection* collection, const char* fileName) {
  if (collection == nullptr || fileName == nullptr) return;
  vemo::XmlLoadFromFile(collection, fileName);
}

}  // namespace tazzle
