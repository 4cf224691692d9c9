// vss::CVSSSlotFactory: the table of named slots, by class name, that lets a
// signal's connections be written to XML and recreated from it. Classes
// register their slots with vss::RegisterSlot at static initialisation, before
// any connection of the class is made, so that every later connection of the
// class is marked serialisable. A slot name registered twice for one class
// resolves to its later registration. Main thread only.
#pragma once

#include <list>
#include <map>
#include <string>
#include <type_traits>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/utils/signalslot/genericevent.h"
#include "vemo/utils/signalslot/icvssobject.h"
#include "vemo/utils/signalslot/slotconnection.h"
#include "vemo/utils/signalslot/vssobject.h"

namespace vemo {
namespace vss {

class CVSSSlotFactory : public CStaticSingleton<CVSSSlotFactory> {
 public:
  struct SSlot {
    std::string slotName;
    // A connection whose event is bound to no object, kept to the end of the
    // program.
    CSlotConnection* prototype = nullptr;
    // Turns an event's bound object (of the registering class) into the
    // named object it is.
    ICVSSObject* (*asObject)(void* object) = nullptr;
  };
  using SlotList = std::list<SSlot>;

  CVSSSlotFactory();
  ~CVSSSlotFactory() override;

  void AddSlot(const std::string& className, const SSlot& slot);
  // The class's slots in registration order, or null.
  const SlotList* FindClass(const std::string& className) const;
  // The class's last slot of that name, or null.
  const SSlot* FindSlot(const std::string& className, const std::string& slotName) const;
  // The first slot, by ascending class name and then registration order,
  // whose prototype calls the same function as `event`; null when none does.
  const SSlot* FindSlotOf(const CGenericEventBase& event, std::string* className) const;

 private:
  std::map<std::string, SlotList> m_slots;
};

// Registers `method` of T as the slot `slotName` of the class `className`.
template <class T, class Ret, class... Params>
void RegisterSlot(const std::string& className, const std::string& slotName,
                  Ret (T::*method)(Params...)) {
  static_assert(std::is_base_of_v<ICVSSObject, T>, "named slots belong to ICVSSObject classes");
  auto* prototype = new CSlotConnection;
  prototype->m_event = MakeMemberEvent<T>(nullptr, method);
  prototype->m_serializable = true;
  VSSObject<T>* record = VSSObject<T>::GetSingletonPtr();
  record->m_className = className;
  record->m_hasSlots = true;
  CVSSSlotFactory::SSlot slot;
  slot.slotName = slotName;
  slot.prototype = prototype;
  slot.asObject = [](void* object) -> ICVSSObject* { return static_cast<T*>(object); };
  CVSSSlotFactory::GetSingletonPtr()->AddSlot(className, slot);
}

}  // namespace vss
}  // namespace vemo
