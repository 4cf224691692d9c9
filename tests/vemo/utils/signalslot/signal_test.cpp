/*
 * Tests signals that call connected member and plain functions, and above all what happens when
 * one side of a connection disappears. Slots write to a shared log, which the tests compare with
 * the expected order of calls. A connection is listed both by its signal and by the receiver's
 * slot holder, so destroying either must remove it from the other. Several tests do this from
 * inside a running Emit, where the loop has to survive the loss of the current slot, a later slot
 * or the signal itself.
 */
#include "vemo/utils/signalslot/signal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Shared by all tests in this file, so a test that reads it clears it first.
std::vector<std::string> g_calls;

class CReceiver {
 public:
  explicit CReceiver(std::string name) : m_name(std::move(name)) {}
  // Virtual so that delete through a CReceiver pointer, as in the slots below, also destroys a
  // derived receiver properly.
  virtual ~CReceiver() = default;
  vemo::CSlotHolder& GetSlotHolder() { return m_holder; }

  void OnClick() { g_calls.push_back(m_name + ".click"); }
  void OnValue(int v) { g_calls.push_back(m_name + ".value " + std::to_string(v)); }
  void OnInts(int a, int b) {
    g_calls.push_back(m_name + ".ints " + std::to_string(a) + " " + std::to_string(b));
  }
  void OnFloats(float a, float b) {
    g_calls.push_back(m_name + ".floats " + std::to_string(a) + " " + std::to_string(b));
  }
  virtual void OnVirtual() { g_calls.push_back(m_name + ".base"); }

  // Slots that tear things down while the signal is emitting.
  void DeleteSelf() {
    // Logged before the delete, because m_name is gone afterwards. Only a receiver made with new
    // may run this slot.
    g_calls.push_back(m_name + ".deleteself");
    delete this;
  }
  void DeleteOther() {
    g_calls.push_back(m_name + ".deleteother");
    delete m_victim;
    // Reset so that a second call deletes a null pointer, which does nothing.
    m_victim = nullptr;
  }
  void DeleteSignal() {
    g_calls.push_back(m_name + ".deletesignal");
    // Runs while Emit of this very signal is still on the call stack.
    delete m_signal;
    m_signal = nullptr;
  }

  // Neither pointer is freed by the destructor; they are released only by the slots above.
  CReceiver* m_victim = nullptr;
  vemo::CSignal* m_signal = nullptr;

 private:
  std::string m_name;
  // Its destruction with the receiver is what ends the receiver's connections.
  vemo::CSlotHolder m_holder;
};

class CDerivedReceiver : public CReceiver {
 public:
  using CReceiver::CReceiver;
  // Logs no object name, so the entry shows which override ran.
  void OnVirtual() override { g_calls.push_back("derived"); }
};

void PlainClick() {
  g_calls.push_back("plain.click");
}
// The return value is dropped by the signal; the mixed parameter types show that arguments are
// converted one by one.
int PlainPair(int a, float b) {
  g_calls.push_back("plain.pair " + std::to_string(a) + " " + std::to_string(b));
  return 0;
}

using Calls = std::vector<std::string>;

}  // namespace

TEST(Signal, ArgumentsReachMemberAndPlainSlotsInConnectOrder) {
  g_calls.clear();
  CReceiver r("r");
  vemo::CSignal click, value, pair;
  click.Connect(&r, &CReceiver::OnClick);
  click.Connect(&PlainClick);
  // Connecting the same slot again is not merged with the first connection, so it runs twice per
  // Emit.
  click.Connect(&r, &CReceiver::OnClick);
  value.Connect(&r, &CReceiver::OnValue);
  pair.Connect(&r, &CReceiver::OnInts);
  pair.Connect(&r, &CReceiver::OnFloats);
  pair.Connect(&PlainPair);

  click.Emit();
  vemo::vss::EmitSignal1<int>(value, 5);
  value.Emit(std::string("12"));  // text arguments are read as the slot's type
  // The same two ints reach slots taking ints, floats and one of each, converted for each slot.
  pair.Emit<int, int>(3, 7);
  EXPECT_EQ(g_calls, (Calls{"r.click", "plain.click", "r.click", "r.value 5", "r.value 12",
                            "r.ints 3 7", "r.floats 3.000000 7.000000", "plain.pair 3 7.000000"}));
  // Two from click, one from value and two from pair. Plain functions have no holder and are not
  // counted here.
  EXPECT_EQ(r.GetSlotHolder().GetConnections().size(), 5u);
}

TEST(Signal, VirtualSlotIsLookedUpInTheObjectsClass) {
  g_calls.clear();
  CDerivedReceiver r("d");
  vemo::CSignal signal;
  // The template argument is given because the object is a CDerivedReceiver while the function
  // pointer belongs to CReceiver.
  signal.Connect<CReceiver>(&r, &CReceiver::OnVirtual);
  signal.Emit();
  EXPECT_EQ(g_calls, (Calls{"derived"}));
}

TEST(Signal, EmitWithoutConnectionsOrWithTheWrongCountDoesNothing) {
  g_calls.clear();
  CReceiver r("r");
  vemo::CSignal signal;
  signal.Emit(1, 2);
  signal.Connect(&r, &CReceiver::OnValue);
  // OnValue takes one argument, so an Emit with none or two passes it by instead of filling in or
  // cutting arguments.
  signal.Emit();
  signal.Emit(1, 2);
  EXPECT_TRUE(g_calls.empty());
}

TEST(Signal, ReceiverDestroyedBeforeTheEmitIsNotCalled) {
  g_calls.clear();
  vemo::CSignal signal;
  CReceiver keeper("keeper");
  auto* gone = new CReceiver("gone");
  signal.Connect(gone, &CReceiver::OnClick);
  signal.Connect(&keeper, &CReceiver::OnClick);
  signal.Connect(gone, &CReceiver::OnValue);
  delete gone;
  // The count matters, since Emit without arguments would skip OnValue even if that connection had
  // been left behind.
  EXPECT_EQ(signal.GetConnections().size(), 1u);
  signal.Emit();
  EXPECT_EQ(g_calls, (Calls{"keeper.click"}));
}

TEST(Signal, SignalDestroyedFirstLeavesTheReceiverWithoutConnections) {
  CReceiver r("r");
  vemo::CSignal other;
  other.Connect(&r, &CReceiver::OnClick);
  {
    vemo::CSignal signal;
    signal.Connect(&r, &CReceiver::OnClick);
    signal.Connect(&r, &CReceiver::OnValue);
    EXPECT_EQ(r.GetSlotHolder().GetConnections().size(), 3u);
  }
  // Of the three connections only the two of the destroyed signal may go.
  ASSERT_EQ(r.GetSlotHolder().GetConnections().size(), 1u);
  EXPECT_EQ(r.GetSlotHolder().GetConnections().front()->m_signal, &other);
}

TEST(Signal, SlotMayDestroyItsOwnReceiverDuringTheEmit) {
  g_calls.clear();
  vemo::CSignal signal;
  auto* popup = new CReceiver("popup");
  CReceiver after("after");
  signal.Connect(popup, &CReceiver::DeleteSelf);
  signal.Connect(popup, &CReceiver::OnClick);  // gone with its receiver
  signal.Connect(&after, &CReceiver::OnClick);
  // The first slot removes two connections, its own and the next, and the loop must still reach
  // the third.
  signal.Emit();
  EXPECT_EQ(g_calls, (Calls{"popup.deleteself", "after.click"}));
  EXPECT_EQ(signal.GetConnections().size(), 1u);
}

TEST(Signal, SlotMayDestroyAnotherReceiverDuringTheEmit) {
  g_calls.clear();
  vemo::CSignal signal;
  CReceiver killer("killer");
  killer.m_victim = new CReceiver("victim");
  signal.Connect(&killer, &CReceiver::DeleteOther);
  // Placed right after the deleting slot, so the connection that vanishes is the very one the loop
  // would visit next.
  signal.Connect(killer.m_victim, &CReceiver::OnClick);
  signal.Connect(&killer, &CReceiver::OnClick);
  signal.Emit();
  EXPECT_EQ(g_calls, (Calls{"killer.deleteother", "killer.click"}));
}

TEST(Signal, SlotMayDestroyTheEmittingSignal) {
  g_calls.clear();
  CReceiver r("r");
  r.m_signal = new vemo::CSignal;
  r.m_signal->Connect(&r, &CReceiver::DeleteSignal);
  r.m_signal->Connect(&r, &CReceiver::OnClick);
  r.m_signal->Emit();
  // After the slot returns, Emit may not touch the signal any more, so the second connection is
  // never called.
  EXPECT_EQ(g_calls, (Calls{"r.deletesignal"}));
  EXPECT_TRUE(r.GetSlotHolder().GetConnections().empty());
}

TEST(GenericEvent, SameFunctionIsSameWhateverTheObject) {
  g_calls.clear();
  CReceiver a("a"), b("b");
  vemo::CGenericEvent0<CReceiver, void> clickA(&a, &CReceiver::OnClick);
  vemo::CGenericEvent0<CReceiver, void> clickB(&b, &CReceiver::OnClick);
  // Only compared, never called: a lives on the stack and must not be deleted.
  vemo::CGenericEvent0<CReceiver, void> otherFunction(&a, &CReceiver::DeleteSelf);
  vemo::CGenericEvent1<CReceiver, void, int> valueA(&a, &CReceiver::OnValue);
  vemo::CSGenericEvent0<void> plain(&PlainClick);
  EXPECT_TRUE(clickA.IsSame(clickB));
  EXPECT_FALSE(clickA.IsSame(otherFunction));
  // A different argument count makes a different event type, which is unequal and not an error.
  EXPECT_FALSE(clickA.IsSame(valueA));
  EXPECT_FALSE(clickA.IsSame(plain));
  EXPECT_TRUE(plain.IsSame(vemo::CSGenericEvent0<void>(&PlainClick)));
  EXPECT_EQ(plain.GetObject(), nullptr);

  // The clone is a separate object owned by the caller. Pointing it at b changes the target and
  // keeps the function.
  vemo::CGenericEventBase* clone = clickA.Clone();
  EXPECT_EQ(clone->GetObject(), &a);
  clone->Call0();
  clone->SetObject(&b);
  clone->Call0();
  delete clone;
  EXPECT_EQ(g_calls, (Calls{"a.click", "b.click"}));
}

TEST(Signal, CopiesCarryNoConnections) {
  g_calls.clear();
  CReceiver r("r");
  vemo::CSignal signal;
  signal.Connect(&r, &CReceiver::OnClick);
  vemo::CSignal copy(signal);
  copy.Emit();
  // A copied connection list would have logged r.click here.
  EXPECT_TRUE(g_calls.empty());
  CReceiver copiedReceiver(r);
  EXPECT_TRUE(copiedReceiver.GetSlotHolder().GetConnections().empty());
}
