/*
 * Works out the sea map's rules from plain numbers and lists, keeping no state between calls. A
 * click is first checked against the star amount, and only an open island can be chosen or sailed
 * to. Route lookup hands out copies, so the stored drawings stay unchanged.
 */
#include "tazzle_full/ui/cislandselector.h"

#include "tazzle_full/ctazzledrawingdata.h"
#include "tazzle_full/options/localizedtexts.h"

namespace tazzle {

namespace {

// Above this many stars the player is told how many an island needs, not how
// many are missing.
constexpr int kManyStars = 70;

}  // namespace

CIslandLock GetIslandLock(int starAmount, int stars, int starsAtLastReveal, bool animate) {
  CIslandLock lock;
  lock.locked = starAmount > stars;
  // With amount 20, 25 stars now and 15 at the last reveal, the lock opens; with 20 at the last
  // reveal it was open already and nothing is animated. The test for 0 stars matters only when
  // starsAtLastReveal is negative.
  lock.opening = !lock.locked && starAmount > starsAtLastReveal && stars != 0 && animate;
  return lock;
}

// Each level counts twice, once for completion and once for being solved all ways: 7 completed and
// 3 solved all ways out of 10 give "10 / 20".
std::string GetIslandProgressText(int completedLevels, int solvedAllWays, int levels) {
  return std::to_string(completedLevels + solvedAllWays) + " / " + std::to_string(2 * levels);
}

CMessageBoxTexts GetNotEnoughStarsMessage(int starAmount, int stars) {
  const std::string amount = std::to_string(starAmount);
  CMessageBoxTexts texts;
  // Both numbers must be above 70: 71 stars against an amount of 80 take this wording, 70 stars
  // against 80 the other.
  if (stars > kManyStars && starAmount > kManyStars)
    texts.text = GetLocalizedText("LOL_YOU_NEED") + " " + amount + " " +
                 GetLocalizedText("LOL_STARS_TO_ENTER");
  else
    texts.text = GetLocalizedText("LOL_SORRY,_YOU_HAVE") + " " + amount + " " +
                 GetLocalizedText("LOL_SORRY,_YOU_HAVE_P2");
  texts.title = GetLocalizedText("LOL_NEEDS_MORE_STARS");
  return texts;
}

CIslandClick DecideIslandClick(const std::vector<CIslandEntry>& islands, int index, int stars,
                               int destinationIsland, bool floatingBoat) {
  CIslandClick click;
  // An index outside the list returns the default click: kIgnored with island -1.
  if (index < 0 || index >= static_cast<int>(islands.size())) return click;
  const CIslandEntry& island = islands[index];
  click.island = island.island_id;
  if (island.star_amount > stars) {
    click.outcome = CIslandClick::kNotEnoughStars;
    click.message = GetNotEnoughStarsMessage(island.star_amount, stars);
  } else if (island.island_id == destinationIsland || !floatingBoat) {
    click.outcome = CIslandClick::kChooseNow;
  } else {
    click.outcome = CIslandClick::kSail;
  }
  return click;
}

std::unique_ptr<CTazzleDrawingData> FindSeaRoute(const std::vector<CSeaRoute>& routes, int a,
                                                 int b) {
  for (const CSeaRoute& route : routes) {
    const bool forward = route.island1 == a && route.island2 == b;
    const bool backward = route.island1 == b && route.island2 == a;
    if (!forward && !backward) continue;
    std::unique_ptr<CTazzleDrawingData> copy(CloneDrawingData(route.drawing.get()));
    // A route stored as (b, a) runs the wrong way for this request, so the copy is reversed. The
    // first match ends the search, even when its copy is null.
    if (!forward && copy != nullptr) ReverseDrawingData(copy.get());
    return copy;
  }
  return nullptr;
}

}  // namespace tazzle
