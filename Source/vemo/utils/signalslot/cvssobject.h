// CVSSObject<T>: the base through which a class T becomes a named signal
// receiver (class T : public CVSSObject<T>). It recreates connections to T's
// registered slots by name (CreateSlot) and answers T's registered class name;
// T supplies GetName, the name XML files use as the target.
#pragma once

#include <string>

#include "vemo/utils/signalslot/icvssobject.h"
#include "vemo/utils/signalslot/vssobject.h"
#include "vemo/utils/signalslot/vssslotfactory.h"

namespace vemo {

template <class T>
class CVSSObject : public ICVSSObject {
 public:
  CSlotConnection* CreateSlot(const std::string& slotName) override {
    const std::string className = vss::VSSObject<T>::GetSingletonPtr()->m_className;
    const vss::CVSSSlotFactory::SSlot* slot =
        vss::CVSSSlotFactory::GetSingletonPtr()->FindSlot(className, slotName);
    if (slot == nullptr || slot->prototype->m_event == nullptr) return nullptr;
    const CSlotConnection& prototype = *slot->prototype;
    auto* connection = new CSlotConnection;
    connection->m_event = prototype.m_event->Clone();
    connection->m_event->SetObject(static_cast<T*>(this));
    connection->m_signal = prototype.m_signal;
    connection->m_serializable = prototype.m_serializable;
    m_slotHolder.AddConnection(connection);
    return connection;
  }

  void OnSlotsChanged() override {}

  std::string GetClassName() override { return vss::VSSObject<T>::GetSingletonPtr()->m_className; }
};

}  // namespace vemo
