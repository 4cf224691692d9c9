// Named child elements of the element a serializer stands on, for the
// description formats that keep each value in a child of its own: a value
// child ("<Alpha>128</Alpha>", the value forms of xmlvalue.h) or an attribute
// child ("<ClipRect x=".." y=".." w=".." h=".."/>", xmlattributes.h). The
// readers leave the value alone and answer false when the child is absent.
#pragma once

#include "vemo/xml/xmlattributes.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"
#include "vemo/xml/xmlvalue.h"

namespace vemo {

template <class V>
void WriteAttributeChild(CXmlSerializer* serializer, const char* name, const V& value) {
  CXmlSerializer child(CXmlSerializer::kWrite, serializer->currentNode->AddNewChild(name));
  XmlWriteAttributes(&child, value);
}

template <class V>
bool ReadAttributeChild(CXmlSerializer* serializer, const char* name, V* value) {
  if (!serializer->HasChild(name)) return false;
  CXmlNode* node = serializer->GetChild(name);
  if (node == nullptr) return false;
  CXmlSerializer child(CXmlSerializer::kRead, node);
  XmlReadAttributes(&child, value);
  return true;
}

template <class T>
void WriteValueChild(CXmlSerializer* serializer, const char* name, const T& value) {
  WriteValueTo(serializer->currentNode->AddNewChild(name), value);
}

template <class T>
bool ReadValueChild(CXmlSerializer* serializer, const char* name, T* value) {
  if (!serializer->HasChild(name)) return false;
  CXmlNode* node = serializer->GetChild(name);
  if (node == nullptr) return false;
  XmlNodeToValue(node, value);
  return true;
}

}  // namespace vemo
