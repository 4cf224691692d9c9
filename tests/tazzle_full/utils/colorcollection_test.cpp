// The colour scheme record and its two-way "ColorScheme" binding: what a
// scheme file reads as (the index limited to 0 .. count, colours in document
// order wherever they stand, missing components opaque black), what a record
// writes, and the shipped game colours.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccolorcollection.h"
#include "vemo/xml/xmlfile.h"

namespace {

using Color = vemo::CColor<unsigned char>;

// Parses the text and reads it over a starting record. The record is taken by value, so the
// caller's copy stays as it was and can serve as the start of several reads. The root's own name
// plays no part, which is why the cases can use a short one. The tree is deleted before the
// return, so the result has to own all it holds.
tazzle::CColorCollection ReadScheme(const std::string& text,
                                    tazzle::CColorCollection start = tazzle::CColorCollection()) {
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  // A plain expectation, because the fatal kind cannot be used in a function that returns a value.
  // The text is printed to show which case failed to parse.
  EXPECT_NE(root, nullptr) << text;
  vemo::XmlRead(root, &start);
  vemo::CXmlNode::DeleteNode(root);
  return start;
}

TEST(ColorCollection, ReadsTheIndexAndColoursAsTheFileGivesThem) {
  const Color red(255, 0, 0, 255);
  const Color green(0, 255, 0, 255);
  const Color blue(0, 0, 255, 255);
  // The limit is the count, not the last position: 7 with three colours becomes 3, so current may
  // be one past the end and is not always a valid subscript. Element names match by exact case, so
  // a lower-case color is passed over like any foreign element. For the component row, 256 wraps
  // to 0, and -1 and 511 both wrap to 255; the zero _hex beside them would give a different colour
  // if it were read.
  const struct {
    const char* name;
    const char* text;
    int current;
    std::vector<Color> colors;
  } cases[] = {
      {"an index past the end stops at the count",
       "<S><CurrentColor>7</CurrentColor><Color r='255' g='0' b='0' a='255'/>"
       "<Color r='0' g='255' b='0' a='255'/><Color r='0' g='0' b='255' a='255'/></S>",
       3,
       {red, green, blue}},
      {"a negative index reads as 0",
       "<S><CurrentColor>-2</CurrentColor><Color r='0' g='0' b='255' a='255'/></S>",
       0,
       {blue}},
      {"missing components are opaque black's",
       "<S><CurrentColor>0</CurrentColor><Color r='255'/></S>",
       0,
       {red}},
      {"colours before the index and among other elements, in document order",
       "<S><Color r='0' g='255' b='0' a='255'/><Other r='1'/><CurrentColor>1</CurrentColor>"
       "<Color r='0' g='0' b='255' a='255'/><color r='9'/></S>",
       1,
       {green, blue}},
      {"no colours leave an empty list and index 0",
       "<S><CurrentColor>2</CurrentColor></S>",
       0,
       {}},
      {"components are taken modulo 256 and _hex is not read",
       "<S><Color r='256' g='-1' b='511' a='255' _hex='00000000'/></S>",
       0,
       {Color(0, 255, 255, 255)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a default record, so a file without an index ends with current 0.
    const tazzle::CColorCollection read = ReadScheme(c.text);
    EXPECT_EQ(read.current, c.current);
    EXPECT_EQ(read.colors, c.colors);
  }
}

// Both reads begin from the same three-colour record. The first file also has three colours, so
// the kept index 2 is still within the limit, and any leftover of the old list would show as extra
// entries.
TEST(ColorCollection, ReadingReplacesTheListAndKeepsAnIndexTheFileLacks) {
  tazzle::CColorCollection start;
  start.colors = {Color(1, 2, 3, 4), Color(5, 6, 7, 8), Color(9, 9, 9, 9)};
  start.current = 2;
  tazzle::CColorCollection read =
      ReadScheme("<S><Color r='10' g='20' b='30' a='40'/><Color r='1'/><Color/></S>", start);
  EXPECT_EQ(read.current, 2);
  EXPECT_EQ(read.colors,
            (std::vector<Color>{Color(10, 20, 30, 40), Color(1, 0, 0, 255), Color(0, 0, 0, 255)}));
  // Limited even when the file has no index: one colour left, index 2 -> 1.
  read = ReadScheme("<S><Color r='1'/></S>", start);
  EXPECT_EQ(read.current, 1);
}

TEST(ColorCollection, WritesTheIndexFirstThenEveryColourAndReadsItBack) {
  tazzle::CColorCollection written;
  written.colors = {Color(55, 68, 223, 255), Color(0, 128, 0, 200)};
  written.current = 1;
  vemo::CXmlNode* root = vemo::XmlWriteNode(&written, "ColorScheme");
  // The attributes come out in name order, and _hex holds blue, green, red, alpha: 223, 68, 55,
  // 255 gives DF 44 37 FF. The second colour has equal red and blue, so only the first one shows
  // that order.
  EXPECT_EQ(vemo::XmlTreeToString(root, true),
            "<ColorScheme><CurrentColor>1</CurrentColor>"
            "<Color _hex=\"DF4437FF\" a=\"255\" b=\"223\" g=\"68\" r=\"55\" ></Color>"
            "<Color _hex=\"008000C8\" a=\"200\" b=\"0\" g=\"128\" r=\"0\" ></Color></ColorScheme>");
  tazzle::CColorCollection read;
  vemo::XmlRead(root, &read);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_EQ(read.colors, written.colors);
  EXPECT_EQ(read.current, 1);

  tazzle::CColorCollection empty;
  root = vemo::XmlWriteNode(&empty, "ColorScheme");
  EXPECT_EQ(vemo::XmlTreeToString(root, true),
            "<ColorScheme><CurrentColor>0</CurrentColor></ColorScheme>");
  // The record is filled again before the empty tree is read, so the checks show that a scheme
  // without colours clears the old list and does not merely leave an empty one alone.
  read.colors = {Color(1, 1, 1, 1)};
  read.current = 1;
  vemo::XmlRead(root, &read);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_TRUE(read.colors.empty());
  EXPECT_EQ(read.current, 0);
}

TEST(ColorCollection, OtherModesAndAMissingFileChangeNothing) {
  tazzle_test::CGameTestEnvironment env;
  tazzle::CColorCollection record;
  record.colors = {Color(1, 2, 3, 4)};
  record.current = 1;
  vemo::CXmlNode* node = vemo::XmlParseStringToTree("<S><CurrentColor>0</CurrentColor></S>");
  // Mode 7 stands for neither reading nor writing. The node is chosen to reveal both: reading it
  // would set current to 0, and writing into it would add to its single child.
  vemo::CXmlSerializer other(7, node);
  record.Serialize(&other);
  record.Serialize(nullptr);
  EXPECT_EQ(node->GetChildCount(), 1);
  vemo::CXmlNode::DeleteNode(node);
  // A file that cannot be found must leave the record as it is, so whatever the caller put there
  // beforehand serves as the default.
  tazzle::LoadColorCollection(&record, "data/gfx/no_such_colors.xml");
  EXPECT_EQ(record.colors, std::vector<Color>{Color(1, 2, 3, 4)});
  EXPECT_EQ(record.current, 1);
}

TEST(ColorCollection, TheShippedGameColoursAreAHandfulOfDistinctOpaqueColours) {
  tazzle::CColorCollection shipped;
  tazzle::LoadColorCollection(&shipped, TAZZLE_SHIPPED_GAME_DIR "/data/gfx/game_colors.xml");
  // Fatal, because with an empty list the loops below would check nothing and still pass.
  ASSERT_GE(shipped.colors.size(), 4u);
  EXPECT_EQ(shipped.current, 0);
  for (size_t i = 0; i < shipped.colors.size(); ++i) {
    const Color& a = shipped.colors[i];
    EXPECT_EQ(a.a, 255);
    // Dark enough to read on the paper background.
    EXPECT_LT(a.r * 299 + a.g * 587 + a.b * 114, 170 * 1000);
    // Compares each pair once. The components are promoted to int before the subtraction, so a
    // difference can go below zero and the absolute value is right.
    for (size_t j = 0; j < i; ++j) {
      const Color& b = shipped.colors[j];
      EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 90)
          << i << " and " << j;
    }
  }
}

}  // namespace
