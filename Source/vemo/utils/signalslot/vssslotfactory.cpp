/*
 * Keeps the named slots in a map from class name to list and searches it both ways: from names to
 * a slot, and from an event back to its slot. The pointers handed out lead into those containers
 * and stay valid as slots are added, since neither moves its elements.
 */
#include "vemo/utils/signalslot/vssslotfactory.h"

namespace vemo {
namespace vss {

CVSSSlotFactory::CVSSSlotFactory() = default;

// The prototypes stay: connections cloned from them may still compare with
// them.
CVSSSlotFactory::~CVSSSlotFactory() = default;

void CVSSSlotFactory::AddSlot(const std::string& className, const SSlot& slot) {
  m_slots[className].push_back(slot);
}

const CVSSSlotFactory::SlotList* CVSSSlotFactory::FindClass(const std::string& className) const {
  const auto found = m_slots.find(className);
  return found == m_slots.end() ? nullptr : &found->second;
}

const CVSSSlotFactory::SSlot* CVSSSlotFactory::FindSlot(const std::string& className,
                                                        const std::string& slotName) const {
  const SlotList* slots = FindClass(className);
  if (slots == nullptr) return nullptr;
  // The walk goes on past a match, so a later entry replaces an earlier one.
  const SSlot* last = nullptr;
  for (const SSlot& slot : *slots)
    if (slot.slotName == slotName) last = &slot;
  return last;
}

const CVSSSlotFactory::SSlot* CVSSSlotFactory::FindSlotOf(const CGenericEventBase& event,
                                                          std::string* className) const {
  for (const auto& [name, slots] : m_slots) {
    for (const SSlot& slot : slots) {
      if (slot.prototype->m_event != nullptr && slot.prototype->m_event->IsSame(event)) {
        // Written on a match only; otherwise the caller's string is left as it was.
        if (className != nullptr) *className = name;
        return &slot;
      }
    }
  }
  return nullptr;
}

}  // namespace vss
}  // namespace vemo
