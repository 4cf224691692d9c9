/*
 * Numbers connections from one process-wide counter, starting at 1, and on destruction frees the
 * event before taking the connection off the receiver's holder.
 */
#include "vemo/utils/signalslot/slotconnection.h"

#include "vemo/utils/signalslot/genericeventbase.h"
#include "vemo/utils/signalslot/slotholder.h"

namespace vemo {

namespace {

std::uint64_t g_lastSerial = 0;

}  // namespace

CSlotConnection::CSlotConnection() : m_serial(++g_lastSerial) {}

CSlotConnection::~CSlotConnection() {
  delete m_event;
  m_event = nullptr;
  if (m_holder != nullptr) m_holder->RemoveConnection(this);
}

}  // namespace vemo
