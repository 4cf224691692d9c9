// Byte identity of the reader and the writer: every XML file the tests, the
// fuzz seeds and the game's data hold is parsed from its file and from its
// text, and written again, indented and compact; typed trees (numbers of every
// size, bools, texts) are written too. Each result must equal, byte for byte,
// the text recorded in fixtures/golden/ from the reader and writer as they
// stood before any speed work. TAZZLE_RECORD_GOLDEN=1 writes those files
// anew instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

using vemo::CAnyContainer;
using vemo::CXmlNode;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are on disk, which a byte comparison needs. A file that
// can't be opened gives an empty string, not an error.
std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What the reader and writer make of one file, in one text.
std::string Transcript(const fs::path& path) {
  std::string out;
  CXmlNode* fromFile = vemo::XmlParseFileToTree(path.string());
  out += "== parsed from the file, indented\n";
  // A null tree is written as "(no tree)", so input the reader rejects has a recorded result as
  // well.
  out += fromFile != nullptr ? vemo::XmlTreeToString(fromFile, false) : "(no tree)\n";
  out += "\n== parsed from the file, compact\n";
  out += fromFile != nullptr ? vemo::XmlTreeToString(fromFile, true) : "(no tree)";
  CXmlNode::DeleteNode(fromFile);
  // The second pass goes through the string entry point. Both passes stand in one transcript, so a
  // difference between the two ways in shows up in the golden.
  CXmlNode* fromText = vemo::XmlParseStringToTree(ReadWhole(path));
  out += "\n== parsed from the text, indented\n";
  out += fromText != nullptr ? vemo::XmlTreeToString(fromText, false) : "(no tree)\n";
  out += "\n== parsed from the text, compact\n";
  out += fromText != nullptr ? vemo::XmlTreeToString(fromText, true) : "(no tree)";
  out += "\n== the text tree as read\n" + xmltest::Dump(fromText) + "\n";
  // The dump above reads the tree, so the release comes last. DeleteNode ignores null, so a failed
  // parse needs no check here.
  CXmlNode::DeleteNode(fromText);
  return out;
}

// The returned child belongs to the parent's tree: callers fill it in but don't delete it, since
// deleting the root releases it.
CXmlNode* AddChild(CXmlNode* parent, const std::string& name) {
  CXmlNode* child = CXmlNode::CreateNode();
  child->SetName(name);
  parent->AddChild(child);
  return child;
}

// A tree of typed values: the number forms the writer must keep exactly.
CXmlNode* TypedTree() {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("Typed");
  // The values include both zeros, a subnormal (1e-45f), the largest finite float, the infinities
  // and a NaN.
  const float floats[] = {0.0f,
                          -0.0f,
                          1.0f,
                          -1.5f,
                          0.1f,
                          1.0f / 3.0f,
                          123456.0f,
                          1234567.0f,
                          999999.5f,
                          1e-5f,
                          1.5e-4f,
                          1e20f,
                          -3.25e-12f,
                          9.81f,
                          100000.0f,
                          65535.99f,
                          1e-45f,
                          3.4028235e38f,
                          0.000123456789f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  CXmlNode* floatNode = AddChild(root, "Floats");
  // The names run from f100 to f121. The writer puts attributes in name order, and equal widths
  // make that the array's order; without the offset, f10 would come before f2.
  for (std::size_t i = 0; i < sizeof floats / sizeof floats[0]; ++i)
    floatNode->AddAttribute("f" + std::to_string(100 + i), CAnyContainer(floats[i]));
  const double doubles[] = {0.1, 2.0 / 3.0, 1e100, -123456789.0, 5e-324};
  CXmlNode* doubleNode = AddChild(root, "Doubles");
  for (std::size_t i = 0; i < sizeof doubles / sizeof doubles[0]; ++i)
    doubleNode->AddAttribute("d" + std::to_string(i), CAnyContainer(doubles[i]));
  CXmlNode* ints = AddChild(root, "Integers");
  ints->AddAttribute("zero", CAnyContainer(0));
  ints->AddAttribute("negative", CAnyContainer(-42));
  ints->AddAttribute("min", CAnyContainer(std::numeric_limits<int>::min()));
  ints->AddAttribute("max", CAnyContainer(std::numeric_limits<int>::max()));
  ints->AddAttribute("unsigned", CAnyContainer(4000000000u));
  ints->AddAttribute("long", CAnyContainer(-9000000000000L));
  // Above the largest signed 64-bit value (about 9.22e18), so it would not survive a detour
  // through a signed type.
  ints->AddAttribute("unsignedlong", CAnyContainer(18000000000000000000UL));
  ints->AddAttribute("true", CAnyContainer(true));
  ints->AddAttribute("false", CAnyContainer(false));
  ints->AddAttribute("char", CAnyContainer('c'));
  CXmlNode* texts = AddChild(root, "Texts");
  texts->AddAttribute("empty", CAnyContainer(std::string()));
  texts->AddAttribute("plain", CAnyContainer(std::string("Benchmark island")));
  // Passed as a string literal where its neighbours pass a std::string, with quotes and markup
  // characters in the value.
  texts->AddAttribute("literal", CAnyContainer("a \"quoted\" <text> & more"));
  // An attribute that is present but holds no value, unlike the empty string above.
  texts->AddAttribute("none", CAnyContainer());
  // SetContent decodes the entities, so the node stores "Game::PlaySound(hit_1) & more <".
  texts->SetContent("Game::PlaySound(hit_1) &amp; more &lt;");
  CXmlNode* deep = texts;
  for (int level = 0; level < 5; ++level) {
    // Each level hangs below the one before it, so the indented form gets steadily deeper.
    deep = AddChild(deep, "Level" + std::to_string(level));
    deep->AddAttribute("x", CAnyContainer(12.5f + level));
    // Levels 0, 2 and 4 get text such as "0.020000"; levels 1 and 3 have none, so nodes with and
    // without content alternate.
    if (level % 2 == 0) deep->SetContent(std::to_string(0.01f * level));
  }
  for (int body = 0; body < 30; ++body) {
    CXmlNode* node = AddChild(root, "Body");
    node->AddAttribute("type", CAnyContainer(std::string(body % 3 ? "box" : "circle")));
    node->AddAttribute("static", CAnyContainer(body % 5 == 0));
    node->AddAttribute("id", CAnyContainer(body));
    CXmlNode* position = AddChild(node, "Position");
    position->AddAttribute("x", CAnyContainer(12.5f + body));
    // The remainder restarts at body 17, where -3.25f times 0 gives negative zero, as for body 0;
    // body 18 gives -3.25.
    position->AddAttribute("y", CAnyContainer(-3.25f * (body % 17)));
    AddChild(node, "Rotation")->SetContent(std::to_string(0.01f * body));
  }
  return root;
}

// The name is both the sort key and the stem of the golden file, so changing how it is built
// orphans the recorded files.
struct SInput {
  std::string name;
  fs::path path;
};

std::vector<SInput> Inputs() {
  std::vector<SInput> inputs;
  auto addFolder = [&](const fs::path& folder, const std::string& prefix, bool recursive) {
    std::error_code error;
    // The error_code overload makes a missing folder count as no folder instead of throwing, so it
    // adds no inputs.
    if (!fs::is_directory(folder, error)) return;
    std::vector<fs::path> found;
    if (recursive) {
      for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
          found.push_back(entry.path());
    } else {
      // The flat search takes regular files whatever their extension, while the recursive one
      // takes .xml only.
      for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    for (const fs::path& path : found) {
      std::string relative = fs::relative(path, folder).string();
      // Folders are flattened into the name, so "a/b.xml" under the data folder becomes
      // "game_a_b.xml" and the goldens need no subfolders.
      std::replace(relative.begin(), relative.end(), '/', '_');
      inputs.push_back({prefix + relative, path});
    }
  };
  const fs::path fixtures = xmltest::FixturePath("");
  for (const auto& entry : fs::directory_iterator(fixtures))
    if (entry.is_regular_file() && entry.path().extension() == ".xml")
      inputs.push_back({"fixture_" + entry.path().filename().string(), entry.path()});
  // Without this variable only the fixtures are used.
  const char* game = std::getenv("TAZZLE_GAME_DIR");
  if (game != nullptr) {
    addFolder(fs::path(game) / "data", "game_", true);
    addFolder(fs::path(game) / ".." / "tests" / "fuzz" / "xml" / "corpus" / "xml_parser_fuzz",
              "seed_", false);
  }
  // Directory iteration has no specified order; sorting gives every run the same sequence.
  std::sort(inputs.begin(), inputs.end(),
            [](const SInput& a, const SInput& b) { return a.name < b.name; });
  return inputs;
}

void CompareOrRecord(const std::string& name, const std::string& text) {
  const fs::path golden = fs::path(xmltest::FixturePath("golden")) / (name + ".out");
  // Being set is enough: even an empty value or "0" records. A recording run compares nothing.
  if (std::getenv("TAZZLE_RECORD_GOLDEN") != nullptr) {
    fs::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary) << text;
    return;
  }
  // A missing golden ends this call only, so the caller's loop still checks the remaining files.
  ASSERT_TRUE(fs::exists(golden)) << golden;
  EXPECT_EQ(text, ReadWhole(golden));
}

TEST(XmlGolden, EveryFileReadAndWrittenAgainGivesTheRecordedBytes) {
  const std::vector<SInput> inputs = Inputs();
  // Guards against passing with hardly any inputs found: at least 21 are needed.
  ASSERT_GT(inputs.size(), 20u);
  for (const SInput& input : inputs) {
    SCOPED_TRACE(input.path.string());
    CompareOrRecord(input.name, Transcript(input.path));
  }
}

TEST(XmlGolden, TypedValuesAreWrittenInTheRecordedForms) {
  CXmlNode* tree = TypedTree();
  const std::string text = vemo::XmlTreeToString(tree, false) + "\n== compact\n" +
                           vemo::XmlTreeToString(tree, true) + "\n";
  // Both layouts are already in the text, so the tree can go before a comparison that may fail.
  CXmlNode::DeleteNode(tree);
  CompareOrRecord("typed_values", text);
}

}  // namespace
