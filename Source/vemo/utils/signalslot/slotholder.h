// CSlotHolder: the member of every receiving object that knows the connections
// bound to it (it does not own them). When the receiver dies the holder takes
// each of its connections off its signal and frees it, so no signal keeps a
// link to a dead receiver; this is safe also while that signal is emitting.
// A copied receiver starts with no connections: links are never duplicated.
#pragma once

#include <list>

namespace vemo {

class CSignal;
class CSlotConnection;

class CSlotHolder {
 public:
  CSlotHolder();
  ~CSlotHolder();
  CSlotHolder(const CSlotHolder& other);
  CSlotHolder& operator=(const CSlotHolder& other);

  // Records this holder in the connection and appends it to the list.
  void AddConnection(CSlotConnection* connection);
  // Forgets every connection of `signal` (the signal is going away).
  void RemoveSignal(const CSignal* signal);
  // Forgets one connection (it is being destroyed).
  void RemoveConnection(const CSlotConnection* connection);

  const std::list<CSlotConnection*>& GetConnections() const { return m_connections; }

 private:
  std::list<CSlotConnection*> m_connections;
};

}  // namespace vemo
