// Self-checks of named slots: a slot created by object name reaches only that
// object, connections are described by object and slot name, and a signal's
// connection written to XML is recreated for a new object of the same name.
#include <string>

#include "vemo/io/userfolders.h"
#include "vemo/tester/tester.h"
#include "vemo/utils/signalslot/cvssobject.h"
#include "vemo/utils/signalslot/genericevent.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/vssslotfactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {
namespace test {

class CVSSObjectTester : public CVSSObject<CVSSObjectTester> {
 public:
  explicit CVSSObjectTester(const std::string& name) : m_name(name) {}
  std::string GetName() override { return m_name; }
  void TestSlot() { called = true; }

  bool called = false;

 private:
  std::string m_name;
};

namespace {

// The live named object, first of that name, or null.
ICVSSObject* FindObject(const std::string& name) {
  for (ICVSSObject* object : ICVSSObject::Snapshot())
    if (object->GetName() == name) return object;
  return nullptr;
}

// (object name, slot name) of a connection, as the connection writer names it.
std::string Describe(const CSlotConnection& connection) {
  std::string className;
  const vss::CVSSSlotFactory::SSlot* slot =
      vss::CVSSSlotFactory::GetSingletonPtr()->FindSlotOf(*connection.m_event, &className);
  if (slot == nullptr) return std::string();
  void* object = connection.m_event->GetObject();
  if (object != nullptr && !className.empty()) className = slot->asObject(object)->GetName();
  return className + "::" + slot->slotName;
}

}  // namespace

int VSSObjectTest() {
  tester::CCheck check;
  {
    CVSSObjectTester first("test1");
    CVSSObjectTester second("test2");
    check.Expect(!first.called && !second.called);
    CSlotConnection* toFirst = FindObject("test1")->CreateSlot("TestSlot");
    check.Expect(toFirst != nullptr);
    if (toFirst != nullptr) toFirst->m_event->Call0();
    check.Expect(first.called && !second.called);
    CSlotConnection* toSecond = FindObject("test2")->CreateSlot("TestSlot");
    check.Expect(toSecond != nullptr);
    if (toSecond != nullptr) toSecond->m_event->Call0();
    check.Expect(second.called);
    if (toFirst != nullptr) check.Expect(Describe(*toFirst) == "test1::TestSlot");
    if (toSecond != nullptr) check.Expect(Describe(*toSecond) == "test2::TestSlot");
    delete toFirst;
    delete toSecond;
    check.Expect(first.GetSlotHolder().GetConnections().empty());
  }
  check.Expect(FindObject("test1") == nullptr);
  return check.Result();
}

int VSSObjectSerializeTest() {
  tester::CCheck check;
  // Written to the per-user temporary folder, never into the installed game.
  const std::string fileName = GetTempPath("signal_test.xml");
  {
    CSignal signal;
    CVSSObjectTester tester("test1");
    signal.Connect(&tester, &CVSSObjectTester::TestSlot);
    check.Expect(XmlSaveToFile(&signal, fileName, "rootelement"));
  }
  CXmlNode* root = XmlParseFileToTree(fileName);
  check.Expect(root != nullptr && root->GetName() == "rootelement");
  if (root != nullptr) {
    const CXmlNode* slot = root->GetChild(0);
    check.Expect(root->GetChildCount() == 1 && slot->GetName() == "Slot" &&
                 slot->HasAttribute("target") && slot->HasAttribute("function") &&
                 slot->GetAttribute("target")->ToString() == "test1" &&
                 slot->GetAttribute("function")->ToString() == "TestSlot");
  }
  {
    CSignal signal;
    CVSSObjectTester tester("test1");
    XmlRead(root, &signal);
    check.Expect(signal.GetConnections().size() == 1);
    for (CSlotConnection* connection : signal.GetConnections()) connection->m_event->Call0();
    check.Expect(tester.called);
  }
  CXmlNode::DeleteNode(root);
  return check.Result();
}

namespace {
const bool s_slotRegistered = [] {
  vss::RegisterSlot("CVSSObjectTester", "TestSlot", &CVSSObjectTester::TestSlot);
  return true;
}();
const tester::CTester s_vssObjectTest(&VSSObjectTest, "VSSObjectTest", VEMO_SOURCE_FILE);
const tester::CTester s_vssObjectSerializeTest(&VSSObjectSerializeTest, "VSSObjectSerializeTest",
                                               VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
