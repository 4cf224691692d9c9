#include "vemo/utils/digest/digest.h"

#include <gtest/gtest.h>

#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

using vemo_test::CTempHome;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

TEST(Digest, EmptyInputGivesEmptyTextAtEveryLength) {
  for (int length : {0, 1, 16, 24, 32}) EXPECT_EQ(vemo::DigestString("", length), "");
  EXPECT_EQ(vemo::DigestString("abc", 0), "");
  EXPECT_EQ(vemo::DigestString("abc", -3), "");
  vemo::CByteBuffer none;
  EXPECT_EQ(vemo::DigestBuffer(none, 16), "");
}

TEST(Digest, LengthIsExactAndEveryCharacterPrintable) {
  const std::string kInputs[] = {"a", "level file", std::string("\0\x80\xff", 3),
                                 std::string(5000, 'x')};
  for (const std::string& input : kInputs) {
    for (int length : {1, 2, 16, 24, 32, 100}) {
      const std::string digest = vemo::DigestString(input, length);
      ASSERT_EQ(digest.size(), static_cast<size_t>(length));
      for (char c : digest) {
        EXPECT_GE(c, 32);
        EXPECT_LE(c, 125);
      }
    }
  }
}

TEST(Digest, ValuesNeverChange) {
  // Digests kept in level, solution and identity files are compared with new
  // ones; a change here breaks every such file.
  EXPECT_EQ(vemo::DigestString("Tazzle", 16), R"(Szz4vr\vvMzll*hl)");
  EXPECT_EQ(vemo::DigestString("data/levels/level01.xml", 32),
            R"( z[[v4\vvz:wS=hl.K`\\Xyl}."LnHj|)");
}

TEST(Digest, OneByteChangesOnlyTheFirstCharacter) {
  const std::string a = vemo::DigestString("a", 16);
  const std::string b = vemo::DigestString("b", 16);
  EXPECT_NE(a[0], b[0]);
  EXPECT_EQ(a.substr(1), b.substr(1));
}

TEST(Digest, ByteAndItsComplementTo256DigestAlike) {
  EXPECT_EQ(vemo::DigestString("x\x01y", 24), vemo::DigestString("x\xffy", 24));
  EXPECT_EQ(vemo::DigestString("\x7f", 24), vemo::DigestString("\x81", 24));
  EXPECT_NE(vemo::DigestString("x\x01y", 24), vemo::DigestString("x\x02y", 24));
}

TEST(Digest, FilesDigestAlikeWhateverTheirLineEnds) {
  CTempHome home;
  WriteFile(home.Path() + "/lf.txt", "one\ntwo\n");
  WriteFile(home.Path() + "/crlf.txt", "one\r\ntwo\r\n");
  const std::string lf = vemo::DigestFile(home.Path() + "/lf.txt", 32);
  EXPECT_EQ(lf.size(), 32u);
  EXPECT_EQ(lf, vemo::DigestFile(home.Path() + "/crlf.txt", 32));
  EXPECT_EQ(lf, vemo::DigestString("one\r\ntwo\r\n", 32));
  EXPECT_NE(lf, vemo::DigestString("one\ntwo\n", 32));
}

TEST(Digest, UnreadableFileDigestsToEmptyTextAndIsLogged) {
  CTempHome home;
  const std::string missing = home.Path() + "/missing.xml";
  EXPECT_EQ(vemo::DigestFile(missing, 32), "");
  const std::string log = ReadFile(home.Path() + "/.Tazzle/log.txt");
  EXPECT_NE(log.find("<!> Error! Could not open " + missing + " for reading\n"), std::string::npos);
  delete vemo::CLog::GetSingletonPtr();
}
