// CXmlSerializer: the context handed to every record's two-way binding
// `void Serialize(CXmlSerializer*)`. In writing mode (1) a binding appends
// child elements and attributes to the current node; in reading mode (0) it
// looks them up by name, and a missing child or attribute leaves the value as
// it was, which is how records keep their defaults. In any other mode every
// binding step does nothing.
//
// What a caller must know:
// - The serializer owns nothing; the tree belongs to whoever made it.
// - Read children in the order they were written: GetChild expects the next
//   child at its cursor and only searches when it is elsewhere.
// - BeginNode/EndNode nest in place while writing and come in pairs; outside
//   writing mode they do nothing, and EndNode never leaves the root node.
// - The fields are public: bindings read the mode and the current node, and may
//   record their source location (file name, line) for the warnings.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/xml/xmlnode.h"

namespace vemo {

class CXmlSerializer {
 public:
  static constexpr int32_t kRead = 0;
  static constexpr int32_t kWrite = 1;

  // `node` (not null) is both the root and the current node.
  CXmlSerializer(int32_t mode, CXmlNode* node) : mode(mode), rootNode(node), currentNode(node) {}

  // Whether the current node has a child of exactly that name.
  bool HasChild(const std::string& name) const;
  // The child to read for `name`, or null when there is none; moves the cursor.
  CXmlNode* GetChild(const std::string& name);
  // Writing only: appends a new child of that name and makes it current.
  void BeginNode(const std::string& name);
  // Writing only: makes the current node's parent current again.
  void EndNode(const std::string& name);

  bool IsWriting() const { return mode == kWrite; }
  bool IsReading() const { return mode == kRead; }

  std::string fileName;
  uint32_t line = 0;
  bool warnings = false;
  int32_t mode;
  CXmlNode* rootNode;
  CXmlNode* currentNode;
  int32_t childCursor = 0;
};

}  // namespace vemo
