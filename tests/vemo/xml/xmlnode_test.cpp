#include "vemo/xml/xmlnode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"

using vemo::CAnyContainer;
using vemo::CXmlNode;

namespace {

using NodePool = vemo::CMemoryPoolObject<CXmlNode, 5000>;

struct CDecodeCase {
  const char* given;
  const char* stored;
};

}  // namespace

TEST(XmlNode, SetContentDecodesThePredefinedEntitiesInOneLeftToRightPass) {
  const CDecodeCase kCases[] = {
      {"a &lt; b", "a < b"},
      {"&gt;&amp;&apos;&quot;", ">&'\""},
      {"plain text", "plain text"},
      {"&#60; &#x3C; &nbsp;", "&#60; &#x3C; &nbsp;"},  // nothing else is decoded
      {"&amp;lt;", "&lt;"},
      {"&amp;gt;", "&gt;"},
      // A decoded "&" is never read again, so an escaped entity stays escaped.
      {"&amp;amp;", "&amp;"},
      {"&amp;apos;", "&apos;"},
      {"&amp;quot;", "&quot;"},
      {"&", "&"},
      {"&lt", "&lt"},
      {"x&", "x&"},
  };
  CXmlNode* node = CXmlNode::CreateNode();
  for (const CDecodeCase& c : kCases) {
    SCOPED_TRACE(c.given);
    node->SetContent(c.given);
    EXPECT_EQ(node->GetContent(), c.stored);
  }
  CXmlNode::DeleteNode(node);
}

TEST(XmlNode, NamesAndAttributeValuesAreStoredUndecoded) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->SetName("&lt;");
  node->AddAttribute("v", CAnyContainer(std::string("&lt;")));
  EXPECT_EQ(node->GetName(), "&lt;");
  EXPECT_EQ(node->GetAttribute("v")->Get<std::string>(), "&lt;");
  CXmlNode::DeleteNode(node);
}

TEST(XmlNode, AttributesKeepAdditionOrderPositionsAndTheFirstValueOfAName) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->AddAttribute("b", CAnyContainer(1));
  node->AddAttribute("a", CAnyContainer(2));
  node->AddAttribute("c", CAnyContainer(3));
  node->AddAttribute("a", CAnyContainer(99));
  ASSERT_EQ(node->GetAttributeCount(), 3);
  EXPECT_EQ(node->GetAttributeName(0), "b");
  EXPECT_EQ(node->GetAttributeName(1), "a");
  EXPECT_EQ(node->GetAttributeName(2), "c");
  EXPECT_EQ(node->GetAttributeName(3), "");
  EXPECT_EQ(node->GetAttributeValue(1)->Get<int>(), 2);
  EXPECT_EQ(node->GetAttribute("a")->Get<int>(), 2);
  EXPECT_TRUE(node->HasAttribute("c"));
  EXPECT_FALSE(node->HasAttribute("C"));
  EXPECT_EQ(node->GetAttribute("missing"), nullptr);
  EXPECT_EQ(node->GetAttributeValue(3), nullptr);
  CXmlNode::DeleteNode(node);
}

TEST(XmlNode, ChildrenKeepTheirOrderAndKnowTheirParent) {
  CXmlNode* root = CXmlNode::CreateNode();
  EXPECT_TRUE(root->HasNoChildren());
  for (const char* name : {"first", "second", "third"}) {
    CXmlNode* child = CXmlNode::CreateNode();
    child->SetName(name);
    root->AddChild(child);
  }
  ASSERT_EQ(root->GetChildCount(), 3);
  EXPECT_EQ(root->GetChild(2)->GetName(), "third");
  EXPECT_EQ(root->GetChild(0)->GetParent(), root);
  EXPECT_EQ(root->GetChild(3), nullptr);
  EXPECT_EQ(root->GetChild(-1), nullptr);
  EXPECT_EQ(root->GetParent(), nullptr);
  CXmlNode::DeleteNode(root);
}

TEST(XmlNode, DeletingARootReleasesItsWholeTreeAndNullIsIgnored) {
  CXmlNode::DeleteNode(nullptr);
  const unsigned int before = NodePool::GetLiveCount();
  CXmlNode* root = CXmlNode::CreateNode();
  for (int i = 0; i < 3; ++i) {
    CXmlNode* child = CXmlNode::CreateNode();
    for (int j = 0; j < 3; ++j) child->AddChild(CXmlNode::CreateNode());
    root->AddChild(child);
  }
  EXPECT_EQ(NodePool::GetLiveCount(), before + 13);
  CXmlNode::DeleteNode(root);
  EXPECT_EQ(NodePool::GetLiveCount(), before);
}

TEST(XmlNode, AVeryDeepChainIsReleasedWithoutRecursion) {
  CXmlNode* root = CXmlNode::CreateNode();
  CXmlNode* tip = root;
  for (int i = 0; i < 200000; ++i) {
    CXmlNode* child = CXmlNode::CreateNode();
    tip->AddChild(child);
    tip = child;
  }
  CXmlNode::DeleteNode(root);
  EXPECT_EQ(NodePool::GetLiveCount(), 0u);
}

TEST(XmlNode, AParsedDocumentTakesChangesAndMadeNodesAndGoesWholeWithItsRoot) {
  const unsigned int before = NodePool::GetLiveCount();
  CXmlNode* level = vemo::XmlParseStringToTree(
      "<Level b=\"1\"><Body id=\"2\"><V x=\"3\"/></Body><Body id=\"4\"/></Level>");
  ASSERT_NE(level, nullptr);
  CXmlNode* body = level->GetChild(0);
  // Values made from the texts, changed, added out of name order, renamed.
  EXPECT_EQ(body->GetAttribute("id")->Get<std::string>(), "2");
  *level->GetAttribute("b") = CAnyContainer(7);
  level->AddAttribute("a", CAnyContainer(std::string(40, 'a')));
  body->SetName("BodyWithAMuchLongerNameThanBefore");
  body->SetContent(std::string(100, 'c') + " &amp;");
  // Made nodes below parsed ones, and a parsed document below a made node.
  CXmlNode* made = CXmlNode::CreateNode();
  made->SetName("Made");
  made->AddChild(CXmlNode::CreateNode());
  body->AddChild(made);
  level->GetChild(1)->AddChild(CXmlNode::CreateNode());
  EXPECT_EQ(NodePool::GetLiveCount(), before + 3);
  CXmlNode* holder = CXmlNode::CreateNode();
  holder->AddChild(vemo::XmlParseStringToTree("<Inner k=\"v\"><I/></Inner>"));
  holder->GetChild(0)->GetAttribute("k");
  EXPECT_EQ(xmltest::Dump(holder), "(Inner[k=v](I))");

  EXPECT_EQ(xmltest::Dump(level), "Level[a=" + std::string(40, 'a') +
                                      ",b=7](BodyWithAMuchLongerNameThanBefore[id=2]{" +
                                      std::string(100, 'c') + " &}(V[x=3] Made()) Body[id=4]())");
  // Clearing a parsed node gives its made children back at once (the holder
  // is the third made node left).
  level->GetChild(1)->Clear();
  EXPECT_EQ(NodePool::GetLiveCount(), before + 3);
  CXmlNode::DeleteNode(level);
  EXPECT_EQ(NodePool::GetLiveCount(), before + 1);
  CXmlNode::DeleteNode(holder);
  EXPECT_EQ(NodePool::GetLiveCount(), before);
}

// A parsed element's attributes lie beside the next element's in the
// document's memory: growing, changing and clearing them leaves every other
// element's as it was, before and after the tree is written and read again.
TEST(XmlNode, AParsedElementsAttributesChangeWithoutTouchingItsNeighbours) {
  CXmlNode* root = vemo::XmlParseStringToTree(
      "<r>\n  <a z=\"1\" y=\"2\" x=\"3\" >\n  </a>\n  <b k=\"v\" >\n  </b>\n  <c/>\n"
      "  <d q=\"&amp;\" />\n</r>\n");
  ASSERT_NE(root, nullptr);
  CXmlNode* a = root->GetChild(0);
  CXmlNode* b = root->GetChild(1);
  EXPECT_EQ(a->GetAttributeName(0), "x");
  *a->GetAttribute("y") = CAnyContainer(9);
  for (int i = 9; i >= 0; --i) a->AddAttribute("v" + std::to_string(i), CAnyContainer(i));
  a->AddAttribute("w", CAnyContainer(std::string(100, 'w')));
  a->AddAttribute("x", CAnyContainer(0));  // a name present keeps its value
  EXPECT_EQ(a->GetAttributeCount(), 14);
  EXPECT_EQ(a->GetAttributeName(13), "w");
  const std::string aDump =
      "a[v0=0,v1=1,v2=2,v3=3,v4=4,v5=5,v6=6,v7=7,v8=8,v9=9,w=" + std::string(100, 'w') +
      ",x=3,y=9,z=1]";
  EXPECT_EQ(xmltest::Dump(root), "r(" + aDump + " b[k=v] c d[q=&amp;])");
  b->Clear();
  b->SetName("b");
  b->AddAttribute("n", CAnyContainer(std::string("m")));
  root->GetChild(2)->AddAttribute("e", CAnyContainer(1.5f));
  const std::string expected = "r(" + aDump + " b[n=m] c[e=1.5] d[q=&amp;])";
  EXPECT_EQ(xmltest::Dump(root), expected);

  CXmlNode* again = vemo::XmlParseStringToTree(vemo::XmlTreeToString(root, false));
  EXPECT_EQ(xmltest::Dump(again), expected);
  CXmlNode::DeleteNode(again);
  CXmlNode::DeleteNode(root);
}

TEST(XmlNode, ATreeBuiltInPlaceTakesMadeAndParsedNodesAndGoesWholeWithItsRoot) {
  const unsigned int before = NodePool::GetLiveCount();
  CXmlNode* level = CXmlNode::CreateTree("Level");
  EXPECT_EQ(NodePool::GetLiveCount(), before);
  level->AddAttribute("version", CAnyContainer(3));
  // More children than a list first holds, and texts longer than a short one.
  for (int i = 0; i < 6; ++i) {
    CXmlNode* body = level->AddNewChild("B");
    EXPECT_EQ(body->GetParent(), level);
    body->AddAttribute("y", CAnyContainer(0.5f * i));
    body->AddAttribute("x", CAnyContainer(i));
    body->AddNewChild("Script")->SetContent("Play(" + std::string(20, 's') + ") &lt;");
  }
  level->GetChild(0)->SetName("FirstBodyWithALongerName");
  *level->GetChild(1)->GetAttribute("x") = CAnyContainer(std::string("changed"));
  // A node of the pool and a parsed document below nodes of the tree.
  CXmlNode* made = CXmlNode::CreateNode();
  made->SetName("Made");
  level->GetChild(2)->AddChild(made);
  level->GetChild(3)->AddChild(vemo::XmlParseStringToTree("<Inner k=\"v\"/>"));
  EXPECT_EQ(NodePool::GetLiveCount(), before + 1);
  const std::string script = "(Script{Play(" + std::string(20, 's') + ") <})";
  EXPECT_EQ(xmltest::Dump(level),
            "Level[version=3](FirstBodyWithALongerName[x=0,y=0]" + script + " B[x=changed,y=0.5]" +
                script + " B[x=2,y=1](Script{Play(" + std::string(20, 's') +
                ") <} Made) B[x=3,y=1.5](Script{Play(" + std::string(20, 's') +
                ") <} Inner[k=v]) B[x=4,y=2]" + script + " B[x=5,y=2.5]" + script + ")");
  EXPECT_EQ(vemo::XmlTreeToString(level->GetChild(4), true),
            "<B x=\"4\" y=\"2\" ><Script>Play(" + std::string(20, 's') + ") <</Script></B>");
  // An inner node is no root: deleting it leaves the tree as it is.
  CXmlNode::DeleteNode(level->GetChild(5));
  EXPECT_EQ(level->GetChildCount(), 6);
  CXmlNode::DeleteNode(level);
  EXPECT_EQ(NodePool::GetLiveCount(), before);

  // Below a node of the pool the new children are of the pool.
  CXmlNode* holder = CXmlNode::CreateNode();
  holder->AddNewChild("C")->AddNewChild("D");
  EXPECT_EQ(NodePool::GetLiveCount(), before + 3);
  EXPECT_EQ(xmltest::Dump(holder), "(C(D))");
  CXmlNode::DeleteNode(holder);
  EXPECT_EQ(NodePool::GetLiveCount(), before);
}

namespace {

// Builds and writes a tree when it is destroyed, as the game's singletons do
// when they save a file at program exit.
struct CSavesAtExit {
  ~CSavesAtExit() {
    CXmlNode* tree = CXmlNode::CreateTree("Options");
    for (int i = 0; i < 2000; ++i) tree->AddNewChild("Value")->AddAttribute("i", CAnyContainer(i));
    const bool written = !vemo::XmlTreeToString(tree, true).empty();
    CXmlNode::DeleteNode(tree);
    if (!written) std::_Exit(3);
  }
};

}  // namespace

TEST(XmlNodeDeathTest, TreesAreStillBuiltByObjectsDestroyedAtProgramExit) {
  EXPECT_EXIT(
      {
        static CSavesAtExit saver;
        // Trees built and gone before the exit leave chunks kept for the
        // thread, which the thread's end gives back before `saver` goes.
        for (int round = 0; round < 2; ++round) {
          CXmlNode* tree = CXmlNode::CreateTree("Level");
          for (int i = 0; i < 5000; ++i) tree->AddNewChild("B")->AddAttribute("x", CAnyContainer(i));
          CXmlNode::DeleteNode(tree);
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(XmlNode, ClearEmptiesEverythingAndRecyclingHandsTheNodeBack) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->SetName("n");
  node->SetContent("c");
  node->AddAttribute("a", CAnyContainer(1));
  node->AddChild(CXmlNode::CreateNode());
  std::vector<CXmlNode*> recycled;
  CXmlNode::RecycleNode(recycled, nullptr);
  EXPECT_TRUE(recycled.empty());
  CXmlNode::RecycleNode(recycled, node);
  ASSERT_EQ(recycled.size(), 1u);
  EXPECT_EQ(xmltest::Dump(node), "");
  EXPECT_EQ(CXmlNode::TakeRecycledNode(recycled), node);
  EXPECT_EQ(CXmlNode::TakeRecycledNode(recycled), nullptr);
  CXmlNode::DeleteNode(node);
}

TEST(XmlNodePool, MoreNodesThanOneBlockHoldsStartASecondBlockFreedAgainOnRelease) {
  // The pool is the process's: the tests before this one in the program left
  // their emptied blocks behind (a block is freed only by a later release's
  // clean-up pass). With every node given back, start from no block at all.
  ASSERT_EQ(NodePool::GetLiveCount(), 0u) << "a test before this one kept nodes alive";
  NodePool::DestroyPool();
  ASSERT_EQ(NodePool::GetBlockCount(), 0);
  std::vector<CXmlNode*> nodes;
  for (int i = 0; i < 5000; ++i) nodes.push_back(CXmlNode::CreateNode());
  EXPECT_EQ(NodePool::GetBlockCount(), 1);
  nodes.push_back(CXmlNode::CreateNode());
  EXPECT_EQ(NodePool::GetBlockCount(), 2);
  for (std::size_t i = 0; i < nodes.size(); ++i) nodes[i]->SetContent(std::to_string(i));
  EXPECT_EQ(nodes[4321]->GetContent(), "4321");
  // Released in the order of making: the clean-up pass of the 5001st release
  // frees the emptied first block.
  for (CXmlNode* node : nodes) CXmlNode::DeleteNode(node);
  EXPECT_EQ(NodePool::GetBlockCount(), 1);
  EXPECT_EQ(NodePool::GetLiveCount(), 0u);
}
