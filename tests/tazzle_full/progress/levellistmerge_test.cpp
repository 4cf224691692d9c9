// The level list merged from the installed list and the player's copy: each
// case is a small pair of files, the list made from them, and what it holds
// and writes back. Also the texts that need escaping, the current level of a
// level the list lacks, and progress that survives a damaged copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle::CTazzleLevelList;
using vemo_test::ReadFile;

// The extra text goes in raw before the closing "/>", so it must start with a space and hold whole
// attributes, as " completed=\"1\"" does. File names are not escaped here either, so one with
// markup characters would give malformed XML.
std::string Level(int position, const std::string& file, const std::string& extra = "") {
  return "  <Level position=\"" + std::to_string(position) + "\" filename=\"" + file + "\"" +
         extra + "/>\n";
}

// Levels are joined in as they stand, which lets a case add a hand-written record, such as one
// whose position is too large for Level's int.
std::string List(int version, const std::string& levels) {
  return "<LevelList version=\"" + std::to_string(version) + "\" show_map=\"1\">\n" + levels +
         "</LevelList>\n";
}

// The members are public because the check lambdas are not members of the fixture: they reach
// PlayerCopy and Saved through a plain pointer to it.
class LevelListMergeTest : public ::testing::Test {
 public:
  // This body runs before env is destroyed, so the list is dropped while its environment still
  // stands.
  ~LevelListMergeTest() override { CTazzleLevelList::SetSingletonPtr(nullptr); }

  // Writes the two files (an empty text: no file) and makes the list anew.
  CTazzleLevelList* Make(const std::string& installed, const std::string& copy) {
    // Without this, GetSingletonPtr would hand back the list of the case before instead of reading
    // the new files. Pointers from an earlier Make must not be used after it.
    CTazzleLevelList::SetSingletonPtr(nullptr);
    std::filesystem::create_directories("data");
    std::filesystem::create_directories(env.UserFile("data"));
    // A table's cases share one fixture, and saving leaves a copy behind. Both files are removed
    // so that an empty text really means no file; removing a missing one is no error.
    std::filesystem::remove("data/level_list.xml");
    std::filesystem::remove(PlayerCopy());
    // Each stream is a temporary that closes at the end of its statement, so both texts are on
    // disk before the list is made.
    if (!installed.empty()) std::ofstream("data/level_list.xml") << installed;
    if (!copy.empty()) std::ofstream(PlayerCopy()) << copy;
    return CTazzleLevelList::GetSingletonPtr();
  }
  // Writes the player's copy and gives its text.
  std::string Saved(CTazzleLevelList* list) {
    // An ASSERT would not compile in a function that returns a value, so a failed save is recorded
    // and the text is still read.
    EXPECT_TRUE(list->SavePlayerCopy());
    return ReadFile(PlayerCopy());
  }
  std::string PlayerCopy() const { return env.UserFile("data/player_level_list.xml"); }

  tazzle_test::CGameTestEnvironment env;
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(LevelListMergeTest, InstalledListAndPlayersCopyMerge) {
  struct Case {
    const char* name;
    std::string installed;
    std::string copy;
    // Returns void so that ASSERT can be used inside; a failed one leaves only that lambda, and
    // the loop goes on with the next case.
    std::function<void(LevelListMergeTest*, CTazzleLevelList*)> check;
  };
  const Case cases[] = {
      {"no files at all", "", "",
       [](LevelListMergeTest* test, CTazzleLevelList* list) {
         EXPECT_EQ(list->GetLevelCount(), 0);
         for (int index : {-1, 0, 1, 5}) EXPECT_EQ(list->GetLevelFilename(index), "");
         // With no level to complete the call still writes the player's copy, which is the file
         // read next.
         EXPECT_EQ(list->CompleteCurrentLevel(), "");
         const std::string written = ReadFile(test->PlayerCopy());
         EXPECT_TRUE(Has(written, "<LevelList show_map=\"1\" version=\"2\""));
         EXPECT_TRUE(Has(written, "<LastPlayedLevel>"));
         // The space after the name matters: without it "<LevelList" would match too.
         EXPECT_FALSE(Has(written, "<Level "));
         EXPECT_TRUE(Has(written, "<StarManager"));
         EXPECT_FALSE(Has(written, "<StarData"));
       }},
      {"positions 1 and 3",
       List(2, Level(1, "data/levels/a.xml") + Level(3, "data/levels/c.xml")), "",
       [](LevelListMergeTest* test, CTazzleLevelList* list) {
         // The count is the highest position plus one, so positions 1 and 3 give 4 slots, with
         // blank placeholders at 0 and 2.
         ASSERT_EQ(list->GetLevelCount(), 4);
         EXPECT_EQ(list->GetLevelFilename(0), "");
         EXPECT_EQ(list->GetLevelFilename(2), "");
         // All four slots are on island 0, but the two placeholders are not counted.
         EXPECT_EQ(list->CountLevelsOnIsland(0), 2);
         const std::string written = test->Saved(list);
         EXPECT_TRUE(Has(written, "filename=\"\" island_id=\"0\" level_name=\"\" position=\"0\""));
         EXPECT_TRUE(Has(written, "filename=\"\" island_id=\"0\" level_name=\"\" position=\"2\""));
       }},
      {"an older copy naming a level the list lacks",
       List(3, Level(1, "data/levels/a.xml") + Level(2, "data/levels/b.xml")),
       List(2, Level(1, "data/levels/gone.xml", " completed=\"1\"") +
                   Level(9, "data/levels/b.xml", " completed=\"1\" island_id=\"4\"") +
                   Level(2, "data/levels/a.xml", " level_name=\"Renamed\"")),
       [](LevelListMergeTest* test, CTazzleLevelList* list) {
         // An older copy is matched by file name, not position: b.xml stands at 9 in the copy, yet
         // its completed flag and island 4 land in slot 2. The unknown level is dropped, and the
         // name "Renamed" is not taken over, so a.xml still falls back to its file name.
         ASSERT_EQ(list->GetLevelCount(), 3);
         EXPECT_EQ(list->GetLevelFilename(1), "data/levels/a.xml");
         EXPECT_EQ(list->GetLevelName("data/levels/a.xml"), "data/levels/a.xml");
         EXPECT_FALSE(list->IsLevelCompleted("data/levels/gone.xml"));
         EXPECT_TRUE(list->IsCompleted(2));
         EXPECT_EQ(list->GetLevelIsland(2), 4);
         // The installed list's version 3 is not carried over.
         EXPECT_EQ(list->GetVersion(), 2);
         EXPECT_TRUE(Has(test->Saved(list), "version=\"2\""));
       }},
      {"the same version at position 5",
       List(2, Level(1, "data/levels/a.xml") + Level(5, "data/levels/e.xml")),
       List(2, Level(5, "data/levels/mine.xml", " level_name=\"Mine\" completed=\"1\"")),
       [](LevelListMergeTest*, CTazzleLevelList* list) {
         // With equal versions the copy's record replaces the whole slot at its position: mine.xml
         // takes the place of e.xml, which is then unknown to the list.
         ASSERT_EQ(list->GetLevelCount(), 6);
         EXPECT_EQ(list->GetLevelFilename(1), "data/levels/a.xml");
         EXPECT_EQ(list->GetLevelFilename(5), "data/levels/mine.xml");
         EXPECT_EQ(list->GetLevelName("data/levels/mine.xml"), "Mine");
         EXPECT_TRUE(list->IsCompleted(5));
         EXPECT_FALSE(list->IsLevelCompleted("data/levels/e.xml"));
       }},
      {"positions 9999 and 10000",
       List(2, Level(9999, "data/levels/last.xml") + Level(10000, "data/levels/far.xml") +
                   Level(0, "data/levels/zero.xml") + Level(-3, "data/levels/neg.xml") +
                   Level(2, "data/levels/b.xml") +
                   "  <Level position=\"99999999999\" filename=\"data/levels/huge.xml\"/>\n"),
       "",
       [](LevelListMergeTest*, CTazzleLevelList* list) {
         // 9999 is the highest position accepted, giving 9999 + 1 slots. The records at 10000, 0,
         // -3 and 99999999999 are all skipped, so slot 0 stays blank.
         ASSERT_EQ(list->GetLevelCount(), 10000);
         EXPECT_EQ(list->GetLevelFilename(9999), "data/levels/last.xml");
         EXPECT_EQ(list->GetLevelFilename(0), "");
         EXPECT_EQ(list->GetLevelFilename(2), "data/levels/b.xml");
         EXPECT_EQ(list->CountLevelsOnIsland(0), 2);
       }},
      {"completing past the end", List(2, Level(1, "data/levels/a.xml")), "",
       [](LevelListMergeTest* test, CTazzleLevelList* list) {
         list->SetCurrentLevel("data/levels/a.xml");
         EXPECT_EQ(list->CompleteCurrentLevel(), "");
         // Completing slot 1 of 2 moves the current level to 2, one past the last slot.
         EXPECT_EQ(list->GetCurrentLevel(), list->GetLevelCount());
         // Removing the copy proves that the second call writes it again, though no level is left
         // to complete.
         std::filesystem::remove(test->PlayerCopy());
         EXPECT_EQ(list->CompleteCurrentLevel(), "");
         EXPECT_TRUE(std::filesystem::exists(test->PlayerCopy()));
         EXPECT_TRUE(Has(ReadFile(test->PlayerCopy()), "completed=\"1\" filename=\"data/levels/a.xml\""));
       }},
      {"duplicate file names",
       List(2, Level(1, "data/levels/a.xml", " level_name=\"First\"") +
                   Level(2, "data/levels/a.xml", " level_name=\"Second\"")),
       "",
       [](LevelListMergeTest*, CTazzleLevelList* list) {
         // Lookups by file name stop at the lowest position, so the changes below touch slot 1 and
         // leave slot 2 alone.
         EXPECT_EQ(list->GetLevelName("data/levels/a.xml"), "First");
         list->SetCompleted("data/levels/a.xml", true);
         list->SetLevelIsland("data/levels/a.xml", 7);
         EXPECT_TRUE(list->IsCompleted(1));
         EXPECT_FALSE(list->IsCompleted(2));
         EXPECT_EQ(list->CountLevelsOnIsland(7), 1);
         list->SetCurrentLevel("data/levels/a.xml");
         EXPECT_EQ(list->GetCurrentLevel(), 1);
         list->AddLevel("data/levels/a.xml");
         // Adding a name already present changes nothing: the placeholder and two records remain.
         EXPECT_EQ(list->GetLevelCount(), 3);
       }},
      {"a level the list lacks is no current level",
       List(2, Level(1, "data/levels/a.xml") + Level(2, "data/levels/b.xml")), "",
       [](LevelListMergeTest*, CTazzleLevelList* list) {
         list->SetCurrentLevel("data/levels/a.xml");
         // An unknown name clears the current level instead of keeping a.xml, so the completion
         // below marks nothing.
         list->SetCurrentLevel("data/levels/dropped.xml");
         EXPECT_EQ(list->GetCurrentLevel(), -1);
         EXPECT_EQ(list->CompleteCurrentLevel(), "");
         EXPECT_FALSE(list->IsCompleted(1));
         EXPECT_EQ(list->GetCurrentLevel(), -1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.check(this, Make(c.installed, c.copy));
  }
}

TEST_F(LevelListMergeTest, TextsWithMarkupCharactersRoundTrip) {
  const std::string file = "data/levels/Tom & Jerry <\"1\">.xml";
  CTazzleLevelList* list = Make(List(2, Level(1, "data/levels/a.xml")), "");
  list->AddLevel(file);
  list->LastPlayedLevel = file;
  list->GetStarManager().SetStarCollected(file, 3);
  const std::string written = Saved(list);
  EXPECT_TRUE(Has(written, "filename=\"data/levels/Tom &amp; Jerry &lt;&quot;1&quot;&gt;.xml\""))
      << written;
  // The line break right after the name singles out the LastPlayedLevel text; in the attribute a
  // quote follows.
  EXPECT_TRUE(Has(written, "data/levels/Tom &amp; Jerry &lt;&quot;1&quot;&gt;.xml\n"));

  CTazzleLevelList::SetSingletonPtr(nullptr);
  list = CTazzleLevelList::GetSingletonPtr();
  EXPECT_EQ(list->GetLevelFilename(2), file);
  EXPECT_EQ(list->LastPlayedLevel, file);
  EXPECT_TRUE(list->GetStarManager().IsStarCollected(file, 3));
  // Written again, the copy is the same to the byte.
  EXPECT_EQ(Saved(list), written);
}

TEST_F(LevelListMergeTest, PlainNamesAreWrittenAsTheyAreRead) {
  const std::string copy =
      "<LevelList show_map=\"0\" version=\"2\" >\n"
      "  <LastPlayedLevel>\n    data/levels/a.xml\n  </LastPlayedLevel>\n"
      "  <Level completed=\"0\" filename=\"\" island_id=\"0\" level_name=\"\" position=\"0\" >\n"
      "  </Level>\n"
      "  <Level completed=\"1\" filename=\"data/levels/a.xml\" island_id=\"2\" "
      "level_name=\"It's A\" position=\"1\" >\n  </Level>\n"
      "  <StarManager>\n"
      "    <StarData id=\"data/levels/a.xml_s0\" value=\"0\" >\n    </StarData>\n"
      "  </StarManager>\n"
      "</LevelList>\n";
  // With no installed list, the levels come from the copy alone.
  CTazzleLevelList* list = Make("", copy);
  EXPECT_FALSE(list->showMap);
  const std::string written = Saved(list);
  // The apostrophe is read raw but written escaped, so the text compared at the end is the first
  // saved one, not the input.
  EXPECT_TRUE(Has(written, "level_name=\"It&apos;s A\"")) << written;
  CTazzleLevelList::SetSingletonPtr(nullptr);
  EXPECT_EQ(CTazzleLevelList::GetSingletonPtr()->GetLevelName("data/levels/a.xml"), "It's A");
  EXPECT_EQ(Saved(CTazzleLevelList::GetSingletonPtr()), written);
}

TEST_F(LevelListMergeTest, ProgressAfterADamagedCopyIsKept) {
  // The recorder has to exist before Make, since the warning is logged while the list is being
  // made.
  tazzle_test::CLogRecorder log;
  CTazzleLevelList* list =
      Make(List(2, Level(1, "data/levels/a.xml") + Level(2, "data/levels/b.xml")),
           "<LevelList version=\"2\"><Level position=\"1\" filename=\"data/le");
  EXPECT_EQ(log.Count("Unreadable file moved aside: " + PlayerCopy() + " -> " + PlayerCopy() +
                      ".broken"),
            1);
  // The damaged copy gave no progress, so the list stands on the installed levels; completing
  // a.xml writes a new copy.
  list->SetCurrentLevel("data/levels/a.xml");
  EXPECT_EQ(list->CompleteCurrentLevel(), "data/levels/b.xml");
  // Dropping the list forces a read from disk, so the progress checked is what the new copy holds.
  CTazzleLevelList::SetSingletonPtr(nullptr);
  list = CTazzleLevelList::GetSingletonPtr();
  EXPECT_TRUE(list->IsLevelCompleted("data/levels/a.xml"));
  EXPECT_FALSE(list->IsLevelCompleted("data/levels/b.xml"));
  EXPECT_TRUE(std::filesystem::exists(PlayerCopy() + ".broken"));
}

}  // namespace
