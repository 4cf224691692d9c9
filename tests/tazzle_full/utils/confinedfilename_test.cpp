// Confined data file names: what is accepted below the installed data/ and the
// per-user copy, and every way out that is refused with the warning and the
// caller's default.
#include "tazzle_full/utils/confinedfilename.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tazzle_full/support/gametestenv.h"

namespace {

namespace fs = std::filesystem;

// Builds the same small tree of good and bad files for each test. The names are relative, so they
// land in the current working folder, next to the per-user tree that the environment points to.
class ConfinedFileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder that bears a file's name, to show that the ending alone is not enough. Creating it
    // also creates data/gfx, which the writes below need.
    fs::create_directories("data/gfx/folder.xml");
    fs::create_directories("outside");
    Write("data/gfx/brush.xml", 10);
    Write("outside/secret.xml", 10);
    fs::create_directories(env.UserFile("data/gfx"));
    Write(env.UserFile("data/gfx/mine.xml"), 10);
    // The link targets are absolute because a relative one would be resolved from the link's own
    // folder, not from the working folder.
    fs::create_symlink(fs::absolute("outside/secret.xml"), "data/gfx/link_out.xml");
    fs::create_symlink(fs::absolute("data/gfx/brush.xml"), "data/gfx/link_in.xml");
    // A per-user file that links to the installed data is inside too.
    fs::create_symlink(fs::absolute("data/gfx/brush.xml"),
                       env.UserFile("data/gfx/to_installed.xml"));
    // Seeking to the limit and writing one byte makes the file exactly one byte too large without
    // writing all of it. The stream closes when SetUp returns, so the size is final before a test
    // looks at it.
    std::ofstream big("data/gfx/big.xml", std::ios::binary);
    big.seekp(static_cast<std::streamoff>(tazzle::kMaxConfinedFileSize));
    big.put('x');
  }

  // The stream is a temporary that closes at the end of the statement, so the contents are written
  // out before the next step.
  static void Write(const std::string& path, int bytes) {
    std::ofstream(path) << std::string(static_cast<size_t>(bytes), 'a');
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
};

TEST_F(ConfinedFileNameTest, AcceptedNames) {
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/gfx/brush.xml"), "data/gfx/brush.xml");
  // The accepted name comes back as it was given, with its extra dot and slash, not in a tidied
  // form.
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/./gfx//brush.xml"), "data/./gfx//brush.xml");
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/gfx/link_in.xml"), "data/gfx/link_in.xml");
  // The per-user copy is read first.
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/gfx/mine.xml"), env.UserFile("data/gfx/mine.xml"));
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/gfx/to_installed.xml"),
            env.UserFile("data/gfx/to_installed.xml"));
  EXPECT_EQ(tazzle::ConfineDataFileName("data/gfx/brush.xml", "fallback"), "data/gfx/brush.xml");
  EXPECT_TRUE(log.OfType(2).empty());
}

TEST_F(ConfinedFileNameTest, RefusedNamesTable) {
  // This names a file that is accepted by its relative name, so the refusal comes from the form of
  // the name alone.
  const std::string absolute = fs::absolute("data/gfx/brush.xml").string();
  struct Case {
    std::string name;
    std::string shown;
  };
  // Control characters are shown as \x and two hex digits, so a name cannot break the log line.
  // The name with a zero byte needs its length of 19 spelled out, or the string would end after
  // "br".
  const Case cases[] = {
      {"data/../data/gfx/brush.xml", "data/../data/gfx/brush.xml"},
      {"data/gfx/..", "data/gfx/.."},
      {absolute, absolute},
      {"gfx/brush.xml", "gfx/brush.xml"},
      {"./data/gfx/brush.xml", "./data/gfx/brush.xml"},
      {"database/brush.xml", "database/brush.xml"},
      {"data\\gfx\\brush.xml", "data\\gfx\\brush.xml"},
      {"data/gfx/brush.xml\n", "data/gfx/brush.xml\\x0A"},
      {std::string("data/gfx/br\0ush.xml", 19), "data/gfx/br\\x00ush.xml"},
      {"data/gfx/\x7f.xml", "data/gfx/\\x7F.xml"},
      {"data/gfx/link_out.xml", "data/gfx/link_out.xml"},
      {"data/gfx/folder.xml", "data/gfx/folder.xml"},
      {"data/gfx/big.xml", "data/gfx/big.xml"},
      {"data/gfx/missing.xml", "data/gfx/missing.xml"},
      {"data", "data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    log.Clear();
    EXPECT_EQ(tazzle::GetConfinedReadPath(c.name), "");
    EXPECT_EQ(tazzle::ConfineDataFileName(c.name, "data/gfx/tazzle_brush.xml"),
              "data/gfx/tazzle_brush.xml");
    // Two warnings, one from each call above. The log is cleared for each case so that earlier
    // ones do not count.
    EXPECT_EQ(log.Count("Refused file name: " + c.shown), 2);
  }
  // An empty name names no file and is not worth a warning.
  log.Clear();
  // The default is returned without being checked: this one does not lie below data/ and still
  // comes back with no warning.
  EXPECT_EQ(tazzle::ConfineDataFileName("", "default"), "default");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(ConfinedFileNameTest, FileOfExactlyTheLimitIsAccepted) {
  // SetUp made the file one byte larger than this, and the table above expects that size to be
  // refused, so the limit itself is the largest size accepted.
  fs::resize_file("data/gfx/big.xml", tazzle::kMaxConfinedFileSize);
  EXPECT_EQ(tazzle::GetConfinedReadPath("data/gfx/big.xml"), "data/gfx/big.xml");
}

}  // namespace
