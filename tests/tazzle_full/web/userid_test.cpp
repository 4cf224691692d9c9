// The player identity file: made once as one hexadecimal line in the per-user
// folder, read back by later runs, cached for the run, and made anew when
// the file holds something that is no identity.
#include <gtest/gtest.h>

#include <string>

#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/userid.h"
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
  vemo_test::WriteFile(UserFile(), "abc\n");
  EXPECT_EQ(tazzle::GetUserId(cache), id);
  // A later run (an empty cache) reads the file.
  std::string nextRun;
  EXPECT_EQ(tazzle::GetUserId(nextRun), "abc");
  // A second installation differs.
  vemo_test::WriteFile(UserFile(), "");
  EXPECT_NE(tazzle::ReadUserIdFile(), id);
}

TEST(UserId, AFileThatHoldsNoIdentityGivesANewOne) {
  tazzle_test::CGameTestEnvironment env;
  const std::string kLines[] = {"", "\n", "not hex\n", "12ab/../x\n", std::string(137, 'a') + "\n"};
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
  vemo_test::WriteFile("userid.txt", "0000\n");
  EXPECT_EQ(tazzle::ReadUserIdFile(), std::string(136, 'F'));
}

}  // namespace
