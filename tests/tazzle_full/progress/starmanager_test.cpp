// The collected stars: their keys, their count, and their place in the level
// list's files (written escaped, read back unchanged).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/cstarmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/temphome.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using tazzle::CStarManager;
using tazzle::CTazzleLevelList;

const char kInstalled[] =
    "<LevelList version=\"2\" show_map=\"1\">\n"
    "  <LastPlayedLevel></LastPlayedLevel>\n"
    "  <Level position=\"1\" filename=\"data/levels/A.xml\" level_name=\"A\" completed=\"0\" "
    "island_id=\"1\"/>\n"
    "  <Level position=\"2\" filename=\"data/levels/b.xml\" level_name=\"B\" completed=\"1\" "
    "island_id=\"1\"/>\n"
    "  <Level position=\"4\" filename=\"data/levels/d.xml\" level_name=\"D\" completed=\"1\" "
    "island_id=\"2\"/>\n"
    "</LevelList>\n";

using vemo_test::ReadFile;

// A star manager on its own still counts solution stars through the level
// list and the solution manager: both are made in a folder of the test's.
class StarManager : public ::testing::Test {
 protected:
  // Both singletons may have been made by a recount, so they are dropped here and the next test
  // doesn't inherit them.
  ~StarManager() override {
    CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CSolutionManager::SetSingletonPtr(nullptr);
  }
  tazzle_test::CGameTestEnvironment env;
};

TEST_F(StarManager, KeysAreTheLowerCasedFileIndexed) {
  // The key is the lower-cased name, "_s" and the index without padding. An empty name is accepted
  // and leaves only the suffix, which is why unnamed entries share their keys.
  struct Case {
    std::string file;
    int index;
    std::string key;
  } cases[] = {
      {"data/levels/Foo.xml", 2, "data/levels/foo.xml_s2"},
      {"DATA/LEVELS/A.XML", 0, "data/levels/a.xml_s0"},
      {"data/levels/a.xml", 12, "data/levels/a.xml_s12"},
      {"", 3, "_s3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CStarManager::MakeStarKey(c.file, c.index), c.key) << c.file;
}

TEST_F(StarManager, CollectingAStarAgainLeavesTheCount) {
  CStarManager stars;
  EXPECT_EQ(stars.GetStarCount(true), 0);
  stars.SetStarCollected("data/levels/A.xml", 0);
  stars.SetStarCollected("data/levels/a.xml", 0);  // the same key in other case
  stars.SetStarCollected("data/levels/A.xml", 0);
  EXPECT_EQ(stars.GetStarCount(true), 1);
  stars.SetStarCollected("data/levels/A.xml", 1);
  // Collected stars show up without a recount. The flag matters only for the solution stars.
  EXPECT_EQ(stars.GetStarCount(false), 2);
  EXPECT_TRUE(stars.IsStarCollected("DATA/levels/a.xml", 1));
  EXPECT_FALSE(stars.IsStarCollected("data/levels/a.xml", 2));
  // There are no recorded solutions, so the count stays at 0 and hasn't grown.
  EXPECT_FALSE(stars.UpdateSolutionStars());
  EXPECT_EQ(stars.GetStarCount(true), 2);
}

TEST_F(StarManager, OnlyNewStarsOfARealLevelAreRecorded) {
  CStarManager stars;
  struct Step {
    const char* level;
    int index;
    bool isNew;
    int count;
  } steps[] = {
      {"data/levels/A.xml", 0, true, 1}, {"data/levels/a.xml", 0, false, 1},
      {"data/levels/A.xml", 1, true, 2}, {"?playback?", 0, false, 2},
      {"?playback?", 5, false, 2},       {"", 0, false, 2},
  };
  for (const Step& step : steps) {
    // The return value and the total must agree: the total rises only in the steps that report a
    // new star. The playback name and the empty name leave both unchanged.
    EXPECT_EQ(stars.RecordCollectedStar(step.level, step.index), step.isNew)
        << step.level << " " << step.index;
    EXPECT_EQ(stars.GetStarCount(true), step.count) << step.level << " " << step.index;
  }
  // A star stored as not collected is new when collected.
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(
      "<StarManager><StarData id=\"data/levels/b.xml_s0\" value=\"0\"/></StarManager>");
  ASSERT_NE(root, nullptr);
  // Reading replaces what the steps above collected. Only the uncollected entry of b.xml is left,
  // so the final count is 1 and not 3.
  stars.Read(root);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_TRUE(stars.RecordCollectedStar("data/levels/B.xml", 0));
  EXPECT_EQ(stars.GetStarCount(true), 1);
}

TEST_F(StarManager, ReadsTheFirstOfEachKeyAndKeepsUncollectedEntries) {
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(
      "<StarManager>"
      "<StarData id=\"data/levels/a.xml_s0\" value=\"1\"/>"
      "<StarData id=\"data/levels/a.xml_s0\" value=\"0\"/>"
      "<StarData id=\"data/levels/a.xml_s1\" value=\"0\"/>"
      "<StarData id=\"data/levels/a.xml_s2\"/>"
      "<StarData value=\"1\"/>"
      "<Other id=\"x\" value=\"1\"/>"
      "</StarManager>");
  ASSERT_NE(root, nullptr);
  // This manager is separate from the level list's own, so the file of the list plays no part in
  // what is read.
  CStarManager stars;
  stars.SetStarCollected("data/levels/old.xml", 0);  // replaced by the read
  stars.Read(root);
  // The test owns the parsed tree. It can go now, as the checks that follow ask only the manager.
  vemo::CXmlNode::DeleteNode(root);
  // a_s0 (first wins) and the empty key are collected; s1 and s2 are not.
  EXPECT_EQ(stars.GetStarCount(true), 2);
  // The number at load counts collected entries only, so it is 2 although four keys were read.
  EXPECT_EQ(stars.GetStarsAtLoad(), 2);
  EXPECT_TRUE(stars.IsStarCollected("data/levels/a.xml", 0));
  EXPECT_FALSE(stars.IsStarCollected("data/levels/old.xml", 0));

  vemo::CXmlNode* written = stars.Write();
  // The four keys are the empty one and a.xml's s0, s1 and s2. The repeated s0 and the "Other"
  // element aren't written back.
  ASSERT_EQ(written->GetChildCount(), 4);  // the uncollected ones stay
  // Entries are written in key order, which puts the empty key first and s1 at index 2.
  EXPECT_EQ(written->GetChild(0)->GetAttribute("id")->ToString(), "");
  EXPECT_EQ(written->GetChild(2)->GetAttribute("id")->ToString(), "data/levels/a.xml_s1");
  EXPECT_EQ(written->GetChild(2)->GetAttribute("value")->ToString(), "0");
  // Write hands its tree over to the caller, who has to delete it.
  vemo::CXmlNode::DeleteNode(written);
}

class StarLevelListTest : public ::testing::Test {
 protected:
  // The list's file must be there before List() is first called, because that call loads it.
  StarLevelListTest() {
    std::filesystem::create_directories("data");
    std::ofstream("data/level_list.xml") << kInstalled;
  }
  ~StarLevelListTest() override { CTazzleLevelList::SetSingletonPtr(nullptr); }

  // Asks for the singleton each time instead of keeping a pointer, so a test can drop the list and
  // get a newly loaded one from the next call.
  CTazzleLevelList* List() { return CTazzleLevelList::GetSingletonPtr(); }
  std::string PlayerCopy() { return env.UserFile("data/player_level_list.xml"); }

  tazzle_test::CGameTestEnvironment env;
};

TEST_F(StarLevelListTest, StarsSurviveThePlayersCopyWithKeysEscaped) {
  // A level file name with the characters XML reserves.
  List()->AddLevel("data/levels/<Tom & \"Jerry\">.xml");
  CStarManager& stars = List()->GetStarManager();
  // The key is lower-cased before it is written, so the file has "tom" and "jerry" in small
  // letters besides the escaped characters.
  stars.SetStarCollected("data/levels/<Tom & \"Jerry\">.xml", 1);
  stars.SetStarCollected("data/levels/A.xml", 0);
  ASSERT_TRUE(List()->SavePlayerCopy());

  const std::string written = ReadFile(PlayerCopy());
  EXPECT_NE(written.find("id=\"data/levels/&lt;tom &amp; &quot;jerry&quot;&gt;.xml_s1\""),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("id=\"data/levels/a.xml_s0\" value=\"1\""), std::string::npos);
  // The element follows the levels.
  EXPECT_GT(written.find("<StarManager"), written.rfind("<Level "));
  // The write went through a temporary file: only the copy is left.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(env.UserFile("data")))
    files += entry.is_regular_file() ? 1 : 0;
  // Counts every regular file in the folder, so a temporary one left behind under any name would
  // make it 2.
  EXPECT_EQ(files, 1);

  // Without the list in memory, the next List() has to load the player's copy from disk. The
  // reference taken above belongs to the old list and must not be used after this.
  CTazzleLevelList::SetSingletonPtr(nullptr);
  CStarManager& read = List()->GetStarManager();
  EXPECT_EQ(read.GetStarCount(true), 2);
  EXPECT_EQ(read.GetStarsAtLoad(), 2);
  EXPECT_TRUE(read.IsStarCollected("data/levels/<Tom & \"Jerry\">.xml", 1));
  EXPECT_TRUE(read.IsStarCollected("data/levels/a.xml", 0));
}

TEST_F(StarLevelListTest, ACopyWithoutStarsKeepsThemAndResetClearsThem) {
  List()->GetStarManager().SetStarCollected("data/levels/A.xml", 0);
  // A list without the element leaves the collected stars alone, whereas an element that is
  // present replaces them.
  List()->LoadFile("data/level_list.xml");  // no "StarManager" element
  EXPECT_EQ(List()->GetStarManager().GetStarCount(true), 1);
  List()->ResetProgress();
  EXPECT_EQ(List()->GetStarManager().GetStarCount(true), 0);
  // The installed file has b.xml completed, so false here shows that the reset clears completion
  // along with the stars.
  EXPECT_FALSE(List()->IsLevelCompleted("data/levels/b.xml"));
  List()->CheatAllStars();
  // Five stars for each of the three levels and for the placeholders 0 and 3
  // (which share the key prefix "_s").
  EXPECT_EQ(List()->GetStarManager().GetStarCount(true), 20);
  // Index 4 is the last of a level's five stars. The total above is 3 levels x 5 plus one shared
  // set of 5 for the placeholders, not two.
  EXPECT_TRUE(List()->GetStarManager().IsStarCollected("data/levels/d.xml", 4));
}

TEST_F(StarLevelListTest, IslandsAreCountedOverNamedLevels) {
  struct Case {
    int island;
    int levels;
    int completed;
  };
  // Island 0 has no levels although the list contains placeholders, as entries without a file name
  // are skipped.
  const Case before[] = {{0, 0, 0}, {1, 2, 1}, {2, 1, 1}, {3, 0, 0}};
  for (const Case& c : before) {
    EXPECT_EQ(List()->CountLevelsOnIsland(c.island), c.levels) << c.island;
    EXPECT_EQ(List()->CountCompletedLevelsOnIsland(c.island), c.completed) << c.island;
  }
  // The completed b.xml takes its completion along: island 1 goes from 2 levels with 1 completed
  // to 1 with 0, and island 2 from 1 with 1 to 2 with 2.
  List()->SetLevelIsland("data/levels/b.xml", 2);
  List()->SetLevelIsland("data/levels/none.xml", 1);  // not in the list: nothing
  List()->SetLevelIsland("", 3);                      // placeholders are never counted
  const Case after[] = {{0, 0, 0}, {1, 1, 0}, {2, 2, 2}, {3, 0, 0}};
  for (const Case& c : after) {
    EXPECT_EQ(List()->CountLevelsOnIsland(c.island), c.levels) << c.island;
    EXPECT_EQ(List()->CountCompletedLevelsOnIsland(c.island), c.completed) << c.island;
  }
}

}  // namespace
