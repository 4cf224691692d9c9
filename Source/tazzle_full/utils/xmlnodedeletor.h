// CXmlNodeDeletor: how a counted handle of an XML tree frees it, so that the
// options snapshot and level snapshots can be shared through
// vemo::CSmartPtr<vemo::CXmlNode, tazzle::types::CXmlNodeDeletor>: the whole
// tree goes with its last handle. A null node is ignored.
#pragma once

#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {
namespace types {

struct CXmlNodeDeletor {
  void operator()(vemo::CXmlNode* node) const { vemo::CXmlNode::DeleteNode(node); }
};

}  // namespace types

using XmlTreeHandle = vemo::CSmartPtr<vemo::CXmlNode, types::CXmlNodeDeletor>;

}  // namespace tazzle
