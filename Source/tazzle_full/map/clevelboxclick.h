// The level boxes of the island view as logic without sprites: which boxes an
// island shows and how they look, whether a box can be reached, the way the
// map ball takes to a clicked box, and what a click on a box does.
//
// What a caller must know:
//  - Indices are level entry indices (index = id); every index is tested
//    before use and connection ends outside the entries are skipped.
//  - The path search is greedy on the distance of box indices, not on map
//    distance: from the boxes found so far it always goes on from the one
//    whose index is nearest the target's. A box that is not completed is
//    never passed through; it can be the target when it touches a completed
//    box.
//  - ClickLevelBox sets the ball roller's flags itself; the caller (the map
//    widget) does what the result asks of it: the level to load, the
//    solutions popup, the hand-over of a sea box's sprite, the message box of
//    a refusal.
// Main thread only.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "tazzle_full/map/clevelmapdata.h"

namespace tazzle {

class CBallRoller;

// The level names of the two sea-map boxes: acting on one opens the sea map.
inline constexpr const char* kOpenSeaMapLevel = "?open_seamap?";
inline constexpr const char* kOpenSeaMapExitLevel = "?open_seamap_exit?";

inline constexpr const char* kBoxCompletedSprite = "data/gfx/ui/map_select_empty.xml";
inline constexpr const char* kBoxOpenSprite = "data/gfx/ui/map_select_filled.xml";
inline constexpr const char* kBoxUnreachableSprite = "data/gfx/ui/map_select_unreachable.xml";
inline constexpr const char* kBoxSeaStuffSprite = "data/gfx/ui/map_select_seastuff.xml";
inline constexpr const char* kSeaThumbnail = "data/gfx/ui/sea_thumb.png";

// Whether the entry has a box on the island `currentIsland` (-1: every island).
bool IsBoxOnIsland(const CLevelEntry& entry, int currentIsland);
// The type the box acts as: on island 1 a sea-map box is the sea-map exit.
int GetEffectiveBoxType(const CLevelEntry& entry, int currentIsland);

// True when a connection joins the box to a completed box that is neither a
// sea-map exit nor island 1's sea-map box.
bool IsLevelBoxOpen(const std::vector<CLevelEntry>& entries,
                    const std::vector<CLevelConnection>& connections, int index);

struct CLevelBoxLook {
  std::string spriteFile;
  bool open = false;
  bool arrow = false;
  // The thumbnail with its frame and the level's name (completed or open).
  bool thumbnail = false;
  // Empty: the level's own small thumbnail.
  std::string thumbnailPicture;
  bool awardFlags = false;
  // Sea-map boxes rock to and fro.
  bool rocking = false;
};

// The look of the box `index` (a valid index) on the island `currentIsland`.
CLevelBoxLook GetLevelBoxLook(const std::vector<CLevelEntry>& entries,
                              const std::vector<CLevelConnection>& connections, int index,
                              int currentIsland);

// The boxes the ball passes from `start` to `target`, `target` last (for a
// neighbour of `start` the path is `start`, `target`). False, and `path`
// untouched, when there is none.
bool FindBallPath(const std::vector<CLevelEntry>& entries,
                  const std::vector<CLevelConnection>& connections, int start, int target,
                  std::list<int>* path);

// Which kinds of solution the player has recorded for a level.
struct CSolutionCategories {
  bool singleObject = false;
  bool noHinges = false;
  bool noRopes = false;
  bool hasAwesome = false;
};
CSolutionCategories GetSolutionCategories(const std::string& levelFile);
// "Solutions for << " and the level, then one line per category (1 or 0).
void LogSolutionCategories(const std::string& levelFile);

struct CLevelBoxClick {
  enum Outcome { kIgnored, kRefused, kAccepted };
  Outcome outcome = kIgnored;
  // The level (or sea-map name) the map acts on once the ball has arrived.
  std::string levelToLoad;
  bool pathFound = false;
  // A completed level: its solutions popup opens now.
  bool openSolutions = false;
  // A sea-map box with a ball: the box's sprite goes to the map screen.
  bool handOverBoxSprite = false;
};

// A click on the box `index` (`ball` may be null). A refused click (a box
// that cannot be entered, or the ball already arrived and the map acting on
// an earlier click) changes nothing; an accepted one sets the ball's path and
// flags and logs the solution categories of a completed level.
CLevelBoxClick ClickLevelBox(const std::vector<CLevelEntry>& entries, int index, CBallRoller* ball);

// The three texts of a message box: its text, a second line and its title.
struct CMessageBoxTexts {
  std::string text;
  std::string detail;
  std::string title;
};
// The message box a refused click shows.
CMessageBoxTexts GetRefusedClickMessage();

}  // namespace tazzle
