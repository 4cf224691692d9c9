/*
 * Checks the text written for a tree, indented and compact, byte for byte, and that the worked
 * example reads back to an equal tree. Text comes either from XmlTreeToString, the direct way, or
 * from a CXmlStreamHandler, whose WriteNode calls its virtual start, content and end operations;
 * the last test holds the two against each other. The stream handler keeps a depth that a start
 * raises and an end lowers, so those calls have to be paired.
 */
#include "vemo/xml/xmlstreamhandler.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"

using vemo::CAnyContainer;
using vemo::CXmlNode;

namespace {

// The tree of the writer's worked example: Tag with b = 2 and a = 1 (in that
// order), the content hello and one empty child Child.
CXmlNode* MakeExampleTree() {
  // The attributes go in against their name order, so the expected texts, with a before b, show
  // that the writer sorts them. The caller frees the root.
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("Tag");
  root->AddAttribute("b", CAnyContainer(2));
  root->AddAttribute("a", CAnyContainer(1));
  root->SetContent("hello");
  CXmlNode* child = CXmlNode::CreateNode();
  child->SetName("Child");
  root->AddChild(child);
  return root;
}

// Content stands one level deeper than its tag, a blank precedes the ">" only after attributes,
// and an element with nothing in it still gets both tags.
const char kExampleIndented[] =
    "<Tag a=\"1\" b=\"2\" >\n"
    "  hello\n"
    "  <Child>\n"
    "  </Child>\n"
    "</Tag>\n";
const char kExampleCompact[] = "<Tag a=\"1\" b=\"2\" >hello<Child></Child></Tag>";

// The folder is a member, so it lasts through the test body and the files written under m_home
// with it.
class XmlWriter : public ::testing::Test {
 protected:
  void SetUp() override { m_home = m_homeFolder.Path(); }
  vemo_test::CTempHome m_homeFolder;
  std::string m_home;
};

}  // namespace

TEST_F(XmlWriter, WorkedExampleIsWrittenByteForByteIndentedAndCompact) {
  CXmlNode* root = MakeExampleTree();
  EXPECT_EQ(vemo::XmlTreeToString(root, false), kExampleIndented);
  EXPECT_EQ(vemo::XmlTreeToString(root, true), kExampleCompact);
  // Writing leaves the tree and its values as they were.
  EXPECT_EQ(root->GetAttribute("b")->Get<int>(), 2);
  EXPECT_EQ(vemo::XmlTreeToString(root, false), kExampleIndented);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, WorkedExampleReadsBackToTheSameTree) {
  CXmlNode* root = MakeExampleTree();
  // The dump shows the number 2 and a "2" read from text alike, so a built tree and a parsed one
  // can be compared.
  const std::string expected = xmltest::Dump(root);
  const std::string path = m_home + "/example.xml";
  xmltest::WriteWholeFile(path, kExampleIndented);
  CXmlNode* fromFile = vemo::XmlParseFileToTree(path);
  EXPECT_EQ(xmltest::Dump(fromFile), expected);
  CXmlNode* fromCompact = vemo::XmlParseStringToTree(kExampleCompact);
  EXPECT_EQ(xmltest::Dump(fromCompact), expected);
  CXmlNode::DeleteNode(fromFile);
  CXmlNode::DeleteNode(fromCompact);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, IndentationGrowsByTwoSpacesPerLevelAndEmptyContentWritesNoLine) {
  CXmlNode* root = vemo::XmlParseStringToTree("<A><B><C>deep</C></B></A>");
  // The content of C is at the third level, hence six spaces; A and B have none and get no blank
  // line for it.
  EXPECT_EQ(vemo::XmlTreeToString(root, false),
            "<A>\n  <B>\n    <C>\n      deep\n    </C>\n  </B>\n</A>\n");
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, NothingIsEscapedAndWhatCannotReadBackDoesNot) {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("T");
  root->AddAttribute("q", CAnyContainer(std::string("say \"hi\"")));
  root->SetContent("a < b & c");
  EXPECT_EQ(vemo::XmlTreeToString(root, true), "<T q=\"say \"hi\"\" >a < b & c</T>");
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, ContentOverSeveralLinesIsWrittenSoAndReadBackJoinedAndTrimmed) {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("T");
  root->SetContent("  first\nsecond  ");
  // Only the first line is indented: two spaces for the level plus the content's own two make
  // four. The second line and its trailing blanks go out untouched.
  EXPECT_EQ(vemo::XmlTreeToString(root, false), "<T>\n    first\nsecond  \n</T>\n");
  const std::string path = m_home + "/lines.xml";
  ASSERT_TRUE(vemo::XmlWriteTreeToFile(root, path));
  CXmlNode* back = vemo::XmlParseFileToTree(path);
  EXPECT_EQ(xmltest::Dump(back), "T{firstsecond}");
  CXmlNode::DeleteNode(back);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, StartElementWritesTheMapInNameOrderAndTracksDepth) {
  vemo::CXmlStreamHandler writer;
  std::ostringstream out;
  vemo::CXmlAttributeMap attributes;
  attributes.emplace("z", CAnyContainer(1.5f));
  attributes.emplace("a", CAnyContainer(true));
  writer.WriteStartElement("E", attributes, out);
  EXPECT_EQ(writer.GetDepth(), 1);
  // The empty text must add nothing, not even a line feed, so only the line for c shows in the
  // result.
  writer.WriteContent("", out);
  writer.WriteContent("c", out);
  writer.WriteEndElement("E", out);
  EXPECT_EQ(writer.GetDepth(), 0);
  EXPECT_EQ(out.str(), "<E a=\"1\" z=\"1.5\" >\n  c\n</E>\n");
}

TEST_F(XmlWriter, AVeryDeepTreeIsWrittenWithoutRecursion) {
  CXmlNode* root = CXmlNode::CreateNode();
  CXmlNode* tip = root;
  for (int i = 0; i < 100000; ++i) {
    CXmlNode* child = CXmlNode::CreateNode();
    child->SetName("d");
    tip->AddChild(child);
    tip = child;
  }
  const std::string text = vemo::XmlTreeToString(root, true);
  // The root has no name and gives "<>" and "</>", 2 and 3 bytes; each of the 100000 children
  // gives "<d></d>", 7 bytes.
  EXPECT_EQ(text.size(), 2u + 3u + 100000u * 7u);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlWriter, WriteNodeGoesThroughTheVirtualWriteOperations) {
  // A derived writer sees every element, its attributes and its content.
  struct CTracingWriter : vemo::CXmlStreamHandler {
    CTracingWriter() : vemo::CXmlStreamHandler(true) {}
    void WriteStartElement(const std::string& name, const vemo::CXmlAttributeMap& attributes,
                           std::ostream& out) override {
      trace += "<" + name + std::to_string(attributes.size());
      vemo::CXmlStreamHandler::WriteStartElement(name, attributes, out);
    }
    void WriteContent(const std::string& text, std::ostream& out) override {
      trace += "{" + text + "}";
      vemo::CXmlStreamHandler::WriteContent(text, out);
    }
    void WriteEndElement(const std::string& name, std::ostream& out) override {
      trace += "/" + name;
      vemo::CXmlStreamHandler::WriteEndElement(name, out);
    }
    std::string trace;
  } writer;
  CXmlNode* root = MakeExampleTree();
  std::ostringstream out;
  writer.WriteNode(root, out);
  // Content is passed on before the children and even when it is empty, as the {} of Child shows.
  EXPECT_EQ(writer.trace, "<Tag2{hello}<Child0{}/Child/Tag");
  EXPECT_EQ(out.str(), kExampleCompact);
  EXPECT_EQ(root->GetAttribute("a")->Get<int>(), 1);
  CXmlNode::DeleteNode(root);
}

// The direct writer against the stream writer on the shapes that take it
// different ways: names and values of every length from empty to beyond a
// word, values that keep no text (long long has no direct form; a value
// handed out for change loses its kept one), attributes added against their
// name order, contents, indentation deeper than a line's usual room, and a
// text longer than a block.
TEST_F(XmlWriter, TheDirectTextIsTheStreamWritersForEveryShapeOfTree) {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("R");
  CXmlNode* tip = root;
  // Builds a chain 45 levels deep, in which each node's four attributes are added in exactly the
  // reverse of their name order: z, m, f, b.
  for (int i = 0; i < 45; ++i) {
    CXmlNode* node = CXmlNode::CreateNode();
    node->SetName(
        std::string(static_cast<std::size_t>(i % 20 + 1), static_cast<char>('a' + i % 26)));
    node->AddAttribute(std::string(static_cast<std::size_t>(i % 19 + 1), 'z'),
                       CAnyContainer(std::string(static_cast<std::size_t>(i), 'v')));
    node->AddAttribute("m" + std::to_string(i), CAnyContainer(static_cast<long long>(i) << 40));
    node->AddAttribute("f", CAnyContainer(0.1f * static_cast<float>(i)));
    node->AddAttribute("b", CAnyContainer(i % 2 == 0));
    // Every third node has its float replaced by a double through the pointer handed out, so a
    // text kept for the old value would show up as a difference.
    if (i % 3 == 0) *node->GetAttribute("f") = CAnyContainer(static_cast<double>(i) / 7.0);
    if (i % 4 == 0) node->SetContent(std::string(static_cast<std::size_t>(i), 'c'));
    // Siblings of the chain, so that ends and starts alternate.
    CXmlNode* leaf = CXmlNode::CreateNode();
    leaf->SetName("leaf");
    tip->AddChild(leaf);
    tip->AddChild(node);
    tip = node;
  }
  tip->AddAttribute("long", CAnyContainer(std::string(70000, 'x')));
  tip->SetContent(std::string(66000, 'y'));
  for (const bool compact : {false, true}) {
    SCOPED_TRACE(compact ? "compact" : "indented");
    const std::string direct = vemo::XmlTreeToString(root, compact);
    std::ostringstream out;
    // A new handler for each form starts again at depth zero.
    vemo::CXmlStreamHandler(compact).WriteNode(root, out);
    EXPECT_EQ(direct, out.str());
    // Written directly once more, to show that neither writer has changed what the tree gives.
    EXPECT_EQ(vemo::XmlTreeToString(root, compact), out.str());
  }
  CXmlNode::DeleteNode(root);
}
