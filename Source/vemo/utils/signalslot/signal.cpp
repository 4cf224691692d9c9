/*
 * Keeps a signal's list of connections, takes it apart when the signal or a receiver goes away,
 * and moves it to and from XML. Connections made in code come in through Attach, those read from
 * XML through CreateSlot, and both end in AddConnection. TakeSnapshot and StillHolds let an emit
 * walk a copy of the list while slots change the real one.
 */
#include "vemo/utils/signalslot/signal.h"

#include <algorithm>
#include <string>

#include "vemo/utils/signalslot/icvssobject.h"
#include "vemo/utils/signalslot/vssslotfactory.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {

CSignal::CSignal() : m_alive(std::make_shared<bool>(true)) {}

// Delegating gives the copy its own alive flag, so the death of one signal does not stop an emit
// of the other.
CSignal::CSignal(const CSignal& /*other*/) : CSignal() {}

// Keeps this signal's own connections and takes none from the other.
CSignal& CSignal::operator=(const CSignal& /*other*/) {
  return *this;
}

// The flag is cleared first, since an emit in progress reads its own share of it after the signal
// is gone.
CSignal::~CSignal() {
  *m_alive = false;
  DestroyConnections();
}

void CSignal::DestroyConnections() {
  // The list is emptied before anything is deleted, so code reached from the loop finds no
  // half-freed connections in it.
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
  // Only unlinks; deleting here as well would free the connections twice, as the holder does that.
  m_connections.remove_if(
      [holder](const CSlotConnection* connection) { return connection->m_holder == holder; });
}

CSignal::Snapshot CSignal::TakeSnapshot() const {
  Snapshot snapshot;
  snapshot.reserve(m_connections.size());
  // The serial is stored beside the pointer because the connection may be freed before the emit
  // reaches it.
  for (CSlotConnection* connection : m_connections)
    snapshot.emplace_back(connection, connection->GetSerial());
  return snapshot;
}

bool CSignal::StillHolds(CSlotConnection* connection, std::uint64_t serial) const {
  // Only a listed connection is alive, so its serial may be read.
  return std::find(m_connections.begin(), m_connections.end(), connection) != m_connections.end() &&
         connection->GetSerial() == serial;
}

void CSignal::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  if (serializer->mode == CXmlSerializer::kRead) {
    CXmlNode* element = serializer->currentNode;
    for (int i = 0; i < element->GetChildCount(); ++i) {
      const CXmlNode* child = element->GetChild(i);
      if (child->GetName() != "Slot" || !child->HasAttribute("target") ||
          !child->HasAttribute("function"))
        continue;
      const std::string target = child->GetAttribute("target")->Get<std::string>();
      const std::string function = child->GetAttribute("function")->Get<std::string>();
      // A copy: making a slot may make or destroy objects.
      for (ICVSSObject* object : ICVSSObject::Snapshot()) {
        // Contains comes before GetName, since an object in the copy may have died meanwhile.
        if (!ICVSSObject::Contains(object) || object->GetName() != target) continue;
        // An unknown slot gives null, which AddConnection ignores; the search still ends at the
        // first object of that name.
        AddConnection(object->CreateSlot(function));
        break;
      }
    }
  } else if (serializer->mode == CXmlSerializer::kWrite) {
    const vss::CVSSSlotFactory* factory = vss::CVSSSlotFactory::GetSingletonPtr();
    for (const CSlotConnection* connection : m_connections) {
      if (!connection->m_serializable || connection->m_event == nullptr) continue;
      std::string target;
      const vss::CVSSSlotFactory::SSlot* slot = factory->FindSlotOf(*connection->m_event, &target);
      if (slot == nullptr) continue;
      void* object = connection->m_event->GetObject();
      // A bound object gives its own name; without one, the target filled in by FindSlotOf stands.
      if (object != nullptr) target = slot->asObject(object)->GetName();
      if (target.empty() || slot->slotName.empty()) continue;
      serializer->BeginNode("Slot");
      serializer->currentNode->AddAttribute("target", CAnyContainer(target));
      serializer->currentNode->AddAttribute("function", CAnyContainer(slot->slotName));
      serializer->EndNode("Slot");
    }
  }
}

}  // namespace vemo
