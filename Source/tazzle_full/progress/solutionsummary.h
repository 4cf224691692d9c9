// What the recorded solutions earn: the three ways a level can be solved
// (elegant, old-school, awesome), the solution stars (one per completed level
// solved in all three ways), the per-island counts of the level map, the two
// award flags on a level's box, and the summaries of the player's solution
// files that join the solution manager at start-up.
//
// A solution record is
//  - elegant: exactly one drawn object or rope, and no click on the ball;
//  - old-school: no pins, at most one drawing under the ball, no click on
//    the ball;
//  - awesome: its statistics carry the awesome-solution flag.
// A level has a way when any of its records has it; different records may
// supply different ways.
//
// What a caller must know:
//  - Functions without a manager argument (or given null) use the process-wide
//    solution manager; those that need the level list use its singleton,
//    making it when it does not exist yet.
//  - A solution file is read as text up to its "LevelStats" element, never
//    as a whole tree, and at most kMaxSummaryHeadBytes of it: a file whose
//    statistics lie beyond that is skipped with a warning line.
//  - Files older than version 1.2.0 (compared part by part as version
//    numbers, so 1.10.0 is newer) are refused with the log line
//    "Can't load solution: <path>, because it's of too old verion".
//  - A file whose path the level's list already holds is not added again.
//  - The level name a file gives is decoded (the recorder writes it escaped).
// Main thread only.
#pragma once

#include <string>
#include <utility>

namespace tazzle {

class CSolutionManager;

// The three ways of one level, each found in any of its records.
struct CSolutionWays {
  bool elegant = false;
  bool oldSchool = false;
  bool awesome = false;
};

// The ways of the level (its file name in any letter case); none when the
// solution manager does not know the level.
CSolutionWays FindSolutionWays(const std::string& levelFile, const CSolutionManager* manager = nullptr);
bool IsLevelSolvedAllWays(const std::string& levelFile);

// Completed levels of the level list solved in all three ways.
int CountSolutionStars();
// Levels with a file name on the island solved in all three ways, completed
// or not.
int CountSolvedAllWaysOnIsland(int island);
// Levels with a file name on the island.
int CountLevelsOnIsland(int island);

// The sprite descriptions of the first and the second award flag of the
// level's box; "" for none.
std::pair<std::string, std::string> CreateLevelAwardFlag(const std::string& levelFile);

// The most of a solution file read for its summary.
inline constexpr unsigned long kMaxSummaryHeadBytes = 1UL << 20;

// Adds the summary of every "*.xml" of the folder (folders first, as the
// listing gives them).
void LoadSolutionsFromDirectory(const std::string& folder, CSolutionManager* manager = nullptr);
// The same, arguments the other way round (the manager task's form).
void LoadSolutionsFromDirectory(CSolutionManager* manager, const std::string& folder);
// Adds the summary of one solution file; true when a record was added.
bool LoadSolutionSummary(const std::string& path, CSolutionManager* manager = nullptr);

}  // namespace tazzle
