// CSignal: what a widget emits when it reports a click or a change. Connect
// binds a member function of a receiver (or a plain function); Emit calls every
// connection in the order of connecting with the arguments wrapped in any-value
// containers. The signal owns its connections; the receiver's CSlotHolder cuts
// them when the receiver dies, and the signal cuts them when it dies, so
// neither side keeps a link to the other. There is no disconnect call.
//
// A slot may, while it runs, destroy its own receiver, another receiver or the
// emitting signal itself: the emit then skips the connections that went away
// and stops at once when the signal went. Connections made during an emit are
// first called by the next one. Copying a signal gives one without connections.
// Main thread only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/signalslot/genericevent.h"
#include "vemo/utils/signalslot/slotconnection.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/signalslot/vssobject.h"

namespace vemo {

class CXmlSerializer;

class CSignal {
 public:
  CSignal();
  ~CSignal();
  CSignal(const CSignal& other);
  CSignal& operator=(const CSignal& other);

  // Member slots of 0, 1 or 2 parameters. The receiver's holder is given, or
  // found as `receiver->GetSlotHolder()`.
  template <class T, class Ret, class... Params>
  void Connect(T* receiver, Ret (T::*method)(Params...), CSlotHolder& holder);
  template <class T, class Ret, class... Params>
  void Connect(T* receiver, Ret (T::*method)(Params...)) {
    Connect(receiver, method, receiver->GetSlotHolder());
  }
  // Plain-function slots without parameters or with two.
  template <class Ret>
  void Connect(Ret (*function)());
  template <class Ret, class A1, class A2>
  void Connect(Ret (*function)(A1, A2));

  template <class... Args>
  void Emit(const Args&... args);

  // Appends a connection made elsewhere (a slot recreated by name) and records
  // this signal in it; the signal owns it from now on.
  void AddConnection(CSlotConnection* connection);
  // Takes every connection of `holder` off the list; the holder, which is
  // going away, frees them.
  void RemoveConnectionsOf(const CSlotHolder* holder);

  const std::list<CSlotConnection*>& GetConnections() const { return m_connections; }

  // Reading recreates connections from "Slot" elements naming a live
  // ICVSSObject and one of its class's registered slots; writing writes the
  // serialisable connections whose slot is registered. Anything else is
  // skipped without a message.
  void Serialize(CXmlSerializer* serializer);

 private:
  using Snapshot = std::vector<std::pair<CSlotConnection*, std::uint64_t>>;

  void Attach(CSlotConnection* connection, CGenericEventBase* event, CSlotHolder* holder);
  Snapshot TakeSnapshot() const;
  bool StillHolds(CSlotConnection* connection, std::uint64_t serial) const;
  void DestroyConnections();

  template <class... Args>
  static void Invoke(CGenericEventBase& event, const Args&... args);

  std::list<CSlotConnection*> m_connections;
  // Cleared when the signal dies; an emit in progress keeps its own share and
  // stops when it reads false.
  std::shared_ptr<bool> m_alive;
};

namespace vss {

// The emit of one int argument that the game's cheap widgets use.
template <class A1>
void EmitSignal1(CSignal& signal, const A1& a1) {
  signal.Emit(a1);
}

}  // namespace vss

template <class T, class Ret, class... Params>
void CSignal::Connect(T* receiver, Ret (T::*method)(Params...), CSlotHolder& holder) {
  auto* connection = new CSlotConnection;
  connection->m_serializable = vss::VSSObject<T>::GetSingletonPtr()->m_hasSlots;
  Attach(connection, MakeMemberEvent(receiver, method), &holder);
}

template <class Ret>
void CSignal::Connect(Ret (*function)()) {
  Attach(new CSlotConnection, new CSGenericEvent0<Ret>(function), nullptr);
}

template <class Ret, class A1, class A2>
void CSignal::Connect(Ret (*function)(A1, A2)) {
  Attach(new CSlotConnection, new CSGenericEvent2<Ret, A1, A2>(function), nullptr);
}

template <class... Args>
void CSignal::Emit(const Args&... args) {
  static_assert(sizeof...(Args) <= 2, "signals carry at most two arguments");
  const std::shared_ptr<bool> alive = m_alive;
  for (const auto& [connection, serial] : TakeSnapshot()) {
    // Nothing of this signal may be touched once a slot has destroyed it.
    if (!*alive) return;
    if (!StillHolds(connection, serial) || connection->m_event == nullptr) continue;
    Invoke(*connection->m_event, args...);
  }
}

template <class... Args>
void CSignal::Invoke(CGenericEventBase& event, const Args&... args) {
  // The containers belong to this call: the event, its connection and even
  // this signal may be gone when the slot returns.
  if constexpr (sizeof...(Args) == 0) {
    event.Call0();
  } else if constexpr (sizeof...(Args) == 1) {
    const CAnyContainer a1(args...);
    event.Call1(a1);
  } else {
    const auto values = std::forward_as_tuple(args...);
    const CAnyContainer a1(std::get<0>(values));
    const CAnyContainer a2(std::get<1>(values));
    event.Call2(a1, a2);
  }
}

}  // namespace vemo
