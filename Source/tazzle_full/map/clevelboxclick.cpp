/*
 * Decides how level boxes look, which of them can be reached and what a click on one does, working
 * on plain entry and connection lists. Connections have no direction, so the neighbour tests go
 * through one helper that returns the other end or -1, and the index check then discards the -1. A
 * click runs the path search on the ball's own copy of the lists and writes path, target and flags
 * into the ball. The returned struct carries what is left for the caller to do.
 */
#include "tazzle_full/map/clevelboxclick.h"

#include <cstdlib>
#include <utility>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

// Caps the search, since the frontier can hold the same box several times; reaching the cap counts
// as no path.
constexpr int kMaxSearchSteps = 10000;
constexpr int kMaxPathSteps = 1000;

using Entries = std::vector<CLevelEntry>;
using Connections = std::vector<CLevelConnection>;
// (box index, parent index) pairs.
using Pairs = std::vector<std::pair<int, int>>;

bool IsValidIndex(const Entries& entries, int index) {
  return index >= 0 && index < static_cast<int>(entries.size());
}

bool IsSeaMapBox(int type) {
  return type == kLevelEntrySeaMap || type == kLevelEntrySeaMapExit;
}

// The other end of the connection when one end is `box`, else -1.
int OtherEnd(const CLevelConnection& connection, int box) {
  if (connection.id_first == box) return connection.id_second;
  if (connection.id_second == box) return connection.id_first;
  return -1;
}

// Sea-map boxes count here like other completed boxes, whereas IsLevelBoxOpen skips some of them.
bool TouchesCompletedBox(const Entries& entries, const Connections& connections, int box) {
  for (const CLevelConnection& connection : connections) {
    const int other = OtherEnd(connection, box);
    if (IsValidIndex(entries, other) && entries[other].completed) return true;
  }
  return false;
}

bool Contains(const Pairs& pairs, int box) {
  for (const auto& pair : pairs)
    if (pair.first == box) return true;
  return false;
}

// The parent recorded for `box`, visited first, then the frontier; -1 when
// the box is in neither.
int ParentOf(const Pairs& visited, const Pairs& frontier, int box) {
  // Visited pairs take priority because a box already expanded may still wait in the frontier
  // under a later parent.
  for (const Pairs* pairs : {&visited, &frontier})
    for (const auto& pair : *pairs)
      if (pair.first == box) return pair.second;
  return -1;
}

// Only visited boxes are filtered out, not those already in the frontier, so two expanded boxes
// sharing a neighbour both add it. An uncompleted box gets in only as the target.
void AddAcceptedNeighbours(const Entries& entries, const Connections& connections, int box,
                           int target, const Pairs& visited, Pairs* frontier) {
  for (const CLevelConnection& connection : connections) {
    const int next = OtherEnd(connection, box);
    if (next == -1 || Contains(visited, next) || !IsValidIndex(entries, next)) continue;
    const bool accepted = entries[next].completed ||
                          (next == target && TouchesCompletedBox(entries, connections, next));
    if (accepted) frontier->emplace_back(next, box);
  }
}

// Every ordinary level of the island is won (and it has one at least).
bool IsIslandWon(const Entries& entries, int island) {
  // Stays false on an island with nothing but sea-map boxes, so such an island never counts as
  // won.
  bool any = false;
  for (const CLevelEntry& entry : entries) {
    if (entry.island_id != island || IsSeaMapBox(entry.type)) continue;
    if (!entry.completed) return false;
    any = true;
  }
  return any;
}

}  // namespace

bool IsBoxOnIsland(const CLevelEntry& entry, int currentIsland) {
  return currentIsland == -1 || entry.island_id == currentIsland;
}

int GetEffectiveBoxType(const CLevelEntry& entry, int currentIsland) {
  // With -1 (every island shown) the stored type is kept, even for island 1's box.
  if (currentIsland == 1 && entry.type == kLevelEntrySeaMap) return kLevelEntrySeaMapExit;
  return entry.type;
}

bool IsLevelBoxOpen(const Entries& entries, const Connections& connections, int index) {
  for (const CLevelConnection& connection : connections) {
    const int other = OtherEnd(connection, index);
    if (!IsValidIndex(entries, other)) continue;
    const CLevelEntry& entry = entries[other];
    if (!entry.completed) continue;
    // The neighbour's own island is compared, not the one on show, so the result doesn't depend on
    // the current view.
    if (entry.island_id == 1 && entry.type == kLevelEntrySeaMap) continue;
    if (entry.type == kLevelEntrySeaMapExit) continue;
    return true;
  }
  return false;
}

CLevelBoxLook GetLevelBoxLook(const Entries& entries, const Connections& connections, int index,
                              int currentIsland) {
  CLevelBoxLook look;
  if (!IsValidIndex(entries, index)) return look;
  const CLevelEntry& entry = entries[index];
  const int type = GetEffectiveBoxType(entry, currentIsland);
  look.open = IsLevelBoxOpen(entries, connections, index);
  if (entry.completed) {
    look.spriteFile = kBoxCompletedSprite;
  } else if (look.open) {
    look.spriteFile = kBoxOpenSprite;
    look.arrow = true;
  } else {
    look.spriteFile = kBoxUnreachableSprite;
  }
  // Must follow the choice above: it replaces the sprite but keeps an arrow already set for an
  // open, uncompleted box.
  if (IsSeaMapBox(type)) {
    look.spriteFile = kBoxSeaStuffSprite;
    look.rocking = true;
    if (look.open && type == kLevelEntrySeaMapExit) look.arrow = true;
    // Once the island's levels are all won, the harbour is the box to play
    // next: the arrow points there on every island.
    if (look.open && IsIslandWon(entries, entry.island_id)) look.arrow = true;
    look.thumbnailPicture = kSeaThumbnail;
  }
  look.thumbnail = entry.completed || look.open;
  look.awardFlags = entry.completed && !IsSeaMapBox(type);
  return look;
}

bool FindBallPath(const Entries& entries, const Connections& connections, int start, int target,
                  std::list<int>* path) {
  Pairs visited;
  Pairs frontier;
  AddAcceptedNeighbours(entries, connections, start, target, visited, &frontier);
  // The start is recorded with parent -1, which ends the walk back and keeps later steps from
  // adding it again.
  visited.emplace_back(start, -1);
  for (int step = 0; step < kMaxSearchSteps && !frontier.empty(); ++step) {
    // Picks the smallest index distance, the earlier pair winning a tie: for target 9, a frontier
    // of 2, 7 and 12 gives 7 (distances 7, 2 and 3). A target in the frontier has distance 0 and
    // is taken at once.
    std::size_t best = 0;
    int bestDistance = 1000000;
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const int distance = std::abs(frontier[i].first - target);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = i;
      }
    }
    const std::pair<int, int> chosen = frontier[best];
    if (chosen.first == target) {
      std::list<int> found{target};
      int parent = chosen.second;
      // Walks the parents back from the target and stops before adding the start. With boxes
      // joined 0-1-2, going from 0 to 2 gives 1, 2; going from 0 to 1 gives 0, 1, because the
      // start is then the target's direct parent and is pushed before the test.
      for (int walk = 0; walk < kMaxPathSteps; ++walk) {
        found.push_front(parent);
        const int next = ParentOf(visited, frontier, parent);
        if (next == -1 || next == start) break;
        parent = next;
      }
      *path = std::move(found);
      return true;
    }
    // Removes the chosen pair by moving the last one into its place; the frontier's order matters
    // only for ties.
    frontier[best] = frontier.back();
    frontier.pop_back();
    AddAcceptedNeighbours(entries, connections, chosen.first, target, visited, &frontier);
    visited.push_back(chosen);
  }
  return false;
}

CSolutionCategories GetSolutionCategories(const std::string& levelFile) {
  CSolutionCategories categories;
  // The flags add up over all recorded solutions, so two of them may come from different ones. One
  // object, no rope, two pins and no clicked ball sets singleObject and noRopes; a second solution
  // without pins adds noHinges.
  for (const CLevelStats& stats : CSolutionManager::GetSingletonPtr()->GetSolutions(levelFile)) {
    if (stats.drawn_objects + stats.drawn_ropes == 1 && stats.clicked_ball == 0)
      categories.singleObject = true;
    if (stats.drawn_pins == 0) categories.noHinges = true;
    if (stats.drawn_ropes == 0) categories.noRopes = true;
    if (stats.has_awesome_solution) categories.hasAwesome = true;
  }
  return categories;
}

void LogSolutionCategories(const std::string& levelFile) {
  const CSolutionCategories categories = GetSolutionCategories(levelFile);
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  *log << "Solutions for << " << levelFile << std::endl;
  *log << "  Single Object: " << (categories.singleObject ? 1 : 0) << std::endl;
  *log << "  No hinges: " << (categories.noHinges ? 1 : 0) << std::endl;
  *log << "  No ropes: " << (categories.noRopes ? 1 : 0) << std::endl;
  *log << "  Has Awesome: " << (categories.hasAwesome ? 1 : 0) << std::endl;
}

CLevelBoxClick ClickLevelBox(const Entries& entries, int index, CBallRoller* ball) {
  CLevelBoxClick click;
  if (!IsValidIndex(entries, index)) return click;
  const CLevelEntry& entry = entries[index];
  // Tested before anything is written, so a refusal leaves the ball as it was.
  if (entry.type == kLevelEntryLocked || (ball != nullptr && ball->arrived)) {
    click.outcome = CLevelBoxClick::kRefused;
    return click;
  }
  click.outcome = CLevelBoxClick::kAccepted;
  click.levelToLoad = entry.LevelFilename;
  // If no path is found the click is still accepted and keeps its level name, but pathFound stays
  // false and the ball gets no new target.
  if (ball != nullptr) {
    ball->keepGoing = false;
    bool standsOrRolls = false;
    // Handled apart from the search, which looks for the target among the neighbours and excludes
    // the start.
    if (index == ball->currentIndex) {
      ball->arrived = true;
      standsOrRolls = true;
    } else if (FindBallPath(ball->levelEntries, ball->connections, ball->currentIndex, index,
                            &ball->path)) {
      click.pathFound = true;
      standsOrRolls = true;
      ball->moving = true;
      // A found path holds at least two boxes, so front() is valid. For a direct neighbour the
      // first box is the one the ball is already at.
      const int first = ball->path.front();
      ball->target =
          IsValidIndex(ball->levelEntries, first)
              ? vemo::CVector2<float>(static_cast<float>(ball->levelEntries[first].GfxPosition.x),
                                      static_cast<float>(ball->levelEntries[first].GfxPosition.y))
              : vemo::CVector2<float>(0.0f, 0.0f);
      ball->speedFactor = 0.0f;
    }
    // A level not played yet starts at once, without the ball rolling.
    if (standsOrRolls && !entry.completed) ball->arrived = true;
    // A sea-map box counts as arrived at once, completed or not, without waiting for the ball to
    // roll.
    if (IsSeaMapBox(entry.type)) {
      ball->arrived = true;
      click.handOverBoxSprite = true;
    }
  }
  // Has to come after the flags above: clicking the completed level the ball stands on has just
  // set arrived, and leaving it set would make the next click be refused.
  if (entry.type == kLevelEntryLevel && entry.completed) {
    // The ball rolls to the box and stays there while the popup is open.
    if (ball != nullptr) {
      ball->keepGoing = true;
      ball->arrived = false;
    }
    LogSolutionCategories(entry.LevelFilename);
    click.openSolutions = true;
  }
  // The stored type decides here, not the effective one, so island 1's sea-map box yields the
  // plain sea-map name. Both names replace the level file set earlier.
  if (entry.type == kLevelEntrySeaMap) click.levelToLoad = kOpenSeaMapLevel;
  if (entry.type == kLevelEntrySeaMapExit) click.levelToLoad = kOpenSeaMapExitLevel;
  return click;
}

CMessageBoxTexts GetRefusedClickMessage() {
  // The order is text, detail, title: the detail stays empty and the second localised text becomes
  // the title.
  return {GetLocalizedText("LOL_YOU_CANNOT_ACCESS"), std::string(),
          GetLocalizedText("LOL_NEEDS_MORE_STARS")};
}

}  // namespace tazzle
