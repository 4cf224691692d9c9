// CDrawingBoard: the eraser for freehand drawings. A drawing exists twice: as
// sprites whose pixels show its strokes and as drawing data that keeps its
// points. While the user drags the eraser, EraseAlong rubs the eraser brush
// into the pixels of every board sprite the mouse passes over (so the drawing
// disappears under the mouse at once) and records the path; CommitStroke, at
// the end of the drag, runs the recorded path over the drawing data, so that
// the stored drawing loses the same parts.
//
// The owner (the editor's mouse controller, the level map screen) fills
// mySprites, myDrawingData and myScale before a stroke and releases the
// sprites after the commit.
//
// What a caller must know:
// - Points are scene coordinates, the pixel space the sprites are placed in.
// - A move of 2 pixels or less since the last recorded point does nothing;
//   the first step of a stroke always stamps, from p + (1, 1) to p.
// - A turned sprite is hit-tested against the bounding box of its turned
//   rectangle and stamped in its unturned image.
// - The board never deletes the drawing data.
// Main thread only.
#pragma once

#include <vector>

#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CTazzleDrawingData;

inline constexpr const char* kEraserBrushFile = "data/gfx/eraser_brush.xml";

class CDrawingBoard {
 public:
  // Reads the eraser brush; a missing file leaves it at its defaults.
  CDrawingBoard();
  ~CDrawingBoard();
  CDrawingBoard(const CDrawingBoard&) = delete;
  CDrawingBoard& operator=(const CDrawingBoard&) = delete;

  void EraseAlong(const vemo::CVector2<float>& point);
  // Erases the drawing data along the recorded path, then forgets both;
  // without drawing data, with an empty drawing or without a path nothing
  // happens.
  void CommitStroke();

  std::vector<vemo::CSmartPtr<vemo::CSprite>> mySprites;
  std::vector<vemo::CVector2<float>> myPoints;
  CTazzleDrawingData* myDrawingData = nullptr;
  float myEraserRadius = 5.0f;
  vemo::CBrush myEraserBrush;
  // Path coordinates over drawing-data coordinates.
  float myScale = 1.0f;
};

// Whether the segment a->b comes within the board's eraser radius of the
// sprite's box (its turned box's bounds for a turned sprite).
bool DoesSegmentTouchSprite(const CDrawingBoard& board, const vemo::CVector2<float>& a,
                            const vemo::CVector2<float>& b,
                            const vemo::CSmartPtr<vemo::CSprite>& sprite);
// The bounds of the rectangle turned by `angle` radians about its centre.
vemo::CRect<int> GetRotatedSpriteRect(const vemo::CRect<int>& rect, float angle);

}  // namespace tazzle
