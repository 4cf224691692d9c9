#include "vemo/xml/xmlparser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlhandler.h"

using vemo::CXmlNode;

namespace {

std::string ParseStringDump(const std::string& text) {
  CXmlNode* root = vemo::XmlParseStringToTree(text);
  const std::string dump = xmltest::Dump(root);
  CXmlNode::DeleteNode(root);
  return dump;
}

// The same text through a handler of its own kind, which takes the events
// one by one rather than having the tree built straight from the text.
std::string ParseStringDumpThroughEvents(const std::string& text) {
  struct CEventsHandler : vemo::CXmlHandler {};
  CEventsHandler handler;
  vemo::CXmlParser parser(&handler, true);
  parser.ParseString(text);
  CXmlNode* root = handler.GetRootNode();
  const std::string dump = xmltest::Dump(root);
  CXmlNode::DeleteNode(root);
  return dump;
}

std::string ParseFixtureDump(const std::string& name) {
  CXmlNode* root = vemo::XmlParseFileToTree(xmltest::FixturePath(name));
  const std::string dump = xmltest::Dump(root);
  CXmlNode::DeleteNode(root);
  return dump;
}

struct CParseCase {
  const char* text;
  const char* tree;
};

class XmlParser : public ::testing::Test {
 protected:
  void SetUp() override { m_home = m_homeFolder.Path(); }
  vemo_test::CTempHome m_homeFolder;
  std::string m_home;
};

}  // namespace

TEST_F(XmlParser, TextsGiveTheTreesOfTheDialect) {
  const CParseCase kCases[] = {
      // Attributes arrive in name order whatever their order in the tag.
      {R"(<Tag b="two words" a="1"></Tag>)", "Tag[a=1,b=two words]"},
      {R"(<Tag a = "1" ></Tag>)", "Tag[a=1]"},
      // Self-closing, with or without a blank and attributes.
      {R"(<r><A/><B /><C a="1"/><D a="1" /></r>)", "r(A B C[a=1] D[a=1])"},
      // Blanks and "/" end a value unless they lie between double quotes.
      {R"(<r><T a="x/y z"/></r>)", "r(T[a=x/y z])"},
      {R"(<T a=x/y></T>)", "T/y[a=x]"},
      {R"(<T a='x y'></T>)", "T y'[a=x]"},
      // Each blank beyond the first in a gap stays on the element name.
      {R"(<Tag  a="1"  b="2"></Tag>)", "Tag  [a=1,b=2]"},
      // The first of two attributes of one name wins.
      {R"(<T a="1" a="2"></T>)", "T[a=1]"},
      // Values stay undecoded; content is decoded.
      {R"(<T a="&amp;">x &amp; y &lt;z&gt;</T>)", "T[a=&amp;]{x & y <z>}"},
      // A later run of text replaces the earlier one.
      {R"(<a>x<b/>y</a>)", "a{y}(b)"},
      // Text outside every element is dropped; the last top-level element wins.
      {R"(pre<a>in</a>mid<b>z</b>post)", "b{z}"},
      // Unclosed elements stay open; end tags close whatever is open.
      {R"(<a><b></a><c></c>)", "a(b c)"},
      {R"(</x><a></a></y>)", "a"},
      // Comments, document types, character data and declarations are skipped.
      {R"(<a><!-- note --><b/></a>)", "a(b)"},
      {R"(<a><!-- x > y --></a>)", "a{y -->}"},
      {R"(<a><![CDATA[data]]></a>)", "a"},
      {R"(<?xml version="1.0"?><root><c/></root>)", "root(c)"},
      // Lines are trimmed and joined, as in a file; the line feeds between
      // elements are no content.
      {"<a>line1\nline2\n\n</a>", "a{line1line2}"},
      {"<a>\n  <b>\n  </b>\n</a>\n", "a(b)"},
      // Nothing to read.
      {"", "null"},
      {"just text", "null"},
      {"<", "null"},
      {">", "null"},
      {"<>", "null"},
      {"<!-- only a comment -->", "null"},
  };
  for (const CParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStringDump(c.text), c.tree);
  }
}

// Tags as the writer writes them are read in one walk; tags that differ from
// that form in one byte are read by the general rules. Both give the trees of
// the dialect.
TEST_F(XmlParser, WrittenTagsAndNearMissesGiveTheSameTrees) {
  const CParseCase kCases[] = {
      {R"(<r><T a="1" b="x y/z"/><U a="1" /><V/></r>)", "r(T[a=1,b=x y/z] U[a=1] V)"},
      // Out of order and repeated names, empty values, quotes of the other kind.
      {R"(<T b="2" a="1" b="3" c="" d="it's"></T>)", "T[a=1,b=2,c=,d=it's]"},
      // A "/" ending the element name ends the element, attributes or not.
      {R"(<r><a/ b="1"><c/></r>)", "r(a[b=1] c)"},
      // A "/" right after a value that is not the tag's last byte.
      {R"(<V a="1"/b="2"/>)", "[V/b=2,a=1]"},
      // Blanks around "=", single quotes, a tab, a carriage return.
      {R"(<T a="x" b = "y" c='z'/>)", "T[a=x,b=y,c=z]"},
      {"<T\ta=\"1\"></T>", "T[a=1]"},
      {"<T a=\"1\"\r/>", "T[a=1]"},
      // Two blanks before an attribute stay on the name.
      {R"(<T  a="1"></T>)", "T [a=1]"},
      // The writer's blank before the ">", after a name or a value.
      {R"(<Tag >x</Tag >)", "Tag{x}"},
      {R"(<T b="2" a="1" ><U x="" /></T>)", "T[a=1,b=2](U[x=])"},
      {R"(<T a="1"  ></T>)", "T[a=1]"},
      // A ">" inside a value ends the tag there; the rest is content that no
      // tag follows.
      {R"(<T a="x>y"/>)", "T[a=x]"},
      // Tags that run over a line's end are joined first.
      {"<a>\n<b c=\"1\n2\"/></a>", "a(b[c=12])"},
      {"<a><b/></a\n>", "a(b)"},
      // Line ends and indentation between tags, and content on lines of its own.
      {"<a>\n  <b>\n    hello\n  </b>\n</a>", "a(b{hello})"},
      {"<a><b/> \n\t <c/>\nx\n</a>", "a{x}(b c)"},
      // A content line of its own after a tag, trimmed, before an end tag or
      // a start tag; and lines that only look like one.
      {"<a>\n  <b>\n    x y \t\r\n  </b>\n</a>", "a(b{x y})"},
      {"<a>\n  x\n  <b/>\n</a>", "a{x}(b)"},
      {"<b>\n  &lt;z&gt;\n</b>", "b{<z>}"},
      {"<a>\n  x > y\n</a>", "a{x > y}"},
      {"<a>\n  x<b/>\n</a>", "a{x}(b)"},
      {"<a>\n  x\n\n  </a>", "a{x}"},
      {"<a>\n  x\n  y\n</a>", "a{xy}"},
      {"<a>\n \t\n  </a>", "a"},
      {"<a>\n  x\n  </a", "a{x}"},
      {"<a>\n  x", "a"},
  };
  for (const CParseCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseStringDump(c.text), c.tree);
    EXPECT_EQ(ParseStringDumpThroughEvents(c.text), c.tree);
  }
}

TEST_F(XmlParser, FixtureFilesGiveTheTreesOfTheDialect) {
  struct CFileCase {
    std::string file;
    std::string tree;
  };
  const CFileCase kCases[] = {
      {"multiline_content.xml", "Text{HelloWorld}"},
      {"crlf_lines.xml", "Root(Item[a=1] Item{two})"},
      {"multiline_comment.xml", "Root(Kept)"},
      {"declaration.xml", "Root(Child)"},
      {"two_roots.xml", "Second[a=2]{text}"},
      {"unclosed.xml", "Root(Open(Inner{x} Sibling))"},
      {"truncated_level.xml", "Level(Body[type=box](Position[x=1.5,y=-2]))"},
      {"no_final_newline.xml", "Tag[a=1,b=2]{last line without a line feed}"},
      {"long_line_content.xml",
       "Root{" + std::string(150, 'x') + " y " + std::string(150, 'z') + "}"},
      // In a line longer than 256 characters the blank after a ">" inside
      // content is lost with the trimming of the next piece.
      {"long_line_gt_in_content.xml", "Root(A{1 >2} B{" + std::string(260, 'p') + "})"},
  };
  for (const CFileCase& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(ParseFixtureDump(c.file), c.tree);
  }
}

TEST_F(XmlParser, ALongLineOfElementsParsesAsIfItWereShort) {
  std::string shortLines = "<Root>\n";
  std::string expected = "Root(";
  for (int i = 0; i < 20; ++i) {
    shortLines += "<I n=\"" + std::to_string(i) + "\">v" + std::to_string(i) + "</I>\n";
    expected += (i > 0 ? " I[n=" : "I[n=") + std::to_string(i) + "]{v" + std::to_string(i) + "}";
  }
  shortLines += "</Root>\n";
  expected += ")";
  EXPECT_EQ(ParseFixtureDump("long_line_elements.xml"), expected);
  const std::string shortFile = m_home + "/short_lines.xml";
  xmltest::WriteWholeFile(shortFile, shortLines);
  CXmlNode* root = vemo::XmlParseFileToTree(shortFile);
  EXPECT_EQ(xmltest::Dump(root), expected);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlParser, ATextGivesTheTreeOfAFileOfTheSameBytesAndRoundTripsStably) {
  // Written documents (indented, compact, with content between children and
  // over several lines), hand-made ones with CRLF, tabs and a long line.
  const std::string kDocuments[] = {
      "<Level version=\"3\" >\n  <Body id=\"1\" >\n    <Position x=\"1.5\" y=\"-2\" >\n"
      "    </Position>\n    <Script>\n      Game::PlaySound(hit)\n    </Script>\n  </Body>\n"
      "</Level>\n",
      "<Level version=\"3\" ><Body id=\"1\" >text<V></V></Body></Level>",
      "<a>\r\n\t<b c=\"1\"/>\r\n\ttwo\r\n\tlines\r\n</a>",
      "<r>\n" + std::string(300, 'x') + "<i>1</i>  <i>2</i>\n</r>",
      "<a>x &amp; y</a>\n<b>second root</b>\n",
  };
  const std::string path = m_home + "/same.xml";
  for (const std::string& document : kDocuments) {
    SCOPED_TRACE(document);
    xmltest::WriteWholeFile(path, document);
    CXmlNode* fromFile = vemo::XmlParseFileToTree(path);
    CXmlNode* fromText = vemo::XmlParseStringToTree(document);
    ASSERT_NE(fromText, nullptr);
    EXPECT_EQ(xmltest::Dump(fromText), xmltest::Dump(fromFile));
    // Parse, write, parse, write: the second text is the first.
    const std::string first = vemo::XmlTreeToString(fromText, false);
    CXmlNode* again = vemo::XmlParseStringToTree(first);
    EXPECT_EQ(xmltest::Dump(again), xmltest::Dump(fromText));
    EXPECT_EQ(vemo::XmlTreeToString(again, false), first);
    CXmlNode::DeleteNode(again);
    CXmlNode::DeleteNode(fromText);
    CXmlNode::DeleteNode(fromFile);
  }
}

TEST_F(XmlParser, AMissingFileLogsTheErrorLineAndGivesNoRootEveryTime) {
  xmltest::CLogCapture log;
  const std::string missing = xmltest::FixturePath("no_such_file.xml");
  for (int attempt = 0; attempt < 2; ++attempt) {
    CXmlNode* root = vemo::XmlParseFileToTree(missing);
    EXPECT_EQ(root, nullptr);
  }
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "Unable to open xml-file: " + missing + "\n");
  EXPECT_EQ(log.types[0], 3);
}

// What is not a regular file, or is larger than the bound, is refused before
// anything is read from it: a folder, a link to an endless device, a named
// pipe nobody writes to (opening it must not wait) and a file one byte over
// the bound (sparse, so the test writes nothing). Each gives no root, one
// error line naming it (with its size when too large) and the refused state.
TEST_F(XmlParser, WhatIsNoRegularFileOrIsTooLargeIsRefusedBeforeItIsRead) {
  const std::string link = m_home + "/zero.xml";
  ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);
  const std::string pipe = m_home + "/pipe.xml";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string large = m_home + "/large.xml";
  xmltest::WriteWholeFile(large, "<Level>");
  ASSERT_EQ(::truncate(large.c_str(), static_cast<off_t>(vemo::kMaxXmlFileBytes) + 1), 0);
  const struct {
    std::string path;
    std::string line;
  } cases[] = {
      {m_home, "Refused xml-file, not a regular file: " + m_home},
      {link, "Refused xml-file, not a regular file: " + link},
      {pipe, "Refused xml-file, not a regular file: " + pipe},
      {large, "Refused xml-file of 16777217 bytes (more than 16777216): " + large},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    xmltest::CLogCapture log;
    vemo::XmlFileState state = vemo::XmlFileState::kWhole;
    EXPECT_EQ(vemo::XmlParseFileToTree(c.path, &state), nullptr);
    EXPECT_EQ(state, vemo::XmlFileState::kRefused);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], c.line + "\n");
    EXPECT_EQ(log.types[0], 3);
  }
}

// A file of exactly the bound is read; whole, cut short and garbage files
// are told apart.
TEST_F(XmlParser, AFileAtTheBoundIsReadAndItsStateTellsWholeFromCutShort) {
  const std::string path = m_home + "/file.xml";
  const std::string open = "<Level>";
  const std::string close = "</Level>";
  std::string atBound = open;
  atBound.append(vemo::kMaxXmlFileBytes - open.size() - close.size(), ' ');
  atBound += close;
  const struct {
    const char* name;
    std::string text;
    vemo::XmlFileState state;
    bool root;
  } cases[] = {
      {"at the bound", atBound, vemo::XmlFileState::kWhole, true},
      {"self-closing root", "<Level/>", vemo::XmlFileState::kWhole, true},
      {"cut short", "<Level><Body><Position x=\"1\"/></Bo", vemo::XmlFileState::kMalformed, true},
      {"garbage", "\x01\x02 no element here", vemo::XmlFileState::kMalformed, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xmltest::WriteWholeFile(path, c.text);
    vemo::XmlFileState state = vemo::XmlFileState::kRefused;
    CXmlNode* root = vemo::XmlParseFileToTree(path, &state);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(root != nullptr, c.root);
    if (root != nullptr) {
      EXPECT_EQ(root->GetName(), "Level");
    }
    CXmlNode::DeleteNode(root);
  }
  vemo::XmlFileState state = vemo::XmlFileState::kWhole;
  EXPECT_EQ(vemo::XmlParseFileToTree(m_home + "/absent.xml", &state), nullptr);
  EXPECT_EQ(state, vemo::XmlFileState::kMissing);
}

TEST_F(XmlParser, AnEmptyFileNameGivesNoRootAndNoMessage) {
  xmltest::CLogCapture log;
  EXPECT_EQ(vemo::XmlParseFileToTree(""), nullptr);
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(XmlParser, HandlerSeesDocumentEventsEvenForAMissingFile) {
  struct CCounter : vemo::CXmlHandlerInterface {
    void StartDocument() override { events += "S"; }
    void EndDocument() override { events += "E"; }
    void StartElement(const std::string&, const vemo::CXmlAttributeMap&) override { events += "<"; }
    std::string events;
  } counter;
  vemo::CXmlParser parser(&counter, true);
  parser.ParseFile(xmltest::FixturePath("no_such_file.xml"));
  EXPECT_EQ(counter.events, "SE");
}

TEST_F(XmlParser, HostileInputEndsWithoutLeaksOrDeepRecursion) {
  // Deep nesting: every start tag left open.
  std::string deep;
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  CXmlNode* root = vemo::XmlParseStringToTree(deep);
  ASSERT_NE(root, nullptr);
  int depth = 1;
  for (const CXmlNode* node = root; node->GetChildCount() == 1; node = node->GetChild(0)) ++depth;
  EXPECT_EQ(depth, 100000);
  CXmlNode::DeleteNode(root);

  // One tag with very many attributes, and one with a long unquoted tail.
  std::string wide = "<w";
  for (int i = 0; i < 50000; ++i)
    wide += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
  wide += "/>";
  root = vemo::XmlParseStringToTree(wide);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "w");
  EXPECT_EQ(root->GetAttributeCount(), 50000);
  CXmlNode::DeleteNode(root);

  // Binary junk, stray brackets and quotes.
  std::string junk;
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37 + 11) % 256);
  junk += "<<<a=\"=\"'>>/=<\"";
  CXmlNode::DeleteNode(vemo::XmlParseStringToTree(junk));
  CXmlNode::DeleteNode(vemo::XmlParseStringToTree(std::string(1 << 20, '=')));
}

// A text cut anywhere (inside a tag, a value, an entity, a comment, character
// data or a content line) reads alike whether the tree is built straight from
// the text or through the events; so do content lines far longer than a line
// is read whole and a deep tree of them.
TEST_F(XmlParser, ATextCutAnywhereReadsAlikeStraightAndThroughEvents) {
  const std::string written =
      "<Level name=\"a &amp; b\" version=\"3\" >\n  <Body id=\"1\" >\n"
      "    <Position x=\"1.5\" y=\"-2\" />\n    <Script>\n      Game::PlaySound(hit) &lt;1&gt;\n"
      "    </Script>\n    <!-- a > b -->\n    <![CDATA[ <x> ]]>\n    <Friction>\n      0.3\n"
      "    </Friction>\n  </Body>\n</Level>\n";
  for (std::size_t cut = 0; cut <= written.size(); ++cut) {
    const std::string text = written.substr(0, cut);
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseStringDump(text), ParseStringDumpThroughEvents(text));
  }
  const std::string kLongContent[] = {
      "<a>\n  " + std::string(5000, 'x') + "\n</a>",
      "<a>\n  " + std::string(300, 'x') + " > " + std::string(300, 'y') + "  \n  </a>\n",
      "<a>\n  " + std::string(300, '>') + "\n  <b/>\n</a>",
  };
  for (const std::string& text : kLongContent)
    EXPECT_EQ(ParseStringDump(text), ParseStringDumpThroughEvents(text));

  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<e>\n  c\n";
  CXmlNode* root = vemo::XmlParseStringToTree(deep);
  ASSERT_NE(root, nullptr);
  int depth = 1;
  for (const CXmlNode* node = root; node->GetChildCount() == 1; node = node->GetChild(0)) {
    EXPECT_EQ(node->GetContent(), "c");
    ++depth;
  }
  EXPECT_EQ(depth, 20000);
  CXmlNode::DeleteNode(root);
}

// Tags as the writer writes them, with long names and values, an entity in a
// value, names out of order and repeated (also side by side), read from a text and from a file of
// the same bytes, each cut at every byte: the tree is the one the events give,
// and tags read after a tag with more attributes get none of its records.
TEST_F(XmlParser, WrittenTagsCutAnywhereReadAlikeFromATextAFileAndTheEvents) {
  const std::string longName(300, 'n');
  const std::string longValue(600, 'v');
  const std::string written =
      "<Level " + longName + "=\"" + longValue +
      "\" z=\"a &amp; b\" >\n  <B d=\"4\" c=\"3\" b=\"2\" a=\"1\" c=\"5\" >\n"
      "    <P x=\"1.5\" />\n  </B>\n  <E />\n  <R b=\"1\" b=\"2\" />\n  <F k=\"&lt;\" >\n"
      "    text\n  </F>\n</Level>\n";
  EXPECT_EQ(ParseStringDump(written), "Level[" + longName + "=" + longValue +
                                          ",z=a &amp; b](B[a=1,b=2,c=3,d=4](P[x=1.5]) E R[b=1] "
                                          "F[k=&lt;]{text})");
  const std::string path = m_home + "/cut.xml";
  for (std::size_t cut = 0; cut <= written.size(); ++cut) {
    const std::string text = written.substr(0, cut);
    SCOPED_TRACE(cut);
    const std::string events = ParseStringDumpThroughEvents(text);
    EXPECT_EQ(ParseStringDump(text), events);
    xmltest::WriteWholeFile(path, text);
    CXmlNode* root = vemo::XmlParseFileToTree(path);
    EXPECT_EQ(xmltest::Dump(root), events);
    CXmlNode::DeleteNode(root);
  }

  // A deep tree of written tags, each with its attributes.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "<e b=\"" + std::to_string(i) + "\" a=\"x\" >\n";
  CXmlNode* root = vemo::XmlParseStringToTree(deep);
  ASSERT_NE(root, nullptr);
  int depth = 0;
  for (const CXmlNode* node = root; node != nullptr; node = node->GetChild(0), ++depth) {
    ASSERT_EQ(node->GetAttributeCount(), 2);
    EXPECT_EQ(node->GetAttribute("b")->Get<std::string>(), std::to_string(depth));
    EXPECT_EQ(node->GetAttributeName(0), "a");
  }
  EXPECT_EQ(depth, 20000);
  CXmlNode::DeleteNode(root);
}

TEST_F(XmlParser, AttributeWithoutElementNameStillParses) {
  // No defined reading: only that the parse ends with some tree.
  EXPECT_EQ(ParseStringDump(R"(<a="1"></a>)"), "[a=1]");
  EXPECT_EQ(ParseStringDump("<r\na=\"1\"></r>"), "[ra=1]");
}

TEST_F(XmlParser, ThreadsParseAndReleaseTreesAtTheSameTime) {
  // Enough nodes per tree that the threads share and outgrow pool blocks.
  std::string text = "<Level>";
  for (int i = 0; i < 3000; ++i)
    text += "<Body id=\"" + std::to_string(i) + "\"><Position x=\"1\" y=\"2\"/>text</Body>";
  text += "</Level>";
  CXmlNode* reference = vemo::XmlParseStringToTree(text);
  const std::string expected = xmltest::Dump(reference);
  CXmlNode::DeleteNode(reference);

  std::vector<std::string> dumps(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < dumps.size(); ++t) {
    threads.emplace_back([&text, &dumps, t] {
      for (int round = 0; round < 3; ++round) {
        CXmlNode* root = vemo::XmlParseStringToTree(text);
        dumps[t] = xmltest::Dump(root);
        CXmlNode::DeleteNode(root);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const std::string& dump : dumps) EXPECT_EQ(dump, expected);
}
