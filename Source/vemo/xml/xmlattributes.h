// The attribute bindings of the engine's small value types: a CVector2 as the
// attributes "x", "y" and a CRect as "x", "y", "w", "h" of the serializer's
// current node, each value held in an any-value container of the field's type.
// XmlWriteAttributes writes and XmlReadAttributes reads whatever the mode;
// XmlSerialize follows the mode (1 writes, 0 reads, anything else does
// nothing). A null serializer does nothing; a missing attribute leaves its
// field as it was.
#pragma once

#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

namespace xml_detail {

template <class T>
void WriteField(CXmlSerializer* serializer, const char* name, const T& field) {
  serializer->currentNode->AddAttribute(name, CAnyContainer(field));
}

template <class T>
void ReadField(CXmlSerializer* serializer, const char* name, T* field) {
  const CAnyContainer* value = serializer->currentNode->GetAttribute(name);
  if (value != nullptr) *field = value->Get<T>();
}

}  // namespace xml_detail

template <class T>
void XmlWriteAttributes(CXmlSerializer* serializer, const CVector2<T>& value) {
  if (serializer == nullptr) return;
  xml_detail::WriteField(serializer, "x", value.x);
  xml_detail::WriteField(serializer, "y", value.y);
}

template <class T>
void XmlWriteAttributes(CXmlSerializer* serializer, const CRect<T>& value) {
  if (serializer == nullptr) return;
  xml_detail::WriteField(serializer, "x", value.x);
  xml_detail::WriteField(serializer, "y", value.y);
  xml_detail::WriteField(serializer, "w", value.w);
  xml_detail::WriteField(serializer, "h", value.h);
}

template <class T>
void XmlReadAttributes(CXmlSerializer* serializer, CVector2<T>* value) {
  if (serializer == nullptr || value == nullptr) return;
  xml_detail::ReadField(serializer, "x", &value->x);
  xml_detail::ReadField(serializer, "y", &value->y);
}

template <class T>
void XmlReadAttributes(CXmlSerializer* serializer, CRect<T>* value) {
  if (serializer == nullptr || value == nullptr) return;
  xml_detail::ReadField(serializer, "x", &value->x);
  xml_detail::ReadField(serializer, "y", &value->y);
  xml_detail::ReadField(serializer, "w", &value->w);
  xml_detail::ReadField(serializer, "h", &value->h);
}

namespace xml_detail {

// Writes or reads the attributes of a vector or rectangle by the mode.
template <class V>
void SerializeAttributes(CXmlSerializer* serializer, V* value) {
  if (serializer == nullptr || value == nullptr) return;
  if (serializer->mode == CXmlSerializer::kWrite)
    XmlWriteAttributes(serializer, *value);
  else if (serializer->mode == CXmlSerializer::kRead)
    XmlReadAttributes(serializer, value);
}

}  // namespace xml_detail

template <class T>
void XmlSerialize(CXmlSerializer* serializer, CVector2<T>* value) {
  xml_detail::SerializeAttributes(serializer, value);
}

template <class T>
void XmlSerialize(CXmlSerializer* serializer, CRect<T>* value) {
  xml_detail::SerializeAttributes(serializer, value);
}

}  // namespace vemo
