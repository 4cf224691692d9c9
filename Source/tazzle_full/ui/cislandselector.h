// The sea map's decisions without sprites: which islands are locked by their
// star amount, which lock opens in this build, the text of an island's
// progress, the message of a refused island, what a click on an island does,
// and the sea route between two islands.
//
// What a caller must know:
//  - An island whose star amount equals the player's star count is open.
//  - A lock opens (is animated) only in a build asked to animate, when the
//    stars have passed the island's amount since the last island reveal and
//    the player has any star at all.
//  - The refused click's message box is opened by the caller with the texts
//    given here (no console line is built from localised texts).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/ui/clevelboxclick.h"
#include "tazzle_full/ui/clevelmapdata.h"
#include "tazzle_full/utils/solutionsummary.h"

namespace tazzle {

class CTazzleDrawingData;

struct CIslandLock {
  bool locked = false;
  // The lock opens with its animation in this build.
  bool opening = false;
};
CIslandLock GetIslandLock(int starAmount, int stars, int starsAtLastReveal, bool animate);

// done " / " total: done = completed + solved all ways, total = twice the
// levels.
std::string GetIslandProgressText(int completedLevels, int solvedAllWays, int levels);

// The message box of an island that needs more stars than the player has.
CMessageBoxTexts GetNotEnoughStarsMessage(int starAmount, int stars);

struct CIslandClick {
  enum Outcome { kIgnored, kNotEnoughStars, kChooseNow, kSail };
  Outcome outcome = kIgnored;
  // The island clicked (island_id), for every outcome but kIgnored.
  int island = -1;
  // For kNotEnoughStars.
  CMessageBoxTexts message;
};
// A click on the island button `index`: refused with a message when the
// island needs more stars, chosen at once when the boat already sails there
// or no boat is shown, else the boat sails.
CIslandClick DecideIslandClick(const std::vector<CIslandEntry>& islands, int index, int stars,
                               int destinationIsland, bool floatingBoat);

// A new copy of the first route stored as (a, b), or of one stored as (b, a)
// reversed; null when there is none. The caller owns it.
std::unique_ptr<CTazzleDrawingData> FindSeaRoute(const std::vector<CSeaRoute>& routes, int a,
                                                 int b);

}  // namespace tazzle
