/*
 * Checks that a signal's connections can be written to XML and recreated from it. A connection is
 * stored as the target object's name and the slot's registered name. Reading looks up a living
 * object by the first and a slot of its class by the second, so receivers must exist and slots
 * must be registered before a signal is read. What cannot be named is left out on writing, and
 * what cannot be found is skipped on reading. Recreated connections then behave like those made
 * with Connect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "vemo/utils/signalslot/cvssobject.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/vssslotfactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/io/temphome.h"

namespace {

// A named receiver with registered slots, as the self-checks have one.
class CSlotTarget : public vemo::CVSSObject<CSlotTarget> {
 public:
  explicit CSlotTarget(std::string name) : m_name(std::move(name)) {}
  // This is the text that ends up in the target attribute. Two objects may return the same name.
  std::string GetName() override { return m_name; }

  void SetCalled() { ++called; }
  void SetValue(int v) { value = v; }
  void OldName() { oldCalled = true; }
  void NewName() { newCalled = true; }
  // Can be connected and called like the others but has no registered name, so it cannot be
  // written.
  void Unregistered() {}

  int called = 0;
  int value = 0;
  bool oldCalled = false;
  bool newCalled = false;

 private:
  std::string m_name;
};

// A receiver whose class registers no slot.
class CPlainTarget : public vemo::CVSSObject<CPlainTarget> {
 public:
  std::string GetName() override { return "plain"; }
  void Click() {}
};

// Registration runs as the initialiser of this constant, before the tests start. The class string
// must equal what GetClassName returns, or the lookup by class finds nothing.
const bool g_registered = [] {
  vemo::vss::RegisterSlot("CSlotTarget", "SetCalled", &CSlotTarget::SetCalled);
  vemo::vss::RegisterSlot("CSlotTarget", "SetValue", &CSlotTarget::SetValue);
  vemo::vss::RegisterSlot("CSlotTarget", "Twice", &CSlotTarget::OldName);
  // Takes the place of the registration above, so Twice leads to NewName.
  vemo::vss::RegisterSlot("CSlotTarget", "Twice", &CSlotTarget::NewName);
  return true;
}();

std::string ToText(vemo::CSignal& signal) {
  vemo::CXmlNode* root = vemo::XmlWriteNode(&signal, "Signal");
  const std::string text = vemo::XmlTreeToString(root, true);
  // The tree belongs to the caller. The text is a separate string and outlives it.
  vemo::CXmlNode::DeleteNode(root);
  return text;
}

void ReadFromText(vemo::CSignal& signal, const std::string& text) {
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  vemo::XmlRead(root, &signal);
  // The signal is used after the tree is gone, so its connections must not depend on the nodes.
  vemo::CXmlNode::DeleteNode(root);
}

}  // namespace

TEST(SignalSerialize, ConnectionsRoundTripThroughAFileByObjectAndSlotName) {
  ASSERT_TRUE(g_registered);
  vemo_test::CTempHome home;
  const std::string file = home.Path() + "/signal_test.xml";

  CSlotTarget first("first"), second("second");
  {
    vemo::CSignal signal;
    signal.Connect(&first, &CSlotTarget::SetCalled);
    signal.Connect(&second, &CSlotTarget::SetValue);
    // The enclosing element is called Signals here and Signal in ToText; loading does not depend
    // on one fixed name.
    ASSERT_TRUE(vemo::XmlSaveToFile(&signal, file, "Signals"));
  }
  // The signal has left its scope and taken its connections along, so whatever fires below must
  // come from the file.
  EXPECT_TRUE(first.GetSlotHolder().GetConnections().empty());

  vemo::CSignal loaded;
  vemo::XmlLoadFromFile(&loaded, file);
  ASSERT_EQ(loaded.GetConnections().size(), 2u);
  EXPECT_EQ(loaded.GetConnections().front()->m_signal, &loaded);
  loaded.Emit();
  // The argument count separates the two slots: the call without arguments reaches only SetCalled,
  // this one only SetValue. That is why called ends at 1 and not 2.
  loaded.Emit(42);
  EXPECT_EQ(first.called, 1);
  EXPECT_EQ(second.value, 42);
  // Written again, the recreated connections give the same text.
  EXPECT_EQ(ToText(loaded),
            "<Signal><Slot function=\"SetCalled\" target=\"first\" ></Slot>"
            "<Slot function=\"SetValue\" target=\"second\" ></Slot></Signal>");
  std::ifstream saved(file);
  std::stringstream text;
  text << saved.rdbuf();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(text.str().rfind("<Signals>", 0), 0u);
  EXPECT_NE(text.str().find("<Slot function=\"SetCalled\" target=\"first\" >"), std::string::npos);
}

TEST(SignalSerialize, OnlyRegisteredSlotsOfNamedObjectsAreWritten) {
  CSlotTarget target("t");
  CPlainTarget plain;
  vemo::CSignal signal;
  // An empty signal writes only its enclosing element.
  EXPECT_EQ(ToText(signal).find("Slot"), std::string::npos);
  signal.Connect(&plain, &CPlainTarget::Click);         // class without slots
  signal.Connect(&target, &CSlotTarget::Unregistered);  // not a registered slot
  EXPECT_FALSE(signal.GetConnections().front()->m_serializable);
  // The flag depends on the class having registered slots, not on this slot being one.
  // Unregistered is therefore marked serializable and dropped only when the text is written.
  EXPECT_TRUE(signal.GetConnections().back()->m_serializable);
  EXPECT_EQ(ToText(signal).find("Slot"), std::string::npos);
  signal.Connect(&target, &CSlotTarget::SetCalled);
  // The two connections that cannot be written do not stop the third from being written.
  EXPECT_NE(ToText(signal).find("function=\"SetCalled\" target=\"t\""), std::string::npos);
  EXPECT_EQ(ToText(signal).find("Unregistered"), std::string::npos);
}

TEST(SignalSerialize, ReadingSkipsWhatItCannotBind) {
  // The order of declaration matters: made is constructed before later and so wins the shared
  // name.
  CSlotTarget made("dup"), later("dup"), other("other");
  vemo::CSignal signal;
  ReadFromText(signal,
               "<Signal>"
               "<Slot target=\"dup\" function=\"SetCalled\"/>"
               "<Slot target=\"other\"/>"
               "<Slot function=\"SetCalled\"/>"
               "<Slot target=\"nobody\" function=\"SetCalled\"/>"
               "<Slot target=\"other\" function=\"NoSuchSlot\"/>"
               "<NotASlot target=\"other\" function=\"SetCalled\"/>"
               "<Slot target=\"other\" function=\"Twice\"/>"
               "</Signal>");
  // Only the first and the last Slot element bind. Those between lack an attribute, name an
  // unknown object or slot, or have the wrong element name, and reading goes on past them.
  ASSERT_EQ(signal.GetConnections().size(), 2u);
  signal.Emit();
  EXPECT_EQ(made.called, 1);  // the object made first of two with one name
  EXPECT_EQ(later.called, 0);
  // Would be 1 if the NotASlot element had been taken for a slot, as its attributes are valid.
  EXPECT_EQ(other.called, 0);
  EXPECT_TRUE(other.newCalled);  // a name registered twice uses the later one
  EXPECT_FALSE(other.oldCalled);
}

TEST(SignalSerialize, RecreatedConnectionsDieWithTheirObject) {
  auto* target = new CSlotTarget("gone");
  vemo::CSignal signal;
  ReadFromText(signal, "<Signal><Slot target=\"gone\" function=\"SetCalled\"/></Signal>");
  ASSERT_EQ(signal.GetConnections().size(), 1u);
  // The same string that was used to register the slots.
  EXPECT_EQ(target->GetClassName(), "CSlotTarget");
  delete target;
  // The connection read from text is listed in the target's holder as well, so deleting the target
  // removes it from the signal and the Emit below calls nothing.
  EXPECT_TRUE(signal.GetConnections().empty());
  signal.Emit();
  // An unattached slot made by name is freed by its object.
  CSlotTarget keeper("keeper");
  EXPECT_NE(keeper.CreateSlot("SetCalled"), nullptr);
  EXPECT_EQ(keeper.CreateSlot("NoSuchSlot"), nullptr);
}
