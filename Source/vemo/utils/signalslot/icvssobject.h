// ICVSSObject: a receiver that signal connections read from XML can name as
// their target. Every live one sits in a class-wide registry in the order of
// making; reading a "Slot" element binds to the first live object whose
// GetName equals its target. Its slot holder cuts every connection bound to
// it when it dies. Derive through CVSSObject<T>, which supplies CreateSlot and
// GetClassName; GetName is the derived class's own.
#pragma once

#include <string>

#include "vemo/designpatterns/singleton/autolist.h"
#include "vemo/utils/signalslot/slotholder.h"

namespace vemo {

class CSlotConnection;

class ICVSSObject : public CAutoList<ICVSSObject> {
 public:
  ICVSSObject();
  ~ICVSSObject() override;

  // A new connection to the named slot of the object's class, bound to this
  // object and registered with its holder, or null. The caller appends it to a
  // signal (CSignal::AddConnection), which then owns it.
  virtual CSlotConnection* CreateSlot(const std::string& slotName) = 0;
  // Nothing calls it; kept for classes that may give it a meaning.
  virtual void OnSlotsChanged() = 0;
  virtual std::string GetClassName() = 0;
  virtual std::string GetName() = 0;

  CSlotHolder& GetSlotHolder() { return m_slotHolder; }

 protected:
  CSlotHolder m_slotHolder;
};

}  // namespace vemo
