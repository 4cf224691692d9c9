/*
 * Checks a keyed text scrambler that writes hex digits, along with its hex conversion and byte
 * table. Scrambling mixes in something new on each call, so tests compare the unscrambled text or
 * the length and not the digits. The key fixes the table, and the same key must be used in both
 * directions. Unscrambling reports no errors: damaged input gives shorter or different text.
 */
#include "vemo/utils/scrambler/scrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

const char kKey[] = "island key";

// Holds for an empty text too, since all_of is true on an empty range.
bool IsLowerHex(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

TEST(Scrambler, TextsRoundTripAtFourCharactersPerByteAndLead) {
  const std::string kTexts[] = {"",
                                "a",
                                "hello",
                                std::string("\0\xff", 2),
                                std::string("x\0y\x80\x7f", 5),
                                std::string(300, 'q')};
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(testing::PrintToString(text));
    const std::string scrambled = vemo::ScrambleText(text, kKey);
    // A character takes two bytes, its mask and its data, or four digits, and the lead takes eight
    // more: "hello" gives 4 * (5 + 2) = 28.
    EXPECT_EQ(scrambled.size(), 4 * (text.size() + 2));
    EXPECT_TRUE(IsLowerHex(scrambled)) << scrambled;
    EXPECT_EQ(vemo::UnscrambleText(scrambled, kKey), text);
  }
}

TEST(Scrambler, TextsScrambledEarlierStillUnscramble) {
  // Solutions, account details and server settings keep scrambled texts; a
  // change of the table rule would make every one of them unreadable.
  EXPECT_EQ(vemo::UnscrambleText("4356fff1d2babc702a30c96bff9675e26e45ac269353bea32f3319f95d59eec6"
                                 "dca4327c85315ed2",
                                 kKey),
            "player@example.org");
}

TEST(Scrambler, EachCallScramblesDifferently) {
  const std::string first = vemo::ScrambleText("secret", kKey);
  const std::string second = vemo::ScrambleText("secret", kKey);
  // Equal output would mean that the varying part is gone. Both texts must still open with the
  // same key.
  EXPECT_NE(first, second);
  EXPECT_EQ(vemo::UnscrambleText(first, kKey), "secret");
  EXPECT_EQ(vemo::UnscrambleText(second, kKey), "secret");
}

TEST(Scrambler, UpperCaseDigitsReadLikeLowerCase) {
  std::string scrambled = vemo::ScrambleText("Mixed Case", kKey);
  std::transform(scrambled.begin(), scrambled.end(), scrambled.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  EXPECT_EQ(vemo::UnscrambleText(scrambled, kKey), "Mixed Case");
}

TEST(Scrambler, ShortOrDamagedTextsGiveLessWithoutError) {
  // The ten-digit texts are five bytes: four for the lead and one mask byte without data, so no
  // character comes out.
  for (const char* text : {"", "0", "0123456789", "zzzzzzzzzz"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(vemo::UnscrambleText(text, kKey), "");
  }
  const std::string scrambled = vemo::ScrambleText("abcdef", kKey);
  // Another key: same length, other bytes.
  const std::string wrong = vemo::UnscrambleText(scrambled, "other key");
  // A wrong key is not detected. The length depends on the digit count alone, here 32 / 4 - 2 = 6.
  EXPECT_EQ(wrong.size(), 6u);
  EXPECT_NE(wrong, "abcdef");
  // A cut text loses its tail, and a lone mask byte is ignored.
  EXPECT_EQ(vemo::UnscrambleText(scrambled.substr(0, scrambled.size() - 4), kKey), "abcde");
  // Dropping two digits leaves 30: the lead, five full characters and half of the sixth.
  EXPECT_EQ(vemo::UnscrambleText(scrambled.substr(0, scrambled.size() - 2), kKey), "abcde");
}

TEST(Scrambler, HexTextReadsPairsFromTheStart) {
  struct HexCase {
    const char* text;
    std::vector<unsigned char> bytes;
  };
  // A text of fewer than two digits gives nothing, but a single digit left after full pairs is
  // read as a byte of its own, as in 0A1. A pair without a valid first digit still takes its place
  // as 0, and a pair with a bad second character keeps the value of the first.
  const HexCase kCases[] = {
      {"", {}},
      {"a", {}},
      {"00ff", {0x00, 0xff}},
      {"0A1", {0x0a, 0x01}},
      {"zz10", {0, 0x10}},
      {"f?", {0x0f}},
      {"AbCd", {0xab, 0xcd}},
  };
  for (const HexCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::HexTextToBytes(c.text), c.bytes);
  }
  // Bytes below 0x10 keep their leading zero, which reading in pairs depends on.
  EXPECT_EQ(vemo::BytesToHexText({0x00, 0x0f, 0xa0, 0xff}), "000fa0ff");
}

TEST(Scrambler, TableIsAKeyedPermutation) {
  const std::vector<unsigned char> table = vemo::MakeScrambleTable(kKey);
  ASSERT_EQ(table.size(), 256u);
  std::vector<unsigned char> sorted = table;
  std::sort(sorted.begin(), sorted.end());
  std::vector<unsigned char> identity(256);
  std::iota(identity.begin(), identity.end(), 0);
  // Sorted, the table equals 0 to 255, so each byte value occurs exactly once and a lookup can be
  // reversed.
  EXPECT_EQ(sorted, identity);
  // The table has no random part; otherwise a text could not be read back later.
  EXPECT_EQ(vemo::MakeScrambleTable(kKey), table);
  EXPECT_NE(vemo::MakeScrambleTable("other key"), table);
  // An empty key is a caller's slip, not a crash.
  EXPECT_EQ(vemo::UnscrambleText(vemo::ScrambleText("t", ""), ""), "t");
}
