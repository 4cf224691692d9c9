// ValueToXmlNode<T> / XmlNodeToValue<T>: a plain value as the content text of
// an element of its own, in the engine's one text form: written as a default
// standard output string stream writes it (at most 6 significant digits for
// floating-point numbers, 0 and 1 for flags) and read with the standard
// formatted extraction (leading blanks skipped, the readable prefix taken).
// Texts are copied whole both ways. Used by the bindings for values stored as
// child elements.
//
// What a caller must know:
// - ValueToXmlNode gives a new element that the caller owns until it appends
//   it to a tree; its content is set with SetContent, so entities in a text
//   value are decoded ("&lt;" is stored as "<").
// - XmlNodeToValue with a null element leaves the value as it was.
#pragma once

#include <string>

#include "vemo/utils/string/textform.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {

// `value` as the content of `node`.
template <class T>
void WriteValueTo(CXmlNode* node, const T& value) {
  node->SetContent(ValueToText(value));
}

template <class T>
CXmlNode* ValueToXmlNode(const T* value, const std::string& name) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->SetName(name);
  WriteValueTo(node, *value);
  return node;
}

template <class T>
void XmlNodeToValue(const CXmlNode* node, T* value) {
  if (node == nullptr || value == nullptr) return;
  ReadValueFromText(node->GetContent(), *value);
}

}  // namespace vemo
