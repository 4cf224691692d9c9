// CSlotConnection: one link from a signal to a receiver's slot. The signal that
// lists it owns it; the receiver's CSlotHolder only knows it. Destroying a
// connection deletes its event and takes it off the receiver's holder, not off
// the signal: the signal and the holder do that part themselves.
#pragma once

#include <cstdint>

namespace vemo {

class CGenericEventBase;
class CSignal;
class CSlotHolder;

class CSlotConnection {
 public:
  CSlotConnection();
  ~CSlotConnection();
  CSlotConnection(const CSlotConnection&) = delete;
  CSlotConnection& operator=(const CSlotConnection&) = delete;

  // Owned; deleted with the connection.
  CGenericEventBase* m_event = nullptr;
  // The receiver's holder (set by CSlotHolder::AddConnection), or null for a
  // plain-function slot.
  CSlotHolder* m_holder = nullptr;
  // The signal whose list holds the connection, or null before it is added.
  CSignal* m_signal = nullptr;
  // Copied from the receiver class's slot record: only such connections are
  // written to XML.
  bool m_serializable = false;

  // Unique for the process: an emit tells a connection that was freed and
  // replaced at the same address from the one it saw at its start.
  std::uint64_t GetSerial() const { return m_serial; }

 private:
  std::uint64_t m_serial;
};

}  // namespace vemo
