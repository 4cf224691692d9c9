// Key names both ways: every named key of the SDL 1.2 key symbols, the three
// one-character aliases, and the texts and codes that name nothing.
#include "vemo/input/keynames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The expected table, written out independently of the one in the engine.
std::map<std::string, int> ExpectedKeyNames() {
  // Holds the 74 names that follow no pattern; the loops below add the other 157, which makes the
  // 231 the first test expects.
  std::map<std::string, int> keys = {
      {"backspace", 8},
      {"tab", 9},
      {"clear", 12},
      {"return", 13},
      {"pause", 19},
      {"escape", 27},
      {"space", 32},
      {"!", 33},
      {"\"", 34},
      {"#", 35},
      {"$", 36},
      {"&", 38},
      {"'", 39},
      {"(", 40},
      {")", 41},
      {"*", 42},
      {"+", 43},
      {",", 44},
      {"-", 45},
      {".", 46},
      {"/", 47},
      {":", 58},
      {";", 59},
      {"<", 60},
      {"=", 61},
      {">", 62},
      {"?", 63},
      {"@", 64},
      {"[", 91},
      {"\\", 92},
      {"]", 93},
      {"^", 94},
      {"_", 95},
      {"backquote", 96},
      {"delete", 127},
      {"[.]", 266},
      {"[/]", 267},
      {"[*]", 268},
      {"[-]", 269},
      {"[+]", 270},
      {"enter", 271},
      {"equals", 272},
      {"up", 273},
      {"down", 274},
      {"right", 275},
      {"left", 276},
      {"insert", 277},
      {"home", 278},
      {"end", 279},
      {"page_up", 280},
      {"page_down", 281},
      {"numlock", 300},
      {"caps_lock", 301},
      {"scroll_lock", 302},
      {"right_shift", 303},
      {"left_shift", 304},
      {"right_ctrl", 305},
      {"left_ctrl", 306},
      {"right_alt", 307},
      {"left_alt", 308},
      {"right_meta", 309},
      {"left_meta", 310},
      {"left_super", 311},
      {"right_super", 312},
      {"alt_gr", 313},
      {"compose", 314},
      {"help", 315},
      {"print_screen", 316},
      {"sys_req", 317},
      {"break", 318},
      {"menu", 319},
      {"power", 320},
      {"euro", 321},
      {"undo", 322},
  };
  const char* const digits = "0123456789";
  for (int i = 0; i < 10; ++i) {
    // Digits exist twice, plain and in brackets: "7" is 48 + 7 = 55 and "[7]" is 256 + 7 = 263.
    keys[std::string(1, digits[i])] = 48 + i;
    keys["[" + std::string(1, digits[i]) + "]"] = 256 + i;
  }
  for (int i = 0; i < 26; ++i) keys[std::string(1, static_cast<char>('a' + i))] = 97 + i;
  for (int i = 0; i <= 95; ++i) keys["world_" + std::to_string(i)] = 160 + i;
  // Counts from 1, so f1 is 282, right after page_down, and f15 is 296.
  for (int i = 1; i <= 15; ++i) keys["f" + std::to_string(i)] = 281 + i;
  return keys;
}

TEST(KeyNames, EveryNameGivesItsCodeAndTheCodeGivesTheNameBack) {
  const std::map<std::string, int> keys = ExpectedKeyNames();
  // Writing through keys[...] silently replaces an entry of the same name; a name used twice would
  // show up here as a smaller count.
  ASSERT_EQ(keys.size(), 231u);
  std::map<int, std::string> names;
  for (const auto& [name, code] : keys) {
    SCOPED_TRACE(name);
    EXPECT_EQ(vemo::KeyNameToCode(name), code);
    EXPECT_EQ(vemo::KeyCodeToName(code), name);
    // emplace reports false when the code is already present, so two names on one code fail. The
    // map also serves the loop below as the set of codes to leave out.
    EXPECT_TRUE(names.emplace(code, name).second) << "code " << code << " named twice";
  }
  // Every other code, and one either side of the table, names nothing.
  for (int code = -1; code <= vemo::kKeyCodeCount; ++code) {
    if (names.count(code) != 0) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(vemo::KeyCodeToName(code), "unknown key");
  }
}

TEST(KeyNames, TextsOutsideTheTableAreMatchedExactlyOrGiveNoKey) {
  struct NameCase {
    const char* name;
    int code;
  };
  // Code 0 is the answer for no match. Case and surrounding blanks count, a code written as text
  // is no name, and a combination such as "left_ctrl s" is not split here. The last of a numbered
  // run is followed by a miss: world_95 is 160 + 95 = 255, world_96 gives 0.
  const NameCase kCases[] = {
      {"escape", 27},     {"Escape", 0}, {"ESCAPE", 0},     {" escape", 0},  {"escape ", 0},
      {"a", 97},          {"A", 0},      {"", 0},           {" ", 32},       {"space", 32},
      {"\t", 9},          {"`", 96},     {"world_95", 255}, {"world_96", 0}, {"world_", 0},
      {"[+]", 270},       {"+", 43},     {"f16", 0},        {"32", 0},       {"left_ctrl s", 0},
      {"unknown key", 0},
  };
  for (const NameCase& c : kCases) {
    // The quotes keep the empty name and the blanks visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.name + "\"");
    EXPECT_EQ(vemo::KeyNameToCode(c.name), c.code);
  }
}

TEST(KeyNames, AliasesHaveNoWayBack) {
  // The texts "\t", " " and "`" lead to these codes, but the way back gives the long name.
  EXPECT_EQ(vemo::KeyCodeToName(9), "tab");
  EXPECT_EQ(vemo::KeyCodeToName(32), "space");
  EXPECT_EQ(vemo::KeyCodeToName(96), "backquote");
  // 65 is the character code of "A", yet letter keys start at 97 for "a".
  EXPECT_EQ(vemo::KeyCodeToName(65), "unknown key");
  EXPECT_EQ(vemo::KeyCodeToName(0), "unknown key");
  EXPECT_EQ(vemo::KeyCodeToName(323), "unknown key");
}

}  // namespace
