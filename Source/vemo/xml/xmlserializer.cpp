/*
 * Reads and builds one level of a node tree at a time around a shared current node. Lookups go
 * through a cursor that makes in-order reads cheap, while writing moves the current node down and
 * back up without touching that cursor.
 */
#include "vemo/xml/xmlserializer.h"

#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

void LogWarning(const std::string& text) {
  CLog::GetSingletonPtr()->Write(text + "\n");
}

}  // namespace

// Tries the cursor's child first, so an in-order read needs one comparison; the cursor itself
// stays put.
bool CXmlSerializer::HasChild(const std::string& name) const {
  const int count = currentNode->GetChildCount();
  if (childCursor >= 0 && childCursor < count &&
      currentNode->GetChild(childCursor)->GetName() == name)
    return true;
  for (int i = 0; i < count; ++i)
    if (currentNode->GetChild(i)->GetName() == name) return true;
  return false;
}

CXmlNode* CXmlSerializer::GetChild(const std::string& name) {
  const int count = currentNode->GetChildCount();
  if (warnings && childCursor >= count) {
    LogWarning("Xml warning, ain't no childs left in the current node: " + currentNode->GetName() +
               " in file: " + fileName + " at line " + std::to_string(line));
  }
  // An absent optional child leaves the cursor alone, so the next expected child still matches.
  if (!HasChild(name)) return nullptr;
  // With children a, b and cursor 0, reading both leaves it at 2, equal to count, hence this
  // bound.
  if (childCursor < count) {
    CXmlNode* expected = currentNode->GetChild(childCursor);
    if (expected->GetName() == name) {
      ++childCursor;
      return expected;
    }
  }
  if (warnings) {
    LogWarning(
        "Xml warning a child node wasn't in the place it should be, order fucked up in node: " +
        currentNode->GetName() + " in file: " + fileName + " at line " + std::to_string(line));
  }
  // Starts from the first child, so the earliest of several equal names wins.
  for (int i = 0; i < count; ++i) {
    CXmlNode* child = currentNode->GetChild(i);
    if (child->GetName() == name) {
      childCursor = i;
      return child;
    }
  }
  return nullptr;
}

void CXmlSerializer::BeginNode(const std::string& name) {
  if (mode != kWrite) return;
  currentNode = currentNode->AddNewChild(name);
}

// A wrong name is only logged, when warnings are on; the step up still happens.
void CXmlSerializer::EndNode(const std::string& name) {
  if (mode != kWrite) return;
  if (warnings && currentNode->GetName() != name) {
    LogWarning("Xml warning, trying to end a different node: " + name +
               " should end: " + currentNode->GetName() + " in file: " + fileName + " at line " +
               std::to_string(line));
  }
  if (currentNode != rootNode && currentNode->GetParent() != nullptr)
    currentNode = currentNode->GetParent();
}

}  // namespace vemo
