// BindRecordList: the two-way binding of a list of records kept as child
// elements of one name, in order, under the element a serializer stands on.
// Writing appends one child per record, bound by `bind`; reading empties the
// list and appends a fresh record (value-initialised, then bound from the
// child) for every child of exactly that name, in document order, skipping
// children of other names. `bind` is called as bind(serializer, record).
#pragma once

#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

template <class List, class Bind>
void BindRecordList(vemo::CXmlSerializer* serializer, const char* name, List* records, Bind bind) {
  if (serializer == nullptr || serializer->currentNode == nullptr || records == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    for (auto& record : *records) {
      vemo::CXmlNode* child = vemo::CXmlNode::CreateNode();
      child->SetName(name);
      vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, child);
      bind(&writer, &record);
      node->AddChild(child);
    }
    return;
  }
  if (!serializer->IsReading()) return;
  records->clear();
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != name) continue;
    typename List::value_type record{};
    vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, child);
    bind(&reader, &record);
    records->push_back(record);
  }
}

}  // namespace tazzle
