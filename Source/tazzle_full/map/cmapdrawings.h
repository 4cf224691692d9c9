// The hand-drawn paths between the level boxes of the island view, as drawing
// data: which connections an island shows, which of them are closed (a grey
// wobbly line with the brush "data/gfx/tazzle_brush.xml") and which open (a
// dark scribble), and which have just become open (drawn grey at once and
// then over-drawn dark, from the box of the level just played to the box it
// opens). The map widget renders the two collections into its path sprites.
//
// What a caller must know:
//  - A connection is shown on an island only when both of its boxes are
//    there (island -1 shows all); ends outside the entries are skipped.
//  - The shapes draw from the engine's random numbers (see cpathshapes.h).
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/map/clevelmapdata.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CTazzleDrawingData;
class CTazzleDrawingDataCollection;

inline constexpr vemo::CColor<unsigned char> kClosedPathColor{125, 125, 125, 200};
inline constexpr vemo::CColor<unsigned char> kOpenPathColor{65, 65, 65, 225};
inline constexpr const char* kClosedPathBrush = "data/gfx/tazzle_brush.xml";

// A new, empty collection that takes drawings anywhere on the map (its
// islands stand thousands of units apart). The caller owns it.
CTazzleDrawingDataCollection* NewMapDrawingCollection();

// "data/map/island0" + the island in decimal + "_drawing.xml" (island 12:
// "island012", island -1: "island0-1").
std::string GetIslandDrawingFileName(int island);

struct CConnectionPath {
  // False for a connection the island does not show.
  bool shown = false;
  bool closed = false;
  // Just opened: runs from the current level's box to the box it opens.
  bool isNew = false;
  vemo::CVector2<int> start;
  vemo::CVector2<int> end;
};

CConnectionPath ClassifyConnection(const std::vector<CLevelEntry>& entries,
                                   const CLevelConnection& connection,
                                   const std::string& currentLevel, int currentIsland);

// A new drawing between the points: the grey wobbly line with its brush for
// the closed-path colour, else the scribble in the colour. Null when the
// shape has no points.
CTazzleDrawingData* MakePathDrawing(const vemo::CVector2<int>& start,
                                    const vemo::CVector2<int>& end,
                                    const vemo::CColor<unsigned char>& color);

// Adds every shown connection's path to `paths` and the dark over-drawing of
// every new one to `newPaths`.
void BuildConnectionDrawings(const std::vector<CLevelEntry>& entries,
                             const std::vector<CLevelConnection>& connections,
                             const std::string& currentLevel, int currentIsland,
                             CTazzleDrawingDataCollection* paths,
                             CTazzleDrawingDataCollection* newPaths);

}  // namespace tazzle
