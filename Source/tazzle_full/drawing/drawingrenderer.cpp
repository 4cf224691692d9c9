/*
 * Turns drawing data into screen sprites and keeps the brushes used for that. A stroke is measured
 * for its bounds, given a cleared surface and a sprite placed over them, and then stamped with its
 * brush, either at once or by slow drawers that run over a given time. A collection gets one
 * sprite spanning its children, each stamped in its own brush and colour. Brushes are cached by
 * file name and shared between drawings, so colour and stroke state must be set again before a
 * stroke is stamped. The slow-drawing switches are plain globals read when a drawing is created.
 */
#include "tazzle_full/drawing/drawingrenderer.h"

#include <cmath>
#include <map>

#include "tazzle_full/drawing/cslowdrawer.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

bool g_slowDrawingOn = false;
int g_slowDrawingTime = 1000;
// The renderer itself does not branch on this flag; it is only kept here for callers of
// AreSlowDrawersRunning.
bool g_slowDrawersRunning = true;

// The map is allocated on first use and not deleted, so no brush is destroyed during static
// destruction at exit. ReleaseDrawingBrushes empties it while the program still runs.
std::map<std::string, std::unique_ptr<vemo::CBrush>>& SharedBrushes() {
  static auto* brushes = new std::map<std::string, std::unique_ptr<vemo::CBrush>>();
  return *brushes;
}

// Because a brush is shared by all drawings naming the same file, what the last stroke left in it
// would otherwise carry over into the next one.
void ClearStrokeState(vemo::CBrush* brush) {
  brush->SetStrokeState(0.0f, 0.0f, 0.0f);
}

// Walks the points pairwise and lets the brush append its stamp positions. Coordinates are cut to
// whole pixels exactly as in the line branch of StampStroke, so the positions match the line drawn
// there. Fewer than two points give no stamps.
void MakeStampPoints(const CTazzleDrawingData& drawing, std::vector<Vec>* stampPoints) {
  vemo::CBrush* brush = GetDrawingBrush(drawing.BrushFile);
  ClearStrokeState(brush);
  const std::vector<Vec>& points = drawing.DrawingPoints;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const vemo::CVector2<int> from(TruncToInt(points[i - 1].x), TruncToInt(points[i - 1].y));
    const vemo::CVector2<int> to(TruncToInt(points[i].x), TruncToInt(points[i].y));
    vemo::BrushLinePoints(from, to, brush, stampPoints);
  }
}

// A slow-drawing time as the drawers take it: never below 1 ms, so that a
// time of 0 still draws (at once, at the least speed).
unsigned int SlowTime(int time) {
  // The result must stay above 0 for CreateCollectionDrawing, where 0 means stamping at once. Both
  // 0 and -5 become 1.
  return time > 0 ? static_cast<unsigned int>(time) : 1u;
}

// A side of a new surface is usable when it is positive and within the cap.
bool SurfaceSideFits(long long side) {
  return side > 0 && side <= kMaxDrawingSide;
}

// The horizontal scale at which a sprite shows its surface (1 when it was not
// resized).
float HorizontalScale(vemo::CSprite* sprite) {
  vemo::IPixel* image = sprite->GetImage(sprite);
  if (image == nullptr) return 1.0f;
  const float scale = image->GetScale().x;
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

// Stamps one drawing's stroke with its own shared brush, moved by `offset`
// (the collection's move-by offset), into `sprite`. The drawing is not
// changed.
void StampChild(const CTazzleDrawingData& child, const vemo::CVector2<int>& offset,
                vemo::CSprite* sprite) {
  vemo::CBrush* brush = GetDrawingBrush(child.BrushFile);
  ClearStrokeState(brush);
  // StampStroke ignores its colour argument, so the brush must carry the child's colour. The
  // collection's sprite was created with black, which may have been set on this very brush.
  brush->SetColor(child.Color.r, child.Color.g, child.Color.b, child.Color.a);
  if (offset.x == 0 && offset.y == 0) {
    StampStroke(child.DrawingPoints, child.StampPoints, brush, child.Color, 0, sprite);
    return;
  }
  // The child is const, so the shift is applied to copies. An empty stamp list stays empty and
  // still selects the line branch of StampStroke.
  const Vec shift(static_cast<float>(offset.x), static_cast<float>(offset.y));
  std::vector<Vec> points(child.DrawingPoints);
  for (Vec& p : points) p = Vec(p.x + shift.x, p.y + shift.y);
  // The stamp points are the drawing points' visible form, so they move with
  // them.
  std::vector<Vec> stampPoints(child.StampPoints);
  for (Vec& p : stampPoints) p = Vec(p.x + shift.x, p.y + shift.y);
  StampStroke(points, stampPoints, brush, child.Color, 0, sprite);
}

vemo::CSmartPtr<vemo::CSprite> CreateSingleDrawing(const CTazzleDrawingData& drawing, float scale) {
  if (drawing.DrawingPoints.empty()) return vemo::CSmartPtr<vemo::CSprite>();
  vemo::CBrush* brush = GetDrawingBrush(drawing.BrushFile);
  ClearStrokeState(brush);
  vemo::CSmartPtr<vemo::CSprite> sprite = RenderStroke(
      drawing.DrawingPoints, drawing.StampPoints, brush, drawing.Color, brush->GetRadius(), scale);
  // The centre is stored in scene pixels but the sprite wants it relative to its own corner: a
  // centre x of 200 on a sprite at x 80 becomes 120.
  if (sprite.Get() != nullptr)
    sprite->SetRotationCenterXY(drawing.CenterPoint.x - sprite->GetX(),
                                drawing.CenterPoint.y - sprite->GetY());
  return sprite;
}

// With `slowTime` at 0 the children are stamped at once; otherwise each child
// gets its slow drawers over that many milliseconds.
vemo::CSmartPtr<vemo::CSprite> CreateCollectionDrawing(const CTazzleDrawingDataCollection& drawing,
                                                       float scale, unsigned int slowTime = 0) {
  if (drawing.Children.empty()) return vemo::CSmartPtr<vemo::CSprite>();
  const vemo::CVector2<int>& offset = drawing.MoveByOffset;
  const Vec shift(static_cast<float>(offset.x), static_cast<float>(offset.y));
  vemo::CVector2<int> rotationCenter(0, 0);
  Vec low(10000.0f, 10000.0f);
  Vec high(-10000.0f, -10000.0f);
  bool anyPoints = false;
  for (const CTazzleDrawingData* child : drawing.Children) {
    if (child == nullptr || child->DrawingPoints.empty()) continue;
    anyPoints = true;
    const vemo::CVector2<int> center(child->CenterPoint.x + offset.x,
                                     child->CenterPoint.y + offset.y);
    // The last child with a centre other than (0, 0) after the shift decides the centre of the
    // whole sprite; (0, 0) stands for no centre.
    if (center.x != 0 || center.y != 0) rotationCenter = center;
    for (const Vec& raw : child->DrawingPoints) {
      const Vec p(raw.x + shift.x, raw.y + shift.y);
      if (p.x < low.x) low.x = p.x;
      if (p.y < low.y) low.y = p.y;
      if (p.x > high.x) high.x = p.x;
      if (p.y > high.y) high.y = p.y;
    }
  }
  if (!anyPoints) return vemo::CSmartPtr<vemo::CSprite>();

  vemo::CBrush* brush = GetDrawingBrush(drawing.BrushFile);
  // CreateStrokeSprite looks only at the extent of its points, so the two opposite corners stand
  // in for all the children's points.
  const std::vector<Vec> corners{low, high};
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateStrokeSprite(
      corners, brush, vemo::CColor<unsigned char>(0, 0, 0, 255), brush->GetRadius(), scale);
  if (sprite.Get() == nullptr) return sprite;
  for (const CTazzleDrawingData* child : drawing.Children) {
    if (child == nullptr || child->DrawingPoints.empty()) continue;
    if (slowTime > 0)
      StartSlowDrawers(child, slowTime, sprite, shift);
    else
      StampChild(*child, offset, sprite.Get());
  }
  if (rotationCenter.x != 0 || rotationCenter.y != 0)
    sprite->SetRotationCenterXY(rotationCenter.x - sprite->GetX(),
                                rotationCenter.y - sprite->GetY());
  return sprite;
}

}  // namespace

// Loads into a separate object first, so a failed load leaves the caller's previous brush in
// place. An empty slot gets a blank brush before anything can fail, so it is non-null even when
// false is returned. The default file is tried only when the requested name yields no path, not
// when its file fails to load; true may therefore mean the default brush.
bool LoadBrush(std::unique_ptr<vemo::CBrush>* brush, const std::string& brushFile) {
  if (brush == nullptr) return false;
  if (*brush == nullptr) brush->reset(new vemo::CBrush());
  std::string path = GetConfinedReadPath(brushFile);
  if (path.empty() && brushFile != kDefaultBrushFile) path = GetConfinedReadPath(kDefaultBrushFile);
  if (path.empty()) return false;
  std::unique_ptr<vemo::CBrush> loaded(vemo::LoadBrush(path));
  if (loaded == nullptr || loaded->IsEmpty()) return false;
  *brush = std::move(loaded);
  return true;
}

// The result is non-null, since LoadBrush fills an empty slot even on failure. That blank brush
// stays cached, so a failed file is not tried again until the brushes are released. The cache owns
// the brush.
vemo::CBrush* GetDrawingBrush(const std::string& brushFile) {
  std::unique_ptr<vemo::CBrush>& slot = SharedBrushes()[brushFile];
  if (slot == nullptr) LoadBrush(&slot, brushFile);
  return slot.get();
}

// Pointers handed out by GetDrawingBrush dangle after this; the next request for a name loads its
// file again.
void ReleaseDrawingBrushes() {
  SharedBrushes().clear();
}

// Until this has run, a drawing without stamp points has none made for it when it is erased.
void InstallDrawingStampPoints() {
  SetStampPointMaker(&MakeStampPoints);
}

vemo::CSmartPtr<vemo::CSprite> CreateStrokeSprite(const std::vector<Vec>& points,
                                                  vemo::CBrush* brush,
                                                  const vemo::CColor<unsigned char>& color,
                                                  int margin, float scale) {
  // Written as a negation of the valid case so that NaN is refused along with zero, negative and
  // infinite scales; the scale is a divisor below.
  if (!(std::isfinite(scale) && scale > 0.0f)) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "CreateStrokeSprite - the scale " << scale << " is not above 0" << std::endl;
    return vemo::CSmartPtr<vemo::CSprite>();
  }
  Vec low(10000.0f, 10000.0f);
  Vec high(-10000.0f, -10000.0f);
  for (const Vec& p : points) {
    if (p.x < low.x) low.x = p.x;
    if (p.y < low.y) low.y = p.y;
    if (p.x > high.x) high.x = p.x;
    if (p.y > high.y) high.y = p.y;
  }
  // The surface holds the stroke at its size divided by the scale, plus an unscaled margin on both
  // sides. A width of 200 at scale 2 with margin 10 gives 100 + 20 = 120 pixels. The wide type
  // matters for tiny scales: 200 / 0.00000001 is 20 billion, beyond an int, and must reach the
  // size check intact.
  const long long w = TruncTo<long long>((high.x - low.x) / scale);
  const long long h = TruncTo<long long>((high.y - low.y) / scale);
  const long long surfaceW = w + 2LL * margin;
  const long long surfaceH = h + 2LL * margin;
  if (!SurfaceSideFits(surfaceW) || !SurfaceSideFits(surfaceH)) {
    // Only an oversized drawing is logged. A side of zero or less, such as one point with no
    // margin, just gives no sprite.
    if (surfaceW > kMaxDrawingSide || surfaceH > kMaxDrawingSide)
      vemo::CLog::GetSingletonPtr()->Error()
          << "CreateStrokeSprite - a drawing of " << surfaceW << " x " << surfaceH
          << " pixels is larger than " << kMaxDrawingSide << " on a side; nothing is drawn"
          << std::endl;
    return vemo::CSmartPtr<vemo::CSprite>();
  }
  vemo::IPixel* surface = Gfx::NewBuffer(static_cast<int>(surfaceW), static_cast<int>(surfaceH));
  surface->Clean(vemo::CRect<int>(0, 0, static_cast<int>(surfaceW), static_cast<int>(surfaceH)));
  if (brush != nullptr) brush->SetColor(color.r, color.g, color.b, color.a);

  auto* sprite = new vemo::CSprite(surface);
  sprite->SetBackgroundUsage(false);
  sprite->SetPosition(TruncToInt(low.x) - margin, TruncToInt(low.y) - margin);
  // Resizing multiplies the scale back in: the 120 pixel surface of the example above is shown 240
  // wide.
  sprite->Resize(TruncToInt(static_cast<double>(surfaceW) * scale),
                 TruncToInt(static_cast<double>(surfaceH) * scale));
  sprite->SetZ(kDrawingSpriteZ);
  sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  return vemo::CSmartPtr<vemo::CSprite>(sprite);
}

// The brush must already have its colour, since the colour and margin arguments are unused.
// Without stamp points the brush is drawn along lines between neighbouring points, so a single
// point leaves no mark. With them, only the listed positions are stamped.
void StampStroke(const std::vector<Vec>& points, const std::vector<Vec>& stampPoints,
                 vemo::CBrush* brush, const vemo::CColor<unsigned char>&, int,
                 vemo::CSprite* sprite) {
  if (brush == nullptr || sprite == nullptr) return;
  if (stampPoints.empty()) {
    for (std::size_t i = 1; i < points.size(); ++i) {
      const vemo::CVector2<int> from(TruncToInt(points[i - 1].x), TruncToInt(points[i - 1].y));
      const vemo::CVector2<int> to(TruncToInt(points[i].x), TruncToInt(points[i].y));
      vemo::BrushLine(from, to, brush, sprite);
    }
    return;
  }
  const float spacing = 0.33f * brush->Repeat;
  // Compared with a squared distance, which saves the root. With Repeat 10 at scale 1 the spacing
  // is 3.3 and the threshold 10.89: a step of 3 pixels (9) is skipped, one of 4 (16) is stamped.
  // Stamps that erasing collapsed onto a neighbour are at distance 0 and so leave no mark.
  const float threshold = HorizontalScale(sprite) * spacing * spacing;
  Vec previous(0.0f, 0.0f);
  for (const Vec& p : stampPoints) {
    const float dx = p.x - previous.x;
    const float dy = p.y - previous.y;
    if (dx * dx + dy * dy > threshold)
      vemo::BrushStamp(vemo::CVector2<int>(TruncToInt(p.x), TruncToInt(p.y)), brush, sprite);
    // The distance is taken to the direct predecessor, whether or not that one was stamped.
    previous = p;
  }
}

vemo::CSmartPtr<vemo::CSprite> RenderStroke(const std::vector<Vec>& points,
                                            const std::vector<Vec>& stampPoints,
                                            vemo::CBrush* brush,
                                            const vemo::CColor<unsigned char>& color, int margin,
                                            float scale) {
  // Creating the sprite also sets the brush's colour, so it has to come before the stamping.
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateStrokeSprite(points, brush, color, margin, scale);
  if (sprite.Get() != nullptr) StampStroke(points, stampPoints, brush, color, margin, sprite.Get());
  return sprite;
}

// A null drawing counts as type 0 and ends in the logged error with an empty pointer. The cast
// below relies on GetType answering 2 only for collections.
vemo::CSmartPtr<vemo::CSprite> CreateDrawing(const CTazzleDrawingData* drawing, int, float scale) {
  const int type = drawing != nullptr ? drawing->GetType() : 0;
  if (type == 1) {
    // A single stroke drawn slowly is made at scale 1 whatever scale was passed, while a
    // collection keeps its scale in both modes.
    if (g_slowDrawingOn) return CreateSlowDrawing(drawing, g_slowDrawingTime);
    return CreateSingleDrawing(*drawing, scale);
  }
  if (type == 2)
    return CreateCollectionDrawing(*static_cast<const CTazzleDrawingDataCollection*>(drawing),
                                   scale, g_slowDrawingOn ? SlowTime(g_slowDrawingTime) : 0);
  vemo::CLog::GetSingletonPtr()->Error()
      << "CreateDrawing - couldn't recognize the type of CTazzleDrawingData" << std::endl;
  return vemo::CSmartPtr<vemo::CSprite>();
}

// Works whether or not slow drawing is switched on; the switch only steers CreateDrawing.
vemo::CSmartPtr<vemo::CSprite> CreateSlowDrawing(const CTazzleDrawingData* drawing, int time) {
  if (drawing == nullptr) return vemo::CSmartPtr<vemo::CSprite>();
  if (drawing->GetType() == 2)
    return CreateCollectionDrawing(*static_cast<const CTazzleDrawingDataCollection*>(drawing), 1.0f,
                                   SlowTime(time));
  if (drawing->DrawingPoints.empty()) return vemo::CSmartPtr<vemo::CSprite>();
  vemo::CBrush* brush = GetDrawingBrush(drawing->BrushFile);
  ClearStrokeState(brush);
  vemo::CSmartPtr<vemo::CSprite> sprite =
      CreateStrokeSprite(drawing->DrawingPoints, brush, drawing->Color, brush->GetRadius(), 1.0f);
  StartSlowDrawers(drawing, SlowTime(time), sprite);
  return sprite;
}

// The time is stored unchecked and raised to at least 1 ms only on use, so GetSlowDrawingTime
// returns exactly what was set. Sprites already created are not affected.
void SetSlowDrawing(bool on, int time) {
  g_slowDrawingOn = on;
  g_slowDrawingTime = time;
}

bool IsSlowDrawingOn() {
  return g_slowDrawingOn;
}

int GetSlowDrawingTime() {
  return g_slowDrawingTime;
}

void SetSlowDrawersRunning(bool running) {
  g_slowDrawersRunning = running;
}

bool AreSlowDrawersRunning() {
  return g_slowDrawersRunning;
}

}  // namespace tazzle
