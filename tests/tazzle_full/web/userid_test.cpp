// The player identity file: made once as one hexadecimal line in the per-user
// folder, read back by later runs, cached for the run, and made anew when
// the file holds something that is no identity.
#include "tazzle_full/web/userid.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/temphome.h"

namespace {

std::string UserFile() {
  return std::string(getenv("HOME")) + "/.Tazzle/userid.txt";
}

TEST(UserId, TheFirstRunWritesOneLineThatLaterRunsReadBack) {
  tazzle_test::CGameTestEnvironment env;
  std::string cache;
  const std::string id = tazzle::GetUserId(cache);
  EXPECT_TRUE(tazzle::IsValidUserId(id)) << id;
  EXPECT_EQ(cache, id);
  EXPECT_EQ(vemo_test::ReadFile(UserFile()), id + "\n");
  // The cache is used, not the file.
  const std::string other(72, 'c');
  vemo_test::WriteFile(UserFile(), other + "\n");
  EXPECT_EQ(tazzle::GetUserId(cache), id);
  // A later run (an empty cache) reads the file.
  std::string nextRun;
  EXPECT_EQ(tazzle::GetUserId(nextRun), other);
  // A second installation differs.
  vemo_test::WriteFile(UserFile(), "");
  EXPECT_NE(tazzle::ReadUserIdFile(), id);
}

TEST(UserId, AFileThatHoldsNoIdentityGivesANewOne) {
  tazzle_test::CGameTestEnvironment env;
  const std::string kLines[] = {"",
                                "\n",
                                "not hex\n",
                                "12ab/../x\n",
                                std::string(137, 'a') + "\n",
                                std::string(140, 'a') + "\n"};
  for (const std::string& line : kLines) {
    SCOPED_TRACE(line);
    vemo_test::WriteFile(UserFile(), line);
    const std::string id = tazzle::ReadUserIdFile();
    EXPECT_TRUE(tazzle::IsValidUserId(id));
    EXPECT_EQ(vemo_test::ReadFile(UserFile()), id + "\n");
  }
  // Every identity the game makes is one it takes back, the longest too.
  for (int i = 0; i < 200; ++i) {
    vemo_test::WriteFile(UserFile(), "");
    EXPECT_TRUE(tazzle::IsValidUserId(tazzle::ReadUserIdFile()));
  }
  vemo_test::WriteFile(UserFile(), std::string(136, 'F') + "\nmore");
  EXPECT_EQ(tazzle::ReadUserIdFile(), std::string(136, 'F'));
  // The per-user file wins over one in the working directory.
  vemo_test::WriteFile("userid.txt", std::string(72, '0') + "\n");
  EXPECT_EQ(tazzle::ReadUserIdFile(), std::string(136, 'F'));
}

// The identity is the scrambler's text of 16 to 32 characters: four digits
// for each of them and for its two lead bytes, 72 to 136 digits. A file that
// holds less or an odd count (one cut short) is no identity: it is kept
// aside for the player, who is told, and a new identity replaces it.
TEST(UserId, AnIdentityCutShortIsKeptAsideAndReplaced) {
  tazzle_test::CGameTestEnvironment env;
  struct Case {
    std::string line;
    bool kept;
  };
  const Case kCases[] = {
      {std::string(72, '0'), true},  {std::string(136, 'f'), true},  {std::string(100, 'a'), true},
      {std::string(48, 'a'), false}, {std::string(68, 'a'), false},  {std::string(71, 'a'), false},
      {std::string(73, 'a'), false}, {std::string(135, 'a'), false}, {std::string(4, 'a'), false},
  };
  const std::string aside = UserFile() + ".broken";
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line.size());
    std::remove(aside.c_str());
    vemo::TakeFileNotices();
    vemo_test::WriteFile(UserFile(), c.line + "\n");
    const std::string id = tazzle::ReadUserIdFile();
    if (c.kept) {
      EXPECT_EQ(id, c.line);
      EXPECT_FALSE(std::filesystem::exists(aside));
      EXPECT_TRUE(vemo::TakeFileNotices().empty());
      continue;
    }
    EXPECT_NE(id, c.line);
    EXPECT_TRUE(tazzle::IsValidUserId(id)) << id;
    EXPECT_EQ(vemo_test::ReadFile(UserFile()), id + "\n");
    EXPECT_EQ(vemo_test::ReadFile(aside), c.line + "\n");
    const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kKeptAside);
    EXPECT_EQ(notices[0].fileName, UserFile());
    EXPECT_EQ(notices[0].keptAs, aside);
  }
}

// A file over the 4096 bytes the reader looks at holds no identity of the
// game, even when its first line would be one; it is not lost to the new
// identity either, but kept aside whole.
TEST(UserId, AFileOverTheBoundIsKeptAsideWholeAndReplaced) {
  tazzle_test::CGameTestEnvironment env;
  const std::string aside = UserFile() + ".broken";
  vemo::TakeFileNotices();
  const std::string bytes = std::string(72, '0') + "\n" + std::string(4096, 'x');
  vemo_test::WriteFile(UserFile(), bytes);
  const std::string id = tazzle::ReadUserIdFile();
  EXPECT_NE(id, std::string(72, '0'));
  EXPECT_TRUE(tazzle::IsValidUserId(id)) << id;
  EXPECT_EQ(vemo_test::ReadFile(UserFile()), id + "\n");
  EXPECT_EQ(vemo_test::ReadFile(aside), bytes);
  const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kKeptAside);
  EXPECT_EQ(notices[0].fileName, UserFile());
  EXPECT_EQ(notices[0].keptAs, aside);
}

}  // namespace
