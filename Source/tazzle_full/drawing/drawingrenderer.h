// The drawing renderer: turns drawing data (ctazzledrawingdata.h) into
// sprites by stamping brushes along the strokes. The stroke canvas, the graphics
// bridge, the level pictures and the map all draw through these functions.
//
// Brushes: LoadBrush is the one way the game reads a brush description. The
// name goes through the confined-name check first (a refused name is logged
// and the default brush "data/gfx/tazzle_brush.xml" is read instead). A
// drawing keeps only its brush file's name; GetDrawingBrush hands out one
// loaded brush per file name, shared by every drawing that names it, with its
// stroke state cleared before each stroke so that a drawing renders the same
// whatever was rendered before it.
//
// What a caller must know:
// - Sprites come from the sprite pool on surfaces of their own, at depth 110,
//   and are put into the screen layer. The caller holds them by the handle.
// - A drawing surface is at most kMaxDrawingSide pixels on a side; a larger
//   drawing gives no sprite and an error line.
// - Rendering never changes the drawing: a collection's move-by offset is
//   applied to a copy of each child as it is stamped.
// - With slow drawing switched on, a drawing's sprite starts empty and its
//   strokes are drawn into it over the slow-drawing time (cslowdrawer.h).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CTazzleDrawingData;

// The largest side of a surface the renderer makes, in pixels.
inline constexpr int kMaxDrawingSide = 4096;
// The depth of sprites made by the renderer.
inline constexpr int kDrawingSpriteZ = 110;

// Reads the brush named by `brushFile` (a confined data file name) into
// *brush. When the file cannot be read, or names no stamp image, *brush stays
// as it was (a null *brush becomes an empty brush) and the answer is false.
bool LoadBrush(std::unique_ptr<vemo::CBrush>* brush, const std::string& brushFile);

// The shared brush for a brush file name, loaded on first use (an empty brush
// when it cannot be read). Never null. The brushes live until
// ReleaseDrawingBrushes or the end of the program.
vemo::CBrush* GetDrawingBrush(const std::string& brushFile);
void ReleaseDrawingBrushes();

// Lets a drawing without stamp points compute them from its brush file
// (CTazzleDrawingData::EraseAt needs them). The game installs it at start.
void InstallDrawingStampPoints();

// A new sprite over a cleared surface that takes in the points' box plus
// `margin` on every side, the surface `scale` times finer than the box.
// The brush's colour becomes `color`. An empty handle when the surface would
// be larger than kMaxDrawingSide on a side (logged as an error).
vemo::CSmartPtr<vemo::CSprite> CreateStrokeSprite(const std::vector<vemo::CVector2<float>>& points,
                                                  vemo::CBrush* brush,
                                                  const vemo::CColor<unsigned char>& color,
                                                  int margin, float scale);

// Stamps the stroke into the sprite: along the drawing points, or, when there
// are stamp points, once at each stamp point far enough from the one before.
// The brush must already carry the stroke's colour; `color` and `margin` are
// not used.
void StampStroke(const std::vector<vemo::CVector2<float>>& points,
                 const std::vector<vemo::CVector2<float>>& stampPoints, vemo::CBrush* brush,
                 const vemo::CColor<unsigned char>& color, int margin, vemo::CSprite* sprite);

// CreateStrokeSprite, then StampStroke into it.
vemo::CSmartPtr<vemo::CSprite> RenderStroke(const std::vector<vemo::CVector2<float>>& points,
                                            const std::vector<vemo::CVector2<float>>& stampPoints,
                                            vemo::CBrush* brush,
                                            const vemo::CColor<unsigned char>& color, int margin,
                                            float scale);

// The sprite of a drawing of either type, its rotation centre on the
// drawing's centre point. `unused` takes no part. An empty handle for null,
// an unknown type, a drawing without points or one too large.
vemo::CSmartPtr<vemo::CSprite> CreateDrawing(const CTazzleDrawingData* drawing, int unused,
                                             float scale);

// The sprite of a drawing, empty at first and drawn stroke by stroke over
// about `time` ms by slow drawers (a time of 0 or less draws at the least
// speed).
vemo::CSmartPtr<vemo::CSprite> CreateSlowDrawing(const CTazzleDrawingData* drawing, int time);

// Slow drawing: the switch and time CreateDrawing reads, and the run flag of
// the drawers.
void SetSlowDrawing(bool on, int time);
bool IsSlowDrawingOn();
int GetSlowDrawingTime();
void SetSlowDrawersRunning(bool running);
bool AreSlowDrawersRunning();
// True while a slow drawer exists (until the scheduler has deleted the last
// one, finished or not).
bool IsSlowDrawingRunning();

}  // namespace tazzle
