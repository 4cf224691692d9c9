// The level list read from the installed list and the player's copy, and its
// progress written back through the per-user folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/userfolders.h"

namespace {

const char kInstalled[] =
    "<LevelList version=\"2\" show_map=\"1\">\n"
    "  <LastPlayedLevel></LastPlayedLevel>\n"
    "  <Level position=\"1\" filename=\"data/levels/a.xml\" level_name=\"A\" completed=\"0\" "
    "island_id=\"1\"/>\n"
    "  <Level position=\"3\" filename=\"data/levels/c.xml\" level_name=\"\" completed=\"0\" "
    "island_id=\"1\"/>\n"
    "  <Level position=\"2\" filename=\"data/levels/b.xml\" level_name=\"B\"/>\n"
    "  <Level filename=\"data/levels/nopos.xml\"/>\n"
    "  <Level position=\"10000\" filename=\"data/levels/far.xml\"/>\n"
    "</LevelList>\n";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class LevelListTest : public ::testing::Test {
 protected:
  LevelListTest() {
    std::filesystem::create_directories("data");
    std::ofstream("data/level_list.xml") << kInstalled;
  }
  ~LevelListTest() override { tazzle::CTazzleLevelList::SetSingletonPtr(nullptr); }

  tazzle::CTazzleLevelList* List() { return tazzle::CTazzleLevelList::GetSingletonPtr(); }
  std::string PlayerCopy() { return env.UserFile("data/player_level_list.xml"); }

  tazzle_test::CGameTestEnvironment env;
};

TEST_F(LevelListTest, ReadsPositionsAndSkipsBadRecords) {
  // Positions 1 to 3 and the placeholder at 0; no position or 10000: skipped.
  ASSERT_EQ(List()->GetLevelCount(), 4);
  EXPECT_EQ(List()->GetLevelFilename(0), "");
  EXPECT_EQ(List()->GetLevelFilename(1), "data/levels/a.xml");
  EXPECT_EQ(List()->GetLevelFilename(2), "data/levels/b.xml");
  EXPECT_EQ(List()->GetLevelFilename(3), "data/levels/c.xml");
  EXPECT_EQ(List()->GetLevelFilename(4), "");
  EXPECT_EQ(List()->GetLevelName("data/levels/c.xml"), "data/levels/c.xml");
  EXPECT_EQ(List()->GetLevelName("data/levels/b.xml"), "B");
  EXPECT_EQ(List()->GetFirstUncompletedLevel(), "data/levels/a.xml");
}

TEST_F(LevelListTest, CompletingWritesThePlayersCopyAndMovesOn) {
  List()->SetCurrentLevel("data/levels/a.xml");
  List()->LastPlayedLevel = "data/levels/a.xml";
  EXPECT_EQ(List()->CompleteCurrentLevel(), "data/levels/b.xml");
  const std::string written = ReadFile(PlayerCopy());
  EXPECT_NE(written.find("completed=\"1\" filename=\"data/levels/a.xml\""), std::string::npos)
      << written;
  // The write went through a temporary file: nothing else is left beside it.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(env.UserFile("data")))
    files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);

  // The next run reads the progress back from the player's copy.
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  EXPECT_TRUE(List()->IsLevelCompleted("data/levels/a.xml"));
  EXPECT_EQ(List()->LastPlayedLevel, "data/levels/a.xml");
  EXPECT_EQ(List()->GetFirstUncompletedLevel(), "data/levels/b.xml");
}

TEST_F(LevelListTest, PastTheLastLevelGivesAnEmptyName) {
  List()->SetCurrentLevel("data/levels/c.xml");
  EXPECT_EQ(List()->CompleteCurrentLevel(), "");
  EXPECT_EQ(List()->CompleteCurrentLevel(), "");
  EXPECT_EQ(List()->GetCurrentLevel(), 4);
  // Every level done: the first uncompleted level is the last one.
  List()->CheatAllStars();
  EXPECT_EQ(List()->GetFirstUncompletedLevel(), "data/levels/c.xml");
  // An unknown name leaves no current level.
  List()->SetCurrentLevel("data/levels/none.xml");
  EXPECT_EQ(List()->GetCurrentLevel(), -1);
}

TEST_F(LevelListTest, AnOlderPlayersCopyBringsOnlyItsProgress) {
  std::filesystem::create_directories(env.UserFile("data"));
  std::ofstream(PlayerCopy()) << "<LevelList version=\"1\">\n"
                                 "  <Level position=\"7\" filename=\"data/levels/b.xml\" "
                                 "completed=\"1\"/>\n"
                                 "  <Level position=\"1\" filename=\"data/levels/gone.xml\" "
                                 "completed=\"1\"/>\n"
                                 "</LevelList>\n";
  EXPECT_EQ(List()->GetLevelCount(), 4);
  EXPECT_TRUE(List()->IsCompleted(2));
  EXPECT_FALSE(List()->IsCompleted(1));
  EXPECT_EQ(List()->GetLevelFilename(1), "data/levels/a.xml");
}

TEST_F(LevelListTest, NoFilesGiveAnEmptyList) {
  std::filesystem::remove("data/level_list.xml");
  EXPECT_EQ(List()->GetLevelCount(), 0);
  EXPECT_EQ(List()->GetFirstUncompletedLevel(), "");
  EXPECT_EQ(List()->CompleteCurrentLevel(), "");
  const std::string written = ReadFile(PlayerCopy());
  EXPECT_NE(written.find("version=\"2\""), std::string::npos) << written;
  EXPECT_NE(written.find("show_map=\"1\""), std::string::npos);
  EXPECT_EQ(written.find("<Level "), std::string::npos);
}

// A player's copy that cannot be read whole is kept beside the new one: a
// garbage file, one cut short and a FIFO (refused at once, never opened) are
// each renamed to "….broken" with a warning before the list is written anew.
TEST_F(LevelListTest, AnUnreadablePlayersCopyIsMovedAsideBeforeANewOneIsWritten) {
  struct Case {
    const char* name;
    const char* text;  // null: a FIFO
  };
  const Case cases[] = {
      {"garbage", "\x01\x02 not a level list \xff"},
      {"cut short",
       "<LevelList version=\"2\">\n  <Level position=\"1\" filename=\"data/levels/a.xml\" "
       "completed=\"1\"/>\n  <Level position=\"2\" filen"},
      {"FIFO", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tazzle_test::CLogRecorder log;
    std::filesystem::create_directories(env.UserFile("data"));
    std::filesystem::remove(PlayerCopy() + ".broken");
    std::filesystem::remove(PlayerCopy());
    if (c.text != nullptr) {
      std::ofstream(PlayerCopy(), std::ios::binary) << c.text;
    } else {
      ASSERT_EQ(::mkfifo(PlayerCopy().c_str(), 0600), 0);
    }
    EXPECT_EQ(List()->GetLevelCount(), 4);
    EXPECT_EQ(log.Count("Unreadable file moved aside: " + PlayerCopy() + " -> " + PlayerCopy() + ".broken"), 1);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);

    if (c.text != nullptr) {
      EXPECT_EQ(ReadFile(PlayerCopy() + ".broken"), c.text);
    } else {
      EXPECT_EQ(std::filesystem::symlink_status(PlayerCopy() + ".broken").type(),
                std::filesystem::file_type::fifo);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(PlayerCopy())));
    EXPECT_NE(ReadFile(PlayerCopy()).find("<LevelList "), std::string::npos);
  }
}

}  // namespace

// The star count at the map's last island reveal goes into the player's copy
// as the root's "stars_at_last_island_reveal" attribute and comes back at the
// next start; a copy written before it was kept (or with a value that is no
// star count) starts from 0, and a new game starts from 0 again.
TEST_F(LevelListTest, TheStarCountAtTheLastIslandRevealIsKeptAcrossRuns) {
  List()->starsAtLastIslandReveal = 7;
  ASSERT_TRUE(List()->SavePlayerCopy());
  EXPECT_NE(ReadFile(PlayerCopy()).find("stars_at_last_island_reveal=\"7\""), std::string::npos)
      << ReadFile(PlayerCopy());
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  EXPECT_EQ(List()->starsAtLastIslandReveal, 7);
  List()->ResetProgress();
  EXPECT_EQ(List()->starsAtLastIslandReveal, 0);
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);

  struct Case {
    const char* name;
    const char* root;
    int expected;
  };
  const Case cases[] = {
      {"no attribute", "<LevelList version=\"2\" show_map=\"1\">", 0},
      {"older version", "<LevelList version=\"1\" stars_at_last_island_reveal=\"5\">", 5},
      {"negative", "<LevelList version=\"2\" stars_at_last_island_reveal=\"-3\">", 0},
      {"not a number", "<LevelList version=\"2\" stars_at_last_island_reveal=\"many\">", 0},
      {"large", "<LevelList version=\"2\" stars_at_last_island_reveal=\"2147483647\">", 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::create_directories(env.UserFile("data"));
    std::ofstream(PlayerCopy()) << c.root
                                << "<Level position=\"1\" filename=\"data/levels/a.xml\" "
                                   "completed=\"1\"/></LevelList>\n";
    EXPECT_EQ(List()->starsAtLastIslandReveal, c.expected);
    // The rest of the copy reads as before.
    EXPECT_TRUE(List()->IsCompleted(1));
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  }
}

// What an earlier game may have left in the player's copy from a level played
// from outside the list (a downloaded level in the web cache, the player's
// own picture or file): as the level played last it is forgotten, and a
// blank entry is no record, wherever it stands. The list's own levels and
// their progress stay as the copy has them.
TEST_F(LevelListTest, ALevelFromOutsideTheListOrABlankEntryInThePlayersCopyIsNone) {
  struct Case {
    const char* what;
    const char* version;
    const char* lastPlayed;
    const char* levels;
    const char* lastPlayedRead;
    int count;
    bool placeholderCompleted;
  };
  const char kB[] = "<Level position=\"2\" filename=\"data/levels/b.xml\" level_name=\"B\" completed=\"1\"/>";
  const Case cases[] = {
      {"a level of the list", "2", "data/levels/b.xml", kB, "data/levels/b.xml", 4, false},
      {"a downloaded level", "2", "/home/p/.Tazzle/cache/temp_Lq3x.png", kB, "", 4, false},
      {"the player's own picture", "2", "/home/p/Tazzle/My Levels/mine.png", kB, "", 4, false},
      {"the player's own file", "2", "mine.xml", kB, "", 4, false},
      {"a level of the list that this one lacks", "2", "data/levels/gone.xml", kB, "", 4, false},
      {"a blank entry in a level's place", "2", "data/levels/b.xml",
       "<Level position=\"2\" filename=\"\" level_name=\"\" completed=\"1\" island_id=\"0\"/>", "data/levels/b.xml",
       4, false},
      {"a blank entry past the last level", "2", "data/levels/b.xml",
       "<Level position=\"6\" filename=\"\" level_name=\"\" completed=\"0\" island_id=\"0\"/>", "data/levels/b.xml",
       4, false},
      {"a blank entry in an older copy", "1", "data/levels/b.xml",
       "<Level position=\"1\" filename=\"\" completed=\"1\"/>", "data/levels/b.xml", 4, false},
  };
  std::filesystem::create_directories(env.UserFile("data"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    // The layout the game writes: the level played last on a line of its own.
    std::ofstream(PlayerCopy()) << "<LevelList show_map=\"1\" version=\"" << c.version
                                << "\" >\n  <LastPlayedLevel>\n    " << c.lastPlayed
                                << "\n  </LastPlayedLevel>\n  " << c.levels << "\n</LevelList>\n";
    EXPECT_EQ(List()->LastPlayedLevel, c.lastPlayedRead);
    EXPECT_EQ(List()->GetLevelCount(), c.count);
    EXPECT_EQ(List()->GetLevelFilename(1), "data/levels/a.xml");
    EXPECT_EQ(List()->GetLevelFilename(2), "data/levels/b.xml");
    EXPECT_EQ(List()->GetLevelFilename(3), "data/levels/c.xml");
    EXPECT_EQ(List()->IsCompleted(0), c.placeholderCompleted);
    // Written back and read again: the same list.
    ASSERT_TRUE(List()->SavePlayerCopy());
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    EXPECT_EQ(List()->LastPlayedLevel, c.lastPlayedRead);
    EXPECT_EQ(List()->GetLevelCount(), c.count);
    EXPECT_EQ(List()->GetLevelFilename(2), "data/levels/b.xml");
  }
}

// The level played last is noted for the list's own levels only.
TEST_F(LevelListTest, OnlyALevelOfTheListIsNotedAsPlayedLast) {
  const struct {
    const char* played;
    const char* lastPlayed;
  } cases[] = {
      {"data/levels/b.xml", "data/levels/b.xml"},
      {"/home/p/.Tazzle/cache/temp_Lq3x.png", "data/levels/b.xml"},
      {"/home/p/Tazzle/My Levels/mine.png", "data/levels/b.xml"},
      {"", "data/levels/b.xml"},
      {"data/levels/c.xml", "data/levels/c.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.played);
    List()->NoteLevelPlayed(c.played);
    EXPECT_EQ(List()->LastPlayedLevel, c.lastPlayed);
  }
  EXPECT_TRUE(List()->HasLevel("data/levels/a.xml"));
  EXPECT_FALSE(List()->HasLevel(""));
  EXPECT_FALSE(List()->HasLevel("data/levels/A.xml"));
  // Written back and read again: still the level noted last.
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  EXPECT_EQ(List()->LastPlayedLevel, "data/levels/c.xml");
}
