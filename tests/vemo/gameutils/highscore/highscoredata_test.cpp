/*
 * Checks a score table in memory and through its XML form. Resize sets the number of places;
 * AddScore offers an entry, which gets in only if it beats the last one, and the last then drops
 * out. Reading restores the size and the entries, leaves out an entry that no longer fits its
 * checksum, and limits a damaged size. One test goes through a file in the temporary home folder,
 * the others stay in memory.
 */
#include "vemo/gameutils/highscore/highscoredata.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vemo/xml/xml_test_support.h"
#include "vemo/xml/xmlfile.h"

using vemo::CHighScoreData;
using vemo::CXmlNode;

namespace {

std::vector<int> Scores(const CHighScoreData& table) {
  std::vector<int> scores;
  for (int i = 0; i < table.GetSize(); ++i) scores.push_back(table.GetScore(i));
  return scores;
}

class HighScore : public ::testing::Test {
 protected:
  void SetUp() override { m_home = m_homeFolder.Path(); }
  vemo_test::CTempHome m_homeFolder;
  std::string m_home;
};

}  // namespace

TEST_F(HighScore, OffersKeepTheTableSortedAndEqualScoresGoBelow) {
  CHighScoreData table;
  table.Resize(3);
  table.AddScore("c", 30);
  table.AddScore("a", 50);
  table.AddScore("b", 40);
  EXPECT_EQ(Scores(table), (std::vector<int>{50, 40, 30}));
  table.AddScore("first45", 45);
  EXPECT_EQ(Scores(table), (std::vector<int>{50, 45, 40}));
  table.AddScore("x", 40);  // not greater than the last
  EXPECT_EQ(Scores(table), (std::vector<int>{50, 45, 40}));
  EXPECT_EQ(table.GetName(2), "b");
  // The second 45 lands below the first, so the earlier of two equal scores keeps its rank, and
  // "b" with 40 falls off the end.
  table.AddScore("second45", 45);
  EXPECT_EQ(Scores(table), (std::vector<int>{50, 45, 45}));
  EXPECT_EQ(table.GetName(1), "first45");
  EXPECT_EQ(table.GetName(2), "second45");
  table.AddScore("low", 10);
  EXPECT_EQ(Scores(table), (std::vector<int>{50, 45, 45}));
}

TEST_F(HighScore, SizeChangesOnlyByResize) {
  CHighScoreData table;
  // A new table has no places, and an offer does not make one.
  table.AddScore("nobody", 100);
  EXPECT_EQ(table.GetSize(), 0);
  table.Resize(12);
  for (int i = 0; i < 12; ++i) table.AddScore("p" + std::to_string(i), 10 * (i + 1));
  table.Resize(10);
  EXPECT_EQ(table.GetSize(), 10);
  // The twelve scores ran from 120 down to 10; cutting to ten places lost 20 and 10, so 30 is
  // last.
  EXPECT_EQ(table.GetScore(9), 30);
  table.Resize(14);
  EXPECT_EQ(table.GetScore(13), 0);
  EXPECT_EQ(table.GetName(13), "");
  table.AddScore("zero", 0);  // never enters behind an empty entry
  EXPECT_EQ(table.GetName(13), "");
}

TEST_F(HighScore, ASavedTableReadsBackInOrder) {
  CHighScoreData saved;
  saved.Resize(10);
  // The scores rise from 100 to 163, so each offer goes to the top and "Player 9" ends up first.
  for (int i = 0; i < 10; ++i) saved.AddScore("Player " + std::to_string(i), 100 + 7 * i);
  const std::string path = m_home + "/scores.xml";
  ASSERT_TRUE(vemo::XmlSaveToFile(&saved, path, "HighScores"));
  const std::string text = xmltest::ReadWholeFile(path);
  EXPECT_EQ(text.rfind("<HighScores size=\"10\" >\n  <ScoreElement checksum=\"", 0), 0u) << text;

  CHighScoreData loaded;
  vemo::XmlLoadFromFile(&loaded, path);
  ASSERT_EQ(loaded.GetSize(), 10);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(loaded.GetScore(i), saved.GetScore(i));
    EXPECT_EQ(loaded.GetName(i), saved.GetName(i));
  }
}

TEST_F(HighScore, AnEntryChangedInTheFileIsDropped) {
  CHighScoreData saved;
  saved.Resize(3);
  saved.AddScore("Ann", 300);
  saved.AddScore("Bob", 200);
  saved.AddScore("Cid", 100);
  CXmlNode* root = vemo::XmlWriteNode(&saved, "HighScores");
  std::string text = vemo::XmlTreeToString(root, true);
  CXmlNode::DeleteNode(root);
  // Either change leaves the old checksum in place, so the score and the name must both count
  // towards it.
  const std::vector<std::pair<std::string, std::string>> kTampering = {
      {"score=\"200\"", "score=\"201\""},
      {"name=\"Bob\"", "name=\"Rob\""},
  };
  for (const auto& change : kTampering) {
    SCOPED_TRACE(change.second);
    std::string tampered = text;
    // The pattern has to occur in the text: with npos as the position, replace would throw
    // std::out_of_range.
    tampered.replace(tampered.find(change.first), change.first.size(), change.second);
    CXmlNode* tree = vemo::XmlParseStringToTree(tampered);
    CHighScoreData loaded;
    vemo::XmlRead(tree, &loaded);
    CXmlNode::DeleteNode(tree);
    // Bob's entry is left out, Cid moves up to second, and the third place stays empty because the
    // size is still 3.
    EXPECT_EQ(Scores(loaded), (std::vector<int>{300, 100, 0}));
    EXPECT_EQ(loaded.GetName(2), "");
  }
}

TEST_F(HighScore, AnEmptyTableWritesOnlyItsSize) {
  CHighScoreData table;
  CXmlNode* root = vemo::XmlWriteNode(&table, "T");
  EXPECT_EQ(vemo::XmlTreeToString(root, true), "<T size=\"0\" ></T>");
  CXmlNode::DeleteNode(root);
}

TEST_F(HighScore, ADamagedSizeIsClampedInsteadOfAllocatedBlindly) {
  // The first large size does not fit a 32-bit int; the second does but is over kMaxSize. The last
  // row has no entries yet gets 4 places: the size comes from the attribute, not from counting
  // elements.
  const struct {
    const char* size;
    int expected;
  } kCases[] = {
      {"-5", 0},
      {"99999999999", CHighScoreData::kMaxSize},
      {"2000000000", CHighScoreData::kMaxSize},
      {"junk", 0},
      {"4", 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    CXmlNode* tree = vemo::XmlParseStringToTree(std::string("<T size=\"") + c.size + "\"/>");
    CHighScoreData loaded;
    vemo::XmlRead(tree, &loaded);
    CXmlNode::DeleteNode(tree);
    EXPECT_EQ(loaded.GetSize(), c.expected);
  }
}
