// Self-check of signals and slots: two values that follow each other, two
// senders and two receivers plus a plain-function slot, receivers that die
// before their sender and a sender that dies first, and connections that
// belong to no signal.
#include "vemo/tester/tester.h"
#include "vemo/utils/signalslot/genericevent.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/slotconnection.h"
#include "vemo/utils/signalslot/slotholder.h"

namespace vemo {
namespace test {

// Sends and receives at once: SetValue is the slot and, on a real change, also the emitter, so two
// of these can be linked in a ring. The start value -1 differs from what the tests set, so a first
// SetValue(0) counts as a change.
class Foo {
 public:
  Foo() = default;
  CSlotHolder& GetSlotHolder() { return slotHolder; }
  void SetValue(int v) {
    if (v == value) return;
    // Stored before the emit, so a call that comes back round the ring finds the new value in
    // place and stops at the test above. Storing it afterwards would let two linked objects call
    // each other without end.
    value = v;
    valueChanged.Emit(v);
  }

  CSlotHolder slotHolder;
  CSignal valueChanged;
  int value = -1;
};

// Keeps two separate pairs so that a check can tell which slot was called; -1 marks a pair no
// signal has reached.
class SignalTestObject {
 public:
  CSlotHolder& GetSlotHolder() { return slotHolder; }
  void SetFirstPair(int a, int b) {
    first[0] = a;
    first[1] = b;
  }
  void SetSecondPair(int a, int b) {
    second[0] = a;
    second[1] = b;
  }

  CSlotHolder slotHolder;
  int first[2] = {-1, -1};
  int second[2] = {-1, -1};
};

namespace {
int g_storedX = -1;
int g_storedY = -1;
}  // namespace

int StoreCoordinates(int x, int y) {
  g_storedX = x;
  g_storedY = y;
  return 0;
}

// The destructor body runs before the members go, so foo and its signal are deleted while
// slotHolder still exists.
class SignalInheritanceTest {
 public:
  ~SignalInheritanceTest() { delete foo; }
  CSlotHolder& GetSlotHolder() { return slotHolder; }
  void EmptySlot() {}
  void CreateFoo() {
    foo = new Foo;
    foo->valueChanged.Connect(this, &SignalInheritanceTest::EmptySlot);
  }

  CSlotHolder slotHolder;
  Foo* foo = nullptr;
};

// Starts at 0, 0, so a first Set(0, 0) would emit nothing; the tests begin with other values.
template <class T>
class CCoordinates {
 public:
  virtual ~CCoordinates() = default;
  virtual void Set(T newX, T newY) {
    if (newX == x && newY == y) return;
    x = newX;
    y = newY;
    coordinatesChanged.Emit(x, y);
  }
  CSlotHolder& GetSlotHolder() { return slotHolder; }

  CSlotHolder slotHolder;
  CSignal coordinatesChanged;
  T x = 0;
  T y = 0;
};

namespace {

bool PairIs(const int* pair, int a, int b) { return pair[0] == a && pair[1] == b; }

void TwoValuesFollowingEachOther(tester::CCheck& check) {
  // second is destroyed before first, while they are linked both ways: its signal goes with first
  // still alive, then its holder takes the remaining link off first.valueChanged.
  Foo first;
  Foo second;
  first.SetValue(0);
  second.SetValue(1);
  first.valueChanged.Connect(&second, &Foo::SetValue);
  second.SetValue(11);
  check.Expect(first.value == 0 && second.value == 11);
  first.SetValue(79);
  check.Expect(first.value == 79 && second.value == 79);
  // Closes the ring. Setting first to 0 sets second to 0, whose signal calls first.SetValue(0)
  // again, which returns because first already holds 0.
  second.valueChanged.Connect(&first, &Foo::SetValue);
  // The exchange settles: an unchanged value emits nothing.
  first.SetValue(0);
  check.Expect(first.value == 0 && second.value == 0);
}

void TwoSendersTwoReceivers(tester::CCheck& check) {
  CCoordinates<int> firstSender;
  CCoordinates<int> secondSender;
  SignalTestObject firstReceiver;
  SignalTestObject secondReceiver;
  // Wired crosswise: each sender feeds the first pair of one receiver and the second pair of the
  // other, so a mixed-up sender, receiver or method would show in the pairs.
  firstSender.coordinatesChanged.Connect(&firstReceiver, &SignalTestObject::SetFirstPair);
  firstSender.coordinatesChanged.Connect(&secondReceiver, &SignalTestObject::SetSecondPair);
  secondSender.coordinatesChanged.Connect(&firstReceiver, &SignalTestObject::SetSecondPair);
  secondSender.coordinatesChanged.Connect(&secondReceiver, &SignalTestObject::SetFirstPair);
  firstSender.coordinatesChanged.Connect(&StoreCoordinates);

  firstSender.Set(5, 7);
  check.Expect(PairIs(firstReceiver.first, 5, 7) && PairIs(secondReceiver.second, 5, 7));
  check.Expect(g_storedX == 5 && g_storedY == 7);
  secondSender.Set(1, 2);
  check.Expect(PairIs(firstReceiver.second, 1, 2) && PairIs(secondReceiver.first, 1, 2));
  check.Expect(g_storedX == 5 && g_storedY == 7);
  firstSender.Set(2, 3);
  firstSender.Set(3, 4);
  check.Expect(PairIs(firstReceiver.first, 3, 4) && PairIs(firstReceiver.second, 1, 2));
  check.Expect(PairIs(secondReceiver.first, 1, 2) && PairIs(secondReceiver.second, 3, 4));
  check.Expect(g_storedX == 3 && g_storedY == 4);
}

void ReceiversAndSendersThatDieFirst(tester::CCheck& check) {
  CCoordinates<int>* sender = new CCoordinates<int>;
  {
    SignalTestObject receiver;
    sender->coordinatesChanged.Connect(&receiver, &SignalTestObject::SetFirstPair);
    sender->Set(5, 7);
    check.Expect(PairIs(receiver.first, 5, 7));
  }
  // The dead receiver's connection went with it.
  check.Expect(sender->coordinatesChanged.GetConnections().empty());
  // Differs from the stored 5, 7 so that Set does emit, here into a signal with no connections
  // left.
  sender->Set(4, 6);
  check.Expect(sender->x == 4 && sender->y == 6);
  SignalTestObject second;
  sender->coordinatesChanged.Connect(&second, &SignalTestObject::SetFirstPair);
  sender->Set(5, 7);
  check.Expect(PairIs(second.first, 5, 7));
  delete sender;
  // The sender took its connection off the receiver on its way out.
  check.Expect(second.slotHolder.GetConnections().empty());
}

void ConnectionsOfNoSignal(tester::CCheck& check) {
  {
    SignalInheritanceTest object;
    auto* bound = new CSlotConnection;
    bound->m_event = new CGenericEvent0<SignalInheritanceTest, void>(
        &object, &SignalInheritanceTest::EmptySlot);
    object.slotHolder.AddConnection(bound);
    // The holder's destructor deletes whatever is still listed, so a connection freed by hand has
    // to leave the list, or object would free it a second time.
    delete bound;
    check.Expect(object.slotHolder.GetConnections().empty());
    auto* unbound = new CSlotConnection;
    unbound->m_event = new CGenericEvent0<SignalInheritanceTest, void>(
        nullptr, &SignalInheritanceTest::EmptySlot);
    delete unbound;
  }
  SignalInheritanceTest first;
  CGenericEventBase* firstEmpty = MakeMemberEvent(&first, &SignalInheritanceTest::EmptySlot);
  SignalInheritanceTest second;
  CGenericEventBase* secondEmpty = MakeMemberEvent(&second, &SignalInheritanceTest::EmptySlot);
  // CreateFoo would set foo, so a foo that is still null shows that building an event does not
  // call its method.
  CGenericEventBase* secondCreate = MakeMemberEvent(&second, &SignalInheritanceTest::CreateFoo);
  CCoordinates<int>* coordinates = new CCoordinates<int>;
  CGenericEventBase* set = MakeMemberEvent(coordinates, &CCoordinates<int>::Set);
  check.Expect(second.foo == nullptr);  // built, never called
  // The event goes before the object it is bound to.
  delete set;
  delete coordinates;
  delete secondCreate;
  delete secondEmpty;
  delete firstEmpty;
}

}  // namespace

int SignalSlotTest() {
  tester::CCheck check;
  TwoValuesFollowingEachOther(check);
  TwoSendersTwoReceivers(check);
  ReceiversAndSendersThatDieFirst(check);
  ConnectionsOfNoSignal(check);
  return check.Result();
}

namespace {
const tester::CTester s_signalSlotTest(&SignalSlotTest, "SignalSlotTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
