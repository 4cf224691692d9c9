// What the recorded solutions earn: the three ways of a level, the solution
// stars and the new-star box they announce, the award flags of a level box,
// and the summaries of the player's "My Solutions" files.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"

namespace {

using tazzle::CLevelStats;
using tazzle::CSolutionManager;
using tazzle::CTazzleLevelList;

// The stand-in of the manager task: the task named "Game", which writes down
// every line routed to it.
std::vector<std::string> g_gameLines;

// Both command forms end in the same list, so a routed line is counted once whichever way the
// sender chose. Returning true reports each line as handled.
class CGameStandIn : public vemo::CTask {
 public:
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    g_gameLines.push_back(line);
    return true;
  }
  bool ExecuteCommandWithAnswer(const std::string& line, std::string* answer) override {
    // No line gets an answer here. Clearing the string keeps an old value of the caller's from
    // passing for one.
    answer->clear();
    return ExecuteCommand(line);
  }
};

// The entries are chosen to differ where the counts do: B.xml has a capital to test key matching,
// c.xml is the one level not completed, and d.xml is alone on island 2.
const char kInstalled[] =
    "<LevelList version=\"2\" show_map=\"1\">\n"
    "  <Level position=\"1\" filename=\"data/levels/a.xml\" completed=\"1\" island_id=\"1\"/>\n"
    "  <Level position=\"2\" filename=\"data/levels/B.xml\" completed=\"1\" island_id=\"1\"/>\n"
    "  <Level position=\"3\" filename=\"data/levels/c.xml\" completed=\"0\" island_id=\"1\"/>\n"
    "  <Level position=\"4\" filename=\"data/levels/d.xml\" completed=\"1\" island_id=\"2\"/>\n"
    "</LevelList>\n";

// The values are separate bits, so ways can be joined: kElegant | kAwesome is 5, and all three
// together are 7.
enum Way { kElegant = 1, kOldSchool = 2, kAwesome = 4 };

// A record with exactly the ways asked for.
CLevelStats Record(const std::string& level, int ways, const std::string& playback) {
  CLevelStats stats;
  stats.LevelFilename = level;
  stats.PlaybackFile = playback;
  // One drawn object makes the record elegant and two prevent it. In the same way no pin makes it
  // old-school and one pin prevents it.
  stats.drawn_objects = (ways & kElegant) != 0 ? 1 : 2;
  stats.drawn_pins = (ways & kOldSchool) != 0 ? 0 : 1;
  // A click on the ball rules out both elegant and old-school, so it may be set only when neither
  // is asked for. For kAwesome alone the record has 2 objects, 1 pin and the click.
  if ((ways & (kElegant | kOldSchool)) == 0) stats.clicked_ball = 1;
  stats.has_awesome_solution = (ways & kAwesome) != 0;
  return stats;
}

// The environment member is built before the constructor body runs and destroyed after the
// destructor body. The files are thus written, and the singletons dropped, while the test's
// environment is in place.
class SolutionStarsTest : public ::testing::Test {
 protected:
  SolutionStarsTest() {
    std::filesystem::create_directories("data");
    std::ofstream("data/level_list.xml") << kInstalled;
    CSolutionManager::GetSingletonPtr()->Clear();
    g_gameLines.clear();
  }
  ~SolutionStarsTest() override {
    // Dropping both singletons makes the next test start with new ones, read from its own files.
    CTazzleLevelList::SetSingletonPtr(nullptr);
    CSolutionManager::SetSingletonPtr(nullptr);
  }

  // Started once for the whole run (the kernel never runs it here).
  static void StartGameStandIn() {
    vemo::CTaskFactory* tasks = vemo::CTaskFactory::GetSingletonPtr();
    // The lookup by name keeps later tests from adding the maker and starting the task again.
    if (tasks->GetTask("Game") != nullptr) return;
    tasks->AddMaker("progressGameStandIn",
                    new vemo::CTaskPlugFactory::CTemplateMaker<CGameStandIn>());
    // A failing ASSERT leaves only this helper, not the test that called it. It also requires the
    // function to return void.
    ASSERT_TRUE(tasks->StartTask("progressGameStandIn", "Game", 1, nullptr));
  }
  static void Add(const std::string& level, int ways, const std::string& playback) {
    // The result of AddSolution is ignored, so the caller has to give a new playback name for each
    // record of a level. A repeated one would be dropped as a duplicate without a sign.
    CSolutionManager::GetSingletonPtr()->AddSolution(Record(level, ways, playback));
  }
  // Two records are needed because Record gives each exactly the ways asked for, and the level's
  // ways are the union of its records. Calling this twice for one level adds nothing, since the
  // playback names repeat.
  static void SolveAllWays(const std::string& level) {
    Add(level, kElegant | kAwesome, level + "-1");
    Add(level, kOldSchool, level + "-2");
  }
  static int Popups() {
    int count = 0;
    // The comparison yields 0 or 1, so only lines equal to the whole command are counted.
    for (const std::string& line : g_gameLines) count += line == "OpenPopUp(popup_newstarbox)";
    return count;
  }
  // The manager is fetched through the level list on each call, so the list isn't asked for before
  // the constructor has written its file.
  tazzle::CStarManager& Stars() { return CTazzleLevelList::GetSingletonPtr()->GetStarManager(); }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
};

TEST_F(SolutionStarsTest, WaysComeFromAnyRecordOfTheLevel) {
  struct Case {
    const char* name;
    CLevelStats stats;
    bool elegant;
    bool oldSchool;
  };
  // One drawing under the ball is still within the old-school limit, so this record earns both
  // ways. Several cases below copy it and change one value.
  CLevelStats both;
  both.drawn_objects = 1;
  both.drawing_under_the_ball = 1;
  CLevelStats twoUnder = both;
  twoUnder.drawing_under_the_ball = 2;
  // A rope counts like a drawn object, so one rope alone is elegant. The two pins cost the record
  // old-school but don't touch elegant.
  CLevelStats rope;
  rope.drawn_ropes = 1;
  rope.drawn_pins = 2;
  CLevelStats clicked = both;
  clicked.clicked_ball = 1;
  // Three objects rule out elegant, while -5 is below the limit of one drawing under the ball and
  // leaves old-school in place.
  CLevelStats negativeUnder;
  negativeUnder.drawn_objects = 3;
  negativeUnder.drawing_under_the_ball = -5;
  // Objects and ropes are added up for elegant: 1 + 1 is 2, one too many.
  CLevelStats objectAndRope = both;
  objectAndRope.drawn_ropes = 1;
  CLevelStats huge = both;
  huge.drawn_objects = INT_MAX;
  huge.drawn_ropes = INT_MIN + 2;  // the sum is 1 all the same
  // INT_MAX + 1 doesn't fit an int, and the sum must come out as not elegant. Old-school doesn't
  // depend on it and stays true.
  CLevelStats wrapped = both;
  wrapped.drawn_objects = INT_MAX;
  wrapped.drawn_ropes = 1;
  const Case cases[] = {
      {"one object, one drawing under the ball", both, true, true},
      {"two drawings under the ball", twoUnder, true, false},
      {"one rope, pins", rope, true, false},
      {"a click on the ball", clicked, false, false},
      {"a negative count under the ball", negativeUnder, false, true},
      {"an object and a rope", objectAndRope, false, true},
      {"counts beyond the range", huge, true, true},
      {"a sum beyond the range", wrapped, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has a manager of its own, passed on to FindSolutionWays. The singleton stays empty
    // for the checks after the loop.
    CSolutionManager manager;
    CLevelStats stats = c.stats;
    stats.LevelFilename = "data/levels/x.xml";
    manager.AddSolution(stats);
    const tazzle::CSolutionWays ways = tazzle::FindSolutionWays("DATA/levels/X.xml", &manager);
    EXPECT_EQ(ways.elegant, c.elegant);
    EXPECT_EQ(ways.oldSchool, c.oldSchool);
    EXPECT_FALSE(ways.awesome);
  }

  // Elegant and awesome in one record, old-school in another, under another
  // letter case.
  EXPECT_FALSE(tazzle::IsLevelSolvedAllWays("data/levels/B.xml"));
  Add("data/levels/b.xml", kElegant | kAwesome, "b1");
  // Two of the three ways are not enough. The old-school record added next completes the set.
  EXPECT_FALSE(tazzle::IsLevelSolvedAllWays("data/levels/B.xml"));
  Add("data/levels/B.xml", kOldSchool, "b2");
  EXPECT_TRUE(tazzle::IsLevelSolvedAllWays("data/levels/B.xml"));
  EXPECT_TRUE(tazzle::IsLevelSolvedAllWays("data/levels/b.xml"));
  // A level without records has no ways, so it counts as unsolved and isn't an error.
  EXPECT_FALSE(tazzle::IsLevelSolvedAllWays("data/levels/unknown.xml"));
}

TEST_F(SolutionStarsTest, OnlyCompletedLevelsEarnSolutionStars) {
  SolveAllWays("data/levels/a.xml");
  SolveAllWays("data/levels/c.xml");  // not completed
  SolveAllWays("data/levels/d.xml");
  // Only a.xml and d.xml are both completed and solved all ways, which makes 2. The records of
  // c.xml earn nothing while the level is unfinished.
  EXPECT_EQ(tazzle::CountSolutionStars(), 2);
  // The island's count doesn't ask for completion: a.xml and c.xml give 2, although c.xml earns no
  // star above.
  EXPECT_EQ(tazzle::CountSolvedAllWaysOnIsland(1), 2);
  EXPECT_EQ(tazzle::CountSolvedAllWaysOnIsland(2), 1);
  EXPECT_EQ(tazzle::CountSolvedAllWaysOnIsland(3), 0);
  EXPECT_EQ(tazzle::CountLevelsOnIsland(1), 3);
  EXPECT_EQ(tazzle::CountLevelsOnIsland(0), 0);
}

TEST_F(SolutionStarsTest, TheTotalAddsSolutionStarsWhicheverFlag) {
  // Ten indices give ten different keys, so this adds 10 stars to the one level.
  for (int i = 0; i < 10; ++i) Stars().SetStarCollected("data/levels/a.xml", i);
  SolveAllWays("data/levels/a.xml");
  SolveAllWays("data/levels/b.xml");
  // Nothing counted yet: without recount the solution stars are not counted.
  EXPECT_EQ(Stars().GetStarCount(false), 10);
  EXPECT_EQ(Stars().GetSolutionStars(), 0);
  StartGameStandIn();
  // The recount finds a.xml and B.xml solved and completed, so the total is 10 + 2.
  EXPECT_EQ(Stars().GetStarCount(true), 12);
  // The flag decides only whether to count anew. The 2 solution stars stored by the recount are
  // now part of the total without it as well.
  EXPECT_EQ(Stars().GetStarCount(false), 12);
  EXPECT_EQ(Stars().GetStarCount(true), 12);
  EXPECT_EQ(Popups(), 0);  // the first count is silent
}

TEST_F(SolutionStarsTest, GrowthAfterTheFirstCountOpensTheNewStarBoxOnce) {
  StartGameStandIn();
  struct Step {
    const char* solved;  // a level solved all ways before the count, or null
    bool grew;
    int popups;
  };
  // The steps build on each other: records and the stored count carry over from row to row, so the
  // order can't be changed without new expected values.
  const Step steps[] = {
      {nullptr, false, 0},               // first count: 0, silent
      {"data/levels/a.xml", true, 1},    // 0 -> 1 after a first count
      {nullptr, false, 1},               // still 1
      {"data/levels/c.xml", false, 1},   // not completed: still 1
      {"data/levels/B.xml", true, 2},    // 1 -> 2
      {nullptr, false, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.solved != nullptr ? step.solved : "(none)");
    if (step.solved != nullptr) SolveAllWays(step.solved);
    // The return value tells whether the count grew since the last call, so a repeated call gives
    // false and sends no popup.
    EXPECT_EQ(Stars().UpdateSolutionStars(), step.grew);
    EXPECT_EQ(Popups(), step.popups);
  }
  // Checks the total of routed lines, not only the matching ones, so no other command may go out
  // with a popup.
  EXPECT_EQ(g_gameLines.size(), 2u);
  // A count that falls is stored without a popup.
  CSolutionManager::GetSingletonPtr()->Clear();
  // The count falls from 2 to 0. That isn't growth, so the answer is false, yet the lower value is
  // stored.
  EXPECT_FALSE(Stars().UpdateSolutionStars());
  EXPECT_EQ(Stars().GetSolutionStars(), 0);
  EXPECT_EQ(Popups(), 2);
}

TEST_F(SolutionStarsTest, AFirstCountOfSeveralStarsIsSilent) {
  StartGameStandIn();
  SolveAllWays("data/levels/a.xml");
  SolveAllWays("data/levels/b.xml");
  SolveAllWays("data/levels/d.xml");
  EXPECT_FALSE(Stars().UpdateSolutionStars());
  // Three stars are stored at once without a line to the game, because there was no earlier count
  // to compare them with.
  EXPECT_EQ(Stars().GetSolutionStars(), 3);
  EXPECT_TRUE(g_gameLines.empty());
}

TEST_F(SolutionStarsTest, AwardFlagsFollowTheWays) {
  const std::string single = "data/gfx/ui/map_flag_single.xml";
  const std::string noPins = "data/gfx/ui/map_flag_no_pins.xml";
  const std::string awesome = "data/gfx/ui/map_flag_awesome.xml";
  const std::string all = "data/gfx/ui/map_flag_all.xml";
  struct Row {
    int ways;
    std::string first;
    std::string second;
  };
  // At most two flags are shown, in the order single, no pins, awesome. All three ways don't need
  // a third place: they are replaced by the one flag for all.
  const Row rows[] = {
      {0, "", ""},
      {kElegant, single, ""},
      {kOldSchool, noPins, ""},
      {kAwesome, awesome, ""},
      {kElegant | kOldSchool, single, noPins},
      {kElegant | kAwesome, single, awesome},
      {kOldSchool | kAwesome, noPins, awesome},
      {kElegant | kOldSchool | kAwesome, all, ""},
  };
  EXPECT_EQ(tazzle::CreateLevelAwardFlag("data/levels/unknown.xml"),
            std::make_pair(std::string(), std::string()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ways);
    // Each way from its own record, so the ways of one record do not mix.
    const std::string level = "data/levels/Flags" + std::to_string(row.ways) + ".xml";
    // A record without any way is added in each row. It makes row 0 differ from an unknown level,
    // and shows that a poor record doesn't take away ways earned by others.
    Add(level, 0, level + "-none");
    for (int way : {kElegant, kOldSchool, kAwesome})
      if ((row.ways & way) != 0) Add(level, way, level + std::to_string(way));
    // These levels aren't in the installed list, so the flags follow from the records alone and
    // need no completed entry.
    EXPECT_EQ(tazzle::CreateLevelAwardFlag(level), std::make_pair(row.first, row.second));
  }
}

class MySolutionsTest : public SolutionStarsTest {
 protected:
  // A solution file as the recorder writes it.
  static std::string Solution(const std::string& version, const std::string& level,
                              const std::string& stats) {
    // The level's name stands on a line of its own in the first "Level" element. The "LevelData"
    // part holds a second "Level" element, which must not be taken for the name.
    return "<Playback version=\"" + version + "\" >\n  <Level>\n    " + level +
           "\n  </Level>\n" + stats +
           "  <LevelData>\n    <Level version=\"1.8.0\">\n<World/>\n</Level>\n  </LevelData>\n"
           "</Playback>\n";
  }
  static std::string Stats(const std::string& attributes) {
    return "  <LevelStats " + attributes + " >\n  </LevelStats>\n";
  }
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(folder);
    // Binary mode keeps the line ends exactly as given. The stream is closed at the end of the
    // statement, so the file is complete when a test loads it.
    std::ofstream(folder + "/" + name, std::ios::binary) << text;
  }
  // The text has to equal the logged message as it stands, spelling included, because the tests
  // count its occurrences.
  static std::string Refusal(const std::string& path) {
    return "Can't load solution: " + path + ", because it's of too old verion";
  }

  const std::string folder = "My Solutions";
};

TEST_F(MySolutionsTest, OldVersionsAreRefusedAndEachFileJoinsOnce) {
  // 1.2.0 is the lowest version accepted here. 1.10.0 shows that the parts are compared as
  // numbers: as text it would sort before 1.2.0 and be refused.
  const char* versions[] = {"1.1.9", "1.2.0", "1.3.0", "1.10.0"};
  for (const char* version : versions)
    Write(std::string("v") + version + ".xml",
          Solution(version, "data/levels/A.xml",
                   Stats("drawn_objects=\"1\" time=\"1500\" has_awesome_solution=\"1\"")));
  Write("notes.txt", Solution("1.3.0", "data/levels/a.xml", Stats("")));
  tazzle::LoadSolutionsFromDirectory(folder);
  for (const char* version : versions)
    EXPECT_EQ(log.Count(Refusal(folder + "/v" + version + ".xml")),
              std::string(version) == "1.1.9" ? 1 : 0)
        << version;
  std::vector<CLevelStats> records = CSolutionManager::GetSingletonPtr()->GetSolutions("data/levels/a.xml");
  // Four versions less the refused 1.1.9 make 3. The file notes.txt has an accepted version and
  // the same level, so a count of 4 would mean its extension was ignored.
  ASSERT_EQ(records.size(), 3u);
  for (const CLevelStats& record : records) {
    EXPECT_EQ(record.LevelFilename, "data/levels/a.xml");
    EXPECT_EQ(record.drawn_objects, 1);
    EXPECT_EQ(record.time, 1500u);
    EXPECT_TRUE(record.has_awesome_solution);
    // The version read from each file leads back to that file's name, so the check holds in
    // whatever order the folder is listed.
    EXPECT_EQ(record.PlaybackFile, folder + "/v" + record.Version + ".xml");
  }

  // Loaded again (as at every start, after the solution manager's own file),
  // nothing is added twice; the manager task's form of the call does the same.
  tazzle::LoadSolutionsFromDirectory(CSolutionManager::GetSingletonPtr(), folder);
  // False means that no record was added, which covers a solution already known as well as a
  // refused file.
  EXPECT_FALSE(tazzle::LoadSolutionSummary(folder + "/v1.3.0.xml"));
  EXPECT_EQ(CSolutionManager::GetSingletonPtr()->GetSolutions("data/levels/a.xml").size(), 3u);
}

TEST_F(MySolutionsTest, OddFilesGiveThePartsTheyHave) {
  struct Case {
    const char* name;
    std::string text;  // empty: no file
    bool added;
    const char* level;
    int drawnPins;
  };
  // A missing level or missing statistics doesn't keep a file out, as the record just keeps
  // defaults for them. An unusable version does, and a file that doesn't exist is reported in the
  // same way.
  const Case cases[] = {
      {"no statistics", Solution("1.2.0", "data/levels/b.xml", ""), true, "data/levels/b.xml", 0},
      {"no level", "<Playback version=\"1.2.0\" >\n" + Stats("drawn_pins=\"3\""), true, "", 3},
      {"a version with letters", Solution("1.2.0b", "data/levels/b.xml", Stats("")), false, "", 0},
      {"no header", "<Level>\n data/levels/b.xml\n</Level>\n", false, "", 0},
      {"missing", "", false, "", 0},
      {"an escaped level name", Solution("1.2.0", "data/levels/Tom &amp; Jerry.xml", Stats("")),
       true, "data/levels/tom & jerry.xml", 0},
      {"garbage statistics", Solution("1.2.0", "data/levels/g.xml",
                                      "  <LevelStats drawn_pins=\"x\" time=\"-1e99\" <<\n"
                                      "  </LevelStats>\n"),
       true, "data/levels/g.xml", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSolutionManager manager;
    log.Clear();
    const std::string path = folder + "/" + c.name + ".xml";
    if (!c.text.empty()) Write(std::string(c.name) + ".xml", c.text);
    EXPECT_EQ(tazzle::LoadSolutionSummary(path, &manager), c.added);
    EXPECT_EQ(log.Count(Refusal(path)), c.added ? 0 : 1);
    if (!c.added) {
      // The loop goes on from here because the checks below read the first entry, which an empty
      // manager doesn't have.
      EXPECT_TRUE(manager.GetAll().empty());
      continue;
    }
    ASSERT_EQ(manager.GetAll().size(), 1u);
    // The name is unescaped and then lower-cased: "Tom &amp; Jerry.xml" in the file becomes the
    // key "tom & jerry.xml" under its folder.
    EXPECT_EQ(manager.GetAll().begin()->first, c.level);
    EXPECT_EQ(manager.GetAll().begin()->second.at(0).drawn_pins, c.drawnPins);
  }
}

TEST_F(MySolutionsTest, OnlyTheHeadOfALargeFileIsRead) {
  // A long recording after the statistics is never read; statistics beyond
  // the head skip the file with a warning.
  const std::string filler(tazzle::kMaxSummaryHeadBytes + 100, ' ');
  // The statistics come before the filler, so the file is accepted although its size is beyond the
  // limit.
  Write("long.xml", Solution("1.2.0", "data/levels/a.xml", Stats("drawn_pins=\"4\"")) + filler);
  Write("late.xml", "<Playback version=\"1.2.0\" >\n" + filler + "\n" + Stats("drawn_pins=\"4\""));
  // Here the limit is reached inside the first line, before any line end. Such a file is skipped
  // like the one with late statistics.
  Write("oneline.xml", "<Playback version=\"1.2.0\" >" + filler + Stats(""));
  CSolutionManager manager;
  EXPECT_TRUE(tazzle::LoadSolutionSummary(folder + "/long.xml", &manager));
  EXPECT_FALSE(tazzle::LoadSolutionSummary(folder + "/late.xml", &manager));
  EXPECT_FALSE(tazzle::LoadSolutionSummary(folder + "/oneline.xml", &manager));
  EXPECT_EQ(manager.GetAll().size(), 1u);
  // One warning for each of the two skipped files, and none for the long file that was read.
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_WARNING).size(), 2u);
}

}  // namespace
