// CXmlHandlerInterface: the receiver of the events that CXmlParser reports
// while it reads XML text (document start and end, content, element start with
// its attributes, element end). Every event does nothing here, so a receiver
// overrides only what it needs. CXmlHandler builds a node tree from them;
// CXmlStreamHandler derives from it too but writes trees instead.
#pragma once

#include <map>
#include <string>

#include "vemo/utils/containers/anycontainer.h"

namespace vemo {

// The attributes of one tag, by name in byte-wise order.
using CXmlAttributeMap = std::map<std::string, CAnyContainer>;

class CXmlHandlerInterface {
 public:
  virtual ~CXmlHandlerInterface() = default;

  virtual void StartDocument() {}
  virtual void EndDocument() {}
  virtual void Content(const std::string& /*text*/) {}
  virtual void StartElement(const std::string& /*name*/, const CXmlAttributeMap& /*attributes*/) {}
  virtual void EndElement(const std::string& /*name*/) {}
};

}  // namespace vemo
