/*
 * Turns connections between level boxes into drawings. BuildConnectionDrawings passes each
 * connection through ClassifyConnection, which settles the ends, the direction and open or closed,
 * and then through MakePathDrawing, which takes the shape and brush from the colour alone. A newly
 * opened connection yields two drawings over the same ends, one for each collection. An accepted
 * drawing stays with its collection.
 */
#include "tazzle_full/map/cmapdrawings.h"

#include <utility>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/map/cpathshapes.h"

namespace tazzle {

namespace {

bool IsIslandOneSeaBox(const CLevelEntry& entry) {
  return entry.island_id == 1 && entry.type == kLevelEntrySeaMap;
}

bool IsCompletedOrdinaryEnd(const CLevelEntry& entry) {
  return entry.completed && entry.type != kLevelEntrySeaMapExit;
}

// Null, from a shape without points, is skipped. A refused drawing is deleted here because nothing
// else holds it.
void AddOrDelete(CTazzleDrawingDataCollection* collection, CTazzleDrawingData* drawing) {
  if (drawing != nullptr && !collection->AddDrawing(drawing)) delete drawing;
}

}  // namespace

CTazzleDrawingDataCollection* NewMapDrawingCollection() {
  auto* collection = new CTazzleDrawingDataCollection;
  collection->CoordinateRange = kMapDrawingRange;
  return collection;
}

std::string GetIslandDrawingFileName(int island) {
  return "data/map/island0" + std::to_string(island) + "_drawing.xml";
}

CConnectionPath ClassifyConnection(const std::vector<CLevelEntry>& entries,
                                   const CLevelConnection& connection,
                                   const std::string& currentLevel, int currentIsland) {
  CConnectionPath path;
  const int count = static_cast<int>(entries.size());
  const int a = connection.id_first;
  const int b = connection.id_second;
  // The ids index `entries` directly, so both are checked before use: with 5 entries, id 5 returns
  // a path that is not shown.
  if (a < 0 || a >= count || b < 0 || b >= count) return path;
  const CLevelEntry& first = entries[a];
  const CLevelEntry& second = entries[b];
  if (currentIsland != -1 &&
      (first.island_id != currentIsland || second.island_id != currentIsland))
    return path;
  path.shown = true;
  path.start = first.GfxPosition;
  path.end = second.GfxPosition;
  bool swap = false;
  if (currentLevel == first.LevelFilename && !second.completed) {
    path.isNew = true;
    // True only when both ends carry the same level file; the path then runs from the second box
    // to the first.
    swap = currentLevel == second.LevelFilename;
  } else if (currentLevel == second.LevelFilename && !first.completed) {
    path.isNew = true;
    swap = true;
  }
  if (swap) std::swap(path.start, path.end);

  // A sea box of island 1 or a sea map exit keeps the path closed until the other end is
  // completed, even if it is completed itself. Otherwise one completed end is enough: completed
  // box 1 joined to uncompleted box 2 is open, unless box 1 is the current level, which makes the
  // path new and so closed.
  if (IsIslandOneSeaBox(first) && !second.completed) {
    path.closed = true;
  } else {
    path.closed = (IsIslandOneSeaBox(second) && !first.completed) ||
                  (first.type == kLevelEntrySeaMapExit && !second.completed) ||
                  (second.type == kLevelEntrySeaMapExit && !first.completed) || path.isNew ||
                  (!IsCompletedOrdinaryEnd(first) && !IsCompletedOrdinaryEnd(second));
  }
  return path;
}

CTazzleDrawingData* MakePathDrawing(const vemo::CVector2<int>& start,
                                    const vemo::CVector2<int>& end,
                                    const vemo::CColor<unsigned char>& color) {
  const bool closed = color == kClosedPathColor;
  const std::vector<vemo::CVector2<float>> points =
      closed ? CreateWobblyLine(start, end) : CreateScribbleLine(start, end);
  if (points.empty()) return nullptr;
  auto* drawing = new CTazzleDrawingData(points, color, vemo::CVector2<int>(0, 0));
  if (closed) drawing->BrushFile = kClosedPathBrush;
  return drawing;
}

void BuildConnectionDrawings(const std::vector<CLevelEntry>& entries,
                             const std::vector<CLevelConnection>& connections,
                             const std::string& currentLevel, int currentIsland,
                             CTazzleDrawingDataCollection* paths,
                             CTazzleDrawingDataCollection* newPaths) {
  for (const CLevelConnection& connection : connections) {
    const CConnectionPath path =
        ClassifyConnection(entries, connection, currentLevel, currentIsland);
    if (!path.shown) continue;
    // A new path is also marked closed, so it gets its grey line here and its dark one below.
    AddOrDelete(paths, MakePathDrawing(path.start, path.end,
                                       path.closed ? kClosedPathColor : kOpenPathColor));
    if (path.isNew) AddOrDelete(newPaths, MakePathDrawing(path.start, path.end, kOpenPathColor));
  }
}

}  // namespace tazzle
