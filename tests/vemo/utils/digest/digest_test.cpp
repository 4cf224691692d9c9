/*
 * Checks a digest that turns bytes into printable text of a requested length, taken from a string,
 * a buffer or a file. General properties come first, then a table of exact texts, then files,
 * whose line ends are normalised before digesting. The file tests work inside a temporary home
 * directory, which is also where the log is read back.
 */
#include "vemo/utils/digest/digest.h"

#include <gtest/gtest.h>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

using vemo_test::CTempHome;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

TEST(Digest, EmptyInputGivesEmptyTextAtEveryLength) {
  for (int length : {0, 1, 16, 24, 32}) EXPECT_EQ(vemo::DigestString("", length), "");
  // A length of zero or below gives empty text even when there is input.
  EXPECT_EQ(vemo::DigestString("abc", 0), "");
  EXPECT_EQ(vemo::DigestString("abc", -3), "");
  vemo::CByteBuffer none;
  EXPECT_EQ(vemo::DigestBuffer(none, 16), "");
}

TEST(Digest, LengthIsExactAndEveryCharacterPrintable) {
  // The explicit size of 3 is needed because the leading zero byte would otherwise end the string
  // at once. Inputs both shorter and longer than the requested lengths are covered.
  const std::string kInputs[] = {"a", "level file", std::string("\0\x80\xff", 3),
                                 std::string(5000, 'x')};
  for (const std::string& input : kInputs) {
    for (int length : {1, 2, 16, 24, 32, 100}) {
      const std::string digest = vemo::DigestString(input, length);
      ASSERT_EQ(digest.size(), static_cast<size_t>(length));
      for (char c : digest) {
        // The accepted range runs from the blank (32) to the closing brace (125), so a digest may
        // contain or end in blanks and must not be trimmed.
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 125);
      }
    }
  }
}

// The values come from digest_table.py beside this file, which computes them
// with a digest of its own written from the digest's definition; the
// sharing and update services compute the same texts.
struct DigestCase {
  // Serves only as a label in failure messages, as some inputs hold unprintable bytes or are very
  // long.
  const char* what;
  std::string input;
  int length;
  std::string digest;
};

// A shorter digest is not simply the start of a longer one: the two "Tazzle" rows differ from
// their second character on. The paired rows show bytes that add up to 256, such as 0x7f and 0x81
// (127 + 129), giving the same digest.
const DigestCase kDigests[] = {
      {"empty text", "", 16, ""},
      {"empty text", "", 32, ""},
      {"one byte", "a", 16, "x((zz(($$((jj(($"},
      {"one byte", "a", 24, "x((zz(($$((jj(($$((zz(($"},
      {"one byte", "a", 32, "x((zz(($$((jj(($$((zz(($$((,,$$ "},
      {"the most negative byte", std::string("\x80", 1), 24, "e((zz(($$((jj(($$((zz(($"},
      {"a byte b", std::string("x\x01y"), 24, "o((zz(($$((\"j(&$$((zz(($"},
      {"and 256 - b", std::string("x\xffy"), 24, "o((zz(($$((\"j(&$$((zz(($"},
      {"a byte b", std::string("\x7f"), 16, "J((zz(($$((jj(($"},
      {"and 256 - b", std::string("\x81"), 16, "J((zz(($$((jj(($"},
      {"a short text", "Tazzle", 16, "{e(zz(($$((@jT|$"},
      {"a short text", "Tazzle", 24, "{((zzT($$((jj(($$e(Pz(|$"},
      {"a path", "data/levels/level01.xml", 32, "l((zz(}$$(K*jTH\\Ds(zz(}$$VK#,FR "},
      {"CR LF line ends", "one\r\ntwo\r\n", 32, "zA(zz(($$((mj( $$!(zz(($/((X,D$ "},
      {"LF line ends", "one\ntwo\n", 32, "zA(zz !$$((jj(($$(wz<((${((X,$$ "},
      {"one slot wraps past 2^31", std::string(140001, '\x80'), 1, "a"},
      {"slots wrap", std::string(300000, '\x80'), 16, "8((zz(4$8((jj(4$"},
};

TEST(Digest, TextsOfTheTable) {
  for (const DigestCase& c : kDigests) {
    SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(c.length));
    EXPECT_EQ(vemo::DigestString(c.input, c.length), c.digest);
  }
}

// A file's bytes are read with a carriage return before every bare line
// feed: LF and CR LF files both give the CR LF text's digest.
TEST(Digest, FilesDigestAsTheirTextWithCrLfLineEnds) {
  CTempHome home;
  const struct {
    const char* content;
    std::string digest;
  } kFiles[] = {
      {"one\ntwo\n", "zA(zz(($$((mj( $$!(zz(($/((X,D$ "},
      {"one\r\ntwo\r\n", "zA(zz(($$((mj( $$!(zz(($/((X,D$ "},
      {"one\r\ntwo\n", "zA(zz(($$((mj( $$!(zz(($/((X,D$ "},
      {"", ""},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.content);
    WriteFile(home.Path() + "/level.txt", file.content);
    EXPECT_EQ(vemo::DigestFile(home.Path() + "/level.txt", 32), file.digest);
  }
}

TEST(Digest, UnreadableFileDigestsToEmptyTextAndIsLogged) {
  CTempHome home;
  const std::string missing = home.Path() + "/missing.xml";
  EXPECT_EQ(vemo::DigestFile(missing, 32), "");
  // The log is read while its object still exists, so the message has to be in the file by then.
  const std::string log = ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("<!> Error! Could not open " + missing + " for reading\n"), std::string::npos);
  // Ends the log singleton while the temporary home still exists; home is destroyed only when the
  // test returns.
  delete vemo::CLog::GetSingletonPtr();
}
