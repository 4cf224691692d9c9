// CKeptLevelElements: the parts of a level file that this build reads without
// understanding them yet ("WallPins", "ForceObjects", "UserPins", "Ropes"),
// kept per physics task as copies of their elements and written back
// unchanged, so that saving a level never loses them. The level reader fills
// it and the level writer empties it into the new file. Main thread only.
#pragma once

#include <string>

namespace vemo {
class CXmlNode;
}

namespace tazzle {

class CKeptLevelElements {
 public:
  static constexpr int kCount = 4;
  // The element names, in the order the level file writes them.
  static const char* const kNames[kCount];

  CKeptLevelElements() = default;
  ~CKeptLevelElements() { Clear(); }
  CKeptLevelElements(const CKeptLevelElements&) = delete;
  CKeptLevelElements& operator=(const CKeptLevelElements&) = delete;

  void Clear();
  // Keeps a copy of `element` (null forgets the kept one) under the index of
  // its name.
  void Keep(int index, const vemo::CXmlNode* element);
  // A new element for the file: a copy of the kept one, or an empty element
  // of that name. Owned by the caller.
  vemo::CXmlNode* MakeElement(int index) const;
  bool Has(int index) const { return index >= 0 && index < kCount && m_elements[index]; }

 private:
  vemo::CXmlNode* m_elements[kCount] = {nullptr, nullptr, nullptr, nullptr};
};

}  // namespace tazzle
