#include "vemo/utils/signalslot/slotholder.h"

#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/slotconnection.h"

namespace vemo {

CSlotHolder::CSlotHolder() = default;

CSlotHolder::CSlotHolder(const CSlotHolder& /*other*/) {}

CSlotHolder& CSlotHolder::operator=(const CSlotHolder& /*other*/) {
  return *this;
}

CSlotHolder::~CSlotHolder() {
  // The list is taken first: destroying a connection calls back into
  // RemoveConnection, which must not edit a list being walked.
  std::list<CSlotConnection*> connections;
  connections.swap(m_connections);
  for (CSlotConnection* connection : connections) {
    if (connection->m_signal != nullptr) connection->m_signal->RemoveConnectionsOf(this);
    connection->m_holder = nullptr;
    delete connection;
  }
}

void CSlotHolder::AddConnection(CSlotConnection* connection) {
  if (connection == nullptr) return;
  connection->m_holder = this;
  m_connections.push_back(connection);
}

void CSlotHolder::RemoveSignal(const CSignal* signal) {
  m_connections.remove_if(
      [signal](const CSlotConnection* connection) { return connection->m_signal == signal; });
}

void CSlotHolder::RemoveConnection(const CSlotConnection* connection) {
  m_connections.remove(const_cast<CSlotConnection*>(connection));
}

}  // namespace vemo
