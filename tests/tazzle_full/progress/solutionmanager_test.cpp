// The solution records and the solution manager's file: round trips with
// lower-cased level keys, duplicates dropped, names with XML special
// characters, defaults for missing values, the record without file names, and
// an unreadable per-user file kept aside instead of being overwritten (and
// the installed one left alone).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/userfolders.h"
#include "vemo/xml/xmlfile.h"

namespace {

// Only the level, the playback file and the time vary. The fixed 3 drawn objects and the set
// awesome flag differ from the defaults, so a round trip that lost them would show.
tazzle::CLevelStats Record(const std::string& level, const std::string& playback,
                           unsigned int time) {
  tazzle::CLevelStats stats;
  stats.LevelFilename = level;
  stats.PlaybackFile = playback;
  stats.time = time;
  stats.drawn_objects = 3;
  stats.has_awesome_solution = true;
  return stats;
}

// Copies the whole stream buffer in one go. A file that can't be opened gives an empty string, so
// the caller's comparison fails instead of the helper.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Members are built in this order and destroyed in reverse, so the environment is ready before the
// recorder and the manager exist and outlives both.
class SolutionManagerTest : public ::testing::Test {
 protected:
  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  tazzle::CSolutionManager manager;
};

TEST_F(SolutionManagerTest, RecordsRoundTripUnderLowerCaseKeys) {
  EXPECT_TRUE(manager.AddSolution(Record("Data/Levels/B.xml", "b1.xml", 10)));
  EXPECT_TRUE(manager.AddSolution(Record("data/levels/b.xml", "b2.xml", 20)));
  // A duplicate is judged by the lower-cased level and the playback file together. The differing
  // time of 30 doesn't make this a new record, and the first one keeps its time of 10.
  EXPECT_FALSE(manager.AddSolution(Record("DATA/levels/b.xml", "b1.xml", 30)));
  // Added last, yet expected first in GetAll below, because the levels are ordered by key and not
  // by insertion.
  EXPECT_TRUE(manager.AddSolution(Record("data/levels/a.xml", "Tom & Jerry <1>.xml", 5)));
  ASSERT_TRUE(manager.Save("solutions.xml"));
  const std::string text = ReadAll("solutions.xml");
  EXPECT_NE(text.find("<SolutionManager"), std::string::npos) << text;
  EXPECT_NE(text.find("has_awesome_solution=\"1\""), std::string::npos) << text;
  EXPECT_NE(text.find("Tom &amp; Jerry &lt;1&gt;.xml"), std::string::npos) << text;

  // A second, empty manager, so that what it returns can only have come from the file.
  tazzle::CSolutionManager loaded;
  loaded.Load("solutions.xml");
  ASSERT_EQ(loaded.GetAll().size(), 2u);
  EXPECT_EQ(loaded.GetAll().begin()->first, "data/levels/a.xml");
  // The lookup lower-cases its argument as well, so a spelling never used when adding still finds
  // both records.
  const auto b = loaded.GetSolutions("DATA/LEVELS/B.XML");
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].PlaybackFile, "b1.xml");
  EXPECT_EQ(b[0].time, 10u);
  EXPECT_EQ(b[1].PlaybackFile, "b2.xml");
  // The name inside the record is lower-cased too, not just the key: it went in as
  // "Data/Levels/B.xml".
  EXPECT_EQ(b[0].LevelFilename, "data/levels/b.xml");
  EXPECT_EQ(b[0].drawn_objects, 3);
  EXPECT_TRUE(b[0].has_awesome_solution);
  EXPECT_EQ(loaded.GetSolutions("data/levels/a.xml").at(0).PlaybackFile, "Tom & Jerry <1>.xml");
}

TEST_F(SolutionManagerTest, MissingValuesKeepTheDefaultsAndDuplicatesAreDropped) {
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // Load reads it. The two named records differ only in letter case and time, so they share one
  // key and one playback file.
  std::ofstream("in.xml") << "<SolutionManager><Solution/><Other/>"
                             "<Solution time=\"7\"><LevelFilename>L.xml</LevelFilename>"
                             "<PlaybackFile>p</PlaybackFile></Solution>"
                             "<Solution time=\"8\"><LevelFilename>l.xml</LevelFilename>"
                             "<PlaybackFile>p</PlaybackFile></Solution></SolutionManager>\n";
  manager.Load("in.xml");
  // The bare "Solution" element isn't dropped: it becomes a record with default values under the
  // empty level name.
  const auto empty = manager.GetSolutions("");
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0].time, 0u);
  EXPECT_EQ(empty[0].erased_objects, 0);
  EXPECT_FALSE(empty[0].has_awesome_solution);
  EXPECT_EQ(empty[0].Version, "1.0.0");
  const auto l = manager.GetSolutions("l.xml");
  ASSERT_EQ(l.size(), 1u);
  // The first record read wins: 7 stays and the later 8 is dropped.
  EXPECT_EQ(l[0].time, 7u);
}

TEST_F(SolutionManagerTest, WithoutFileNamesOnlyTheAttributesAreBound) {
  tazzle::CLevelStats stats = Record("level.xml", "play.xml", 42);
  // The test owns the returned tree and must delete it, which it does once the values have been
  // read back.
  vemo::CXmlNode* node = vemo::XmlWriteNode(&stats, "LevelStats");
  EXPECT_EQ(node->GetChildCount(), 0);
  EXPECT_EQ(node->GetAttributeCount(), 8);
  tazzle::CLevelStats read;
  vemo::XmlRead(node, &read);
  vemo::CXmlNode::DeleteNode(node);
  EXPECT_EQ(read.time, 42u);
  // The source record had "level.xml", so an empty name here shows that the file names never
  // reached the node.
  EXPECT_TRUE(read.LevelFilename.empty());
}

TEST_F(SolutionManagerTest, AnUnreadablePlayersFileIsMovedAsideAndAMissingOneLeavesNothing) {
  // This record is there to be lost: loading a file that doesn't exist must still empty the
  // manager.
  manager.AddSolution(Record("x.xml", "p", 1));
  manager.Load("absent.xml");
  EXPECT_TRUE(manager.GetAll().empty());
  // Garbage, and a file cut short inside a record: the second copy kept
  // aside takes a name of its own, and the first stays as it was.
  const std::string players = env.UserFile("data/solution_manager.xml");
  const std::string garbage = "this is & not < xml";
  for (const char* text : {garbage.c_str(), "<SolutionManager><Solution level_fi"}) {
    SCOPED_TRACE(text);
    // The comparison is by content, since one side is a std::string. The first pass therefore
    // expects ".broken", and the second, finding that name taken, expects ".broken.1".
    const std::string aside = players + (text == garbage ? ".broken" : ".broken.1");
    std::filesystem::create_directories(env.UserFile("data"));
    std::ofstream(players) << text;
    manager.Load(players);
    EXPECT_TRUE(manager.GetAll().empty());
    // The file is moved, not copied, which is what lets the next pass write a new one at the same
    // path.
    EXPECT_FALSE(std::filesystem::exists(players));
    EXPECT_EQ(ReadAll(aside), text);
    EXPECT_EQ(log.Count("Unreadable file moved aside: " + players + " -> " + aside), 1);
    log.Clear();
  }
  EXPECT_EQ(ReadAll(players + ".broken"), garbage);
}

TEST_F(SolutionManagerTest, AnUnreadableInstalledFileStaysWhereItIs) {
  std::filesystem::create_directories("data");
  std::ofstream(tazzle::CSolutionManager::kFileName) << "this is & not < xml";
  // This test writes no per-user copy, so the file in the local data folder is the only one there
  // is to load.
  manager.Load(vemo::GetReadPath(tazzle::CSolutionManager::kFileName));
  EXPECT_TRUE(manager.GetAll().empty());
  EXPECT_TRUE(std::filesystem::exists(tazzle::CSolutionManager::kFileName));
  EXPECT_FALSE(std::filesystem::exists(std::string(tazzle::CSolutionManager::kFileName) + ".broken"));
  EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_WARNING).empty());
}

}  // namespace
