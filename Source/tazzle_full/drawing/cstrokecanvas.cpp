/*
 * Collects one live stroke on a surface slightly larger than the screen and cuts it out as a
 * sprite at the end. BeginStroke sets up two rectangles in screen coordinates, which LineTo widens
 * as it brushes each segment. The dirty rectangle bounds the area to cut out, while the visible
 * one only limits what the canvas sprite shows. CreateSpriteFromCanvas copies the dirty area,
 * wipes the surface and ends the stroke, so the same surface serves the next one.
 */
#include "tazzle_full/drawing/cstrokecanvas.h"

#include <algorithm>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"

namespace tazzle {

namespace {

constexpr int kGrowStep = 50;
constexpr int kVisibleHalf = 100;

}  // namespace

CStrokeCanvas::CStrokeCanvas(bool useCamera)
    : m_brushFile(kDefaultBrushFile), m_useCamera(useCamera) {
  LoadBrush(&m_brush, m_brushFile);
}

CStrokeCanvas::~CStrokeCanvas() = default;

void CStrokeCanvas::CreateCanvasSprite() {
  auto* sprite = new vemo::CSprite();
  // The handle takes the sprite before it is set up, so the member owns it from the start.
  m_canvasSprite = sprite;
  sprite->SetUseCamera(m_useCamera);
  sprite->SetZ(m_canvasZ);
  sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  m_canvasSurface = Gfx::NewBuffer(kCanvasWidth, kCanvasHeight);
  m_canvasSurface->Clean(vemo::CRect<int>(0, 0, kCanvasWidth, kCanvasHeight));
  sprite->SetBackgroundUsage(false);
  sprite->SetImage(m_canvasSurface);
  sprite->SetPosition(-kBorder, -kBorder);
  sprite->SetUseCamera(m_useCamera);
}

void CStrokeCanvas::BeginStroke(const vemo::CVector2<int>& point) {
  m_lastPoint = point;
  if (m_drawing) return;
  const vemo::CVector2<int> half = m_brush->GetHalfSize();
  // A square of one brush size around the first point: a half size of 5 at (100, 100) gives x 95,
  // y 95, w 10, h 10.
  m_dirtyRect = vemo::CRect<int>(point.x - half.x, point.y - half.y, 2 * half.x, 2 * half.y);
  // The shown area never reaches past the surface's right and bottom edges.
  const int right = kCanvasWidth - kBorder;
  const int bottom = kCanvasHeight - kBorder;
  m_visibleRect = vemo::CRect<int>(point.x - kVisibleHalf, point.y - kVisibleHalf, 2 * kVisibleHalf,
                                   2 * kVisibleHalf);
  // Cuts the width so that the right edge lands on 1074 (1124 - 50). For point.x = 1000 the
  // rectangle starts at 900 and gets 1074 + 100 - 1000 = 174. The height works likewise with 818.
  if (m_visibleRect.x > right - 2 * kVisibleHalf) m_visibleRect.w = right + kVisibleHalf - point.x;
  if (m_visibleRect.y > bottom - 2 * kVisibleHalf)
    m_visibleRect.h = bottom + kVisibleHalf - point.y;
  if (m_canvasSprite.Get() != nullptr) m_canvasSprite->SetClipRect(m_visibleRect);
  m_drawing = true;
}

void CStrokeCanvas::LineTo(const vemo::CVector2<int>& point) {
  if (m_drawing) {
    const vemo::CVector2<int> size = m_brush->GetSize();
    vemo::CRect<int>& d = m_dirtyRect;
    // Widens by a full brush size beyond the point, keeping the left edge. From x 95 and w 10, a
    // point at 120 with brush size 10 gives w = 120 + 10 - 95 = 35.
    if (point.x + size.x >= d.x + d.w) d.w = point.x + size.x - d.x;
    if (d.x >= point.x - size.x) {
      // The right edge is saved first, because moving x alone would shift it. Continuing to a
      // point at 90, the edge stays at 130, x becomes 80 and w 50.
      const int dirtyRight = d.x + d.w;
      d.x = point.x - size.x;
      d.w = dirtyRight - d.x;
    }
    if (point.y + size.y >= d.y + d.h) d.h = point.y + size.y - d.y;
    if (d.y >= point.y - size.y) {
      const int dirtyBottom = d.y + d.h;
      d.y = point.y - size.y;
      d.h = dirtyBottom - d.y;
    }

    vemo::CRect<int>& v = m_visibleRect;
    // Grows by one step per side and call, however far the point went. This affects only what is
    // shown; the cut-out follows the dirty rectangle.
    if (point.x + size.x >= v.x + v.w) v.w += kGrowStep;
    if (v.x >= point.x - size.x) {
      v.x -= kGrowStep;
      v.w += kGrowStep;
    }
    if (point.y + size.y >= v.y + v.h) v.h += kGrowStep;
    if (v.y >= point.y - size.y) {
      v.y -= kGrowStep;
      v.h += kGrowStep;
    }
    if (m_canvasSprite.Get() != nullptr) {
      if (m_canvasSprite->GetClipRect() != v) m_canvasSprite->SetClipRect(v);
      vemo::BrushLine(m_lastPoint, point, m_brush.get(), m_canvasSprite.Get());
    }
  }
  m_lastPoint = point;
}

void CStrokeCanvas::SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  // Kept beside the brush's own colour so that SetBrushFile can hand it to a newly loaded brush.
  m_color = vemo::CColor<unsigned char>(r, g, b, a);
  m_brush->SetColor(r, g, b, a);
}

void CStrokeCanvas::SetColor(const vemo::CColor<unsigned char>& color) {
  SetColor(color.r, color.g, color.b, color.a);
}

vemo::CColor<unsigned char> CStrokeCanvas::GetColor() const {
  return vemo::CColor<unsigned char>(m_color.r, m_color.g, m_color.b, m_color.a);
}

void CStrokeCanvas::SetBrushFile(const std::string& brushFile) {
  if (brushFile == m_brushFile) return;
  m_brushFile = brushFile;
  LoadBrush(&m_brush, m_brushFile);
  m_brush->SetColor(m_color.r, m_color.g, m_color.b, m_color.a);
}

void CStrokeCanvas::SetCanvasZ(int z) {
  m_canvasZ = z;
  if (m_canvasSprite.Get() != nullptr) m_canvasSprite->SetZ(z);
}

CStrokeCanvas* CreateStrokeCanvas(bool useCamera) {
  auto* canvas = new CStrokeCanvas(useCamera);
  canvas->CreateCanvasSprite();
  return canvas;
}

void DestroyStrokeCanvas(CStrokeCanvas* canvas) {
  delete canvas;
}

vemo::CSmartPtr<vemo::CSprite> CreateSpriteFromCanvas(CStrokeCanvas* canvas) {
  if (canvas == nullptr || !canvas->m_drawing) return vemo::CSmartPtr<vemo::CSprite>();
  const int border = CStrokeCanvas::kBorder;
  const vemo::CRect<int>& d = canvas->m_dirtyRect;
  // The stamped area on the surface, cut to the surface: a stroke may have
  // begun off the screen.
  const int left = std::max(d.x + border, 0);
  const int top = std::max(d.y + border, 0);
  const int right = std::min(d.x + border + d.w, CStrokeCanvas::kCanvasWidth);
  const int bottom = std::min(d.y + border + d.h, CStrokeCanvas::kCanvasHeight);

  vemo::CSmartPtr<vemo::CSprite> result;
  // A stroke wholly off the surface leaves nothing to copy; the result stays empty, but the canvas
  // is still reset below.
  if (right > left && bottom > top && canvas->m_canvasSurface != nullptr) {
    const vemo::CRect<int> source(left, top, right - left, bottom - top);
    vemo::IPixel* surface = Gfx::NewBuffer(source.w, source.h);
    surface->Clean(vemo::CRect<int>(0, 0, source.w, source.h));
    canvas->m_canvasSurface->BlitTo(surface, source, vemo::CRect<int>(0, 0, source.w, source.h));
    auto* sprite = new vemo::CSprite();
    result = sprite;
    sprite->SetBackgroundUsage(false);
    sprite->SetImage(surface);
    // Taking the border off again puts the copied pixels where they were seen on the canvas.
    sprite->SetPosition(left - border, top - border);
    sprite->SetZ(canvas->m_spriteZ);
    sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
  }

  canvas->m_drawing = false;
  // Leaves a single pixel of the canvas showing until BeginStroke sets a new area.
  if (canvas->m_canvasSprite.Get() != nullptr)
    canvas->m_canvasSprite->SetClipRect(vemo::CRect<int>(0, 0, 1, 1));
  if (canvas->m_canvasSurface != nullptr)
    canvas->m_canvasSurface->Clean(
        vemo::CRect<int>(0, 0, CStrokeCanvas::kCanvasWidth, CStrokeCanvas::kCanvasHeight));
  return result;
}

}  // namespace tazzle
