#include "vemo/utils/signalslot/signal.h"

#include <algorithm>

namespace vemo {

CSignal::CSignal() : m_alive(std::make_shared<bool>(true)) {}

CSignal::CSignal(const CSignal& /*other*/) : CSignal() {}

CSignal& CSignal::operator=(const CSignal& /*other*/) {
  return *this;
}

CSignal::~CSignal() {
  *m_alive = false;
  DestroyConnections();
}

void CSignal::DestroyConnections() {
  std::list<CSlotConnection*> connections;
  connections.swap(m_connections);
  for (CSlotConnection* connection : connections) {
    if (connection->m_holder != nullptr) connection->m_holder->RemoveSignal(this);
    // Already off the holder's list: the connection's destructor finds nothing
    // more to take off.
    connection->m_holder = nullptr;
    delete connection;
  }
}

void CSignal::Attach(CSlotConnection* connection, CGenericEventBase* event, CSlotHolder* holder) {
  connection->m_event = event;
  if (holder != nullptr) holder->AddConnection(connection);
  AddConnection(connection);
}

void CSignal::AddConnection(CSlotConnection* connection) {
  if (connection == nullptr) return;
  connection->m_signal = this;
  m_connections.push_back(connection);
}

void CSignal::RemoveConnectionsOf(const CSlotHolder* holder) {
  m_connections.remove_if(
      [holder](const CSlotConnection* connection) { return connection->m_holder == holder; });
}

CSignal::Snapshot CSignal::TakeSnapshot() const {
  Snapshot snapshot;
  snapshot.reserve(m_connections.size());
  for (CSlotConnection* connection : m_connections)
    snapshot.emplace_back(connection, connection->GetSerial());
  return snapshot;
}

bool CSignal::StillHolds(CSlotConnection* connection, std::uint64_t serial) const {
  // Only a listed connection is alive, so its serial may be read.
  return std::find(m_connections.begin(), m_connections.end(), connection) != m_connections.end() &&
         connection->GetSerial() == serial;
}

}  // namespace vemo
