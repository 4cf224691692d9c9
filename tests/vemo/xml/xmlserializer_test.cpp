/*
 * Checks how a reading serializer moves its cursor over a node's children and what it logs, and
 * how a writing one steps down and up the tree. The tests build a small tree, put a serializer on
 * one of its nodes and compare pointers, cursor, captured log lines or a dump with the expected
 * ones. The tree stays the test's own and is freed from its top node.
 */
#include "vemo/xml/xmlserializer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"

using vemo::CXmlNode;
using vemo::CXmlSerializer;

namespace {

// The content of a child is its index, taken before it is added, so {"A", "A"} gives P(A{0} A{1}).
// The caller frees the parent, and the children with it.
CXmlNode* MakeParent(const std::vector<std::string>& childNames) {
  CXmlNode* parent = CXmlNode::CreateNode();
  parent->SetName("P");
  for (const std::string& name : childNames) {
    CXmlNode* child = CXmlNode::CreateNode();
    child->SetName(name);
    child->SetContent(std::to_string(parent->GetChildCount()));
    parent->AddChild(child);
  }
  return parent;
}

// The loop indexes results by call, so it needs one entry for each name in asked.
struct CCursorCase {
  std::vector<std::string> children;
  std::vector<std::string> asked;
  // Per call: the index of the child given (-1 for null), then the cursor.
  std::vector<std::pair<int, int>> results;
};

class XmlSerializer : public ::testing::Test {
 protected:
  vemo_test::CTempHome m_homeFolder;
};

}  // namespace

TEST_F(XmlSerializer, GetChildFollowsTheCursorAndSearchesWhenOutOfPlace) {
  // A hit at the cursor moves it one past the child, a hit by search leaves it on the child found,
  // and a miss leaves it alone. In the second row A is in place (cursor 1), C is found at 2
  // (cursor 2), and B, now behind the cursor, is found at 1 (cursor 1).
  const CCursorCase kCases[] = {
      {{"A", "B", "C"}, {"A", "B", "C"}, {{0, 1}, {1, 2}, {2, 3}}},
      {{"A", "B", "C"}, {"A", "C", "B"}, {{0, 1}, {2, 2}, {1, 1}}},
      {{"A", "B"}, {"B", "A"}, {{1, 1}, {0, 0}}},
      {{"A", "C"}, {"A", "B", "C"}, {{0, 1}, {-1, 1}, {1, 2}}},
      {{"A", "A"}, {"A", "A", "A"}, {{0, 1}, {1, 2}, {0, 0}}},
      {{}, {"A"}, {{-1, 0}}},
  };
  for (const CCursorCase& c : kCases) {
    CXmlNode* parent = MakeParent(c.children);
    CXmlSerializer serializer(CXmlSerializer::kRead, parent);
    for (std::size_t i = 0; i < c.asked.size(); ++i) {
      SCOPED_TRACE(testing::Message()
                   << "case of " << c.children.size() << " children, call " << i);
      CXmlNode* got = serializer.GetChild(c.asked[i]);
      // Compared by address, so two children of one name cannot pass for each other.
      EXPECT_EQ(got, c.results[i].first < 0 ? nullptr : parent->GetChild(c.results[i].first));
      EXPECT_EQ(serializer.childCursor, c.results[i].second);
    }
    CXmlNode::DeleteNode(parent);
  }
}

TEST_F(XmlSerializer, NamesAreComparedExactly) {
  CXmlNode* parent = MakeParent({"Name"});
  CXmlSerializer serializer(CXmlSerializer::kRead, parent);
  EXPECT_TRUE(serializer.HasChild("Name"));
  EXPECT_FALSE(serializer.HasChild("name"));
  EXPECT_FALSE(serializer.HasChild("Name "));
  EXPECT_EQ(serializer.GetChild("NAME"), nullptr);
  CXmlNode::DeleteNode(parent);
}

TEST_F(XmlSerializer, WarningsAreLoggedOnlyWhenSwitchedOn) {
  CXmlNode* parent = MakeParent({"A", "B"});
  xmltest::CLogCapture log;
  {
    CXmlSerializer quiet(CXmlSerializer::kRead, parent);
    quiet.GetChild("B");
    quiet.GetChild("A");
    quiet.GetChild("A");
    quiet.GetChild("B");
    quiet.GetChild("B");
  }
  EXPECT_TRUE(log.lines.empty());

  CXmlSerializer loud(CXmlSerializer::kRead, parent);
  loud.warnings = true;
  loud.fileName = "level.cpp";
  loud.line = 42;
  loud.GetChild("A");
  loud.GetChild("B");
  EXPECT_TRUE(log.lines.empty());  // read in written order: nothing to say
  loud.GetChild("A");              // past the end, then found by the search
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(
      log.lines[0],
      "Xml warning, ain't no childs left in the current node: P in file: level.cpp at line 42\n");
  EXPECT_EQ(log.lines[1],
            "Xml warning a child node wasn't in the place it should be, order fucked up in node: P "
            "in file: level.cpp at line 42\n");
  EXPECT_EQ(log.types[0], 1);
  CXmlNode::DeleteNode(parent);
}

TEST_F(XmlSerializer, BeginAndEndNodeNestInPlaceWhileWriting) {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("R");
  xmltest::CLogCapture log;
  CXmlSerializer serializer(CXmlSerializer::kWrite, root);
  serializer.BeginNode("Slot");
  EXPECT_EQ(serializer.currentNode->GetName(), "Slot");
  serializer.EndNode("Slot");
  EXPECT_EQ(serializer.currentNode, root);
  serializer.warnings = true;
  // Beginning the same name again adds another child rather than reopening the first, hence two
  // Slots in the dump.
  serializer.BeginNode("Slot");
  // The wrong name only brings the warning; the step up to the parent is made all the same.
  serializer.EndNode("Other");
  EXPECT_EQ(serializer.currentNode, root);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(
      log.lines[0],
      "Xml warning, trying to end a different node: Other should end: Slot in file:  at line 0\n");
  // An unpaired end never leaves the root.
  serializer.EndNode("R");
  EXPECT_EQ(serializer.currentNode, root);
  EXPECT_EQ(xmltest::Dump(root), "R(Slot Slot)");
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlSerializer, BeginAndEndNodeDoNothingOutsideWriting) {
  CXmlNode* parent = MakeParent({"A"});
  // Starts on the child, so that a step up by EndNode would show in currentNode, and a node added
  // by BeginNode in the dump.
  CXmlSerializer serializer(CXmlSerializer::kRead, parent->GetChild(0));
  serializer.BeginNode("X");
  serializer.EndNode("X");
  EXPECT_EQ(serializer.currentNode, parent->GetChild(0));
  EXPECT_EQ(xmltest::Dump(parent), "P(A{0})");
  CXmlNode::DeleteNode(parent);
}
