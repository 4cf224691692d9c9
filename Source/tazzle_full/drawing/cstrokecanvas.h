// CStrokeCanvas: where the stroke the player is drawing is stamped live. One
// 1124 x 868 surface, the 1024 x 768 screen with a 50-pixel border on every
// side, shown by a sprite at (-50, -50); screen points map to the surface by
// adding 50 to x and y. Its clip rectangle shows only the part around the
// stroke and grows in 50-pixel steps as the stroke goes on. At the release
// CreateSpriteFromCanvas cuts the stamped area out into a sprite of its own
// and clears the canvas.
//
// What a caller must know:
// - Made by CreateStrokeCanvas, destroyed by DestroyStrokeCanvas (null is
//   ignored). The surface is made once and never reallocated.
// - Only CreateSpriteFromCanvas ends a stroke: while a stroke is being drawn
//   BeginStroke only moves the last point; while none is, LineTo only records
//   the point.
// - The cut-out is clipped to the canvas surface, so a stroke that began off
//   the screen gives a sprite of the part on the canvas.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CStrokeCanvas {
 public:
  static constexpr int kCanvasWidth = 1124;
  static constexpr int kCanvasHeight = 868;
  static constexpr int kBorder = 50;

  explicit CStrokeCanvas(bool useCamera);
  ~CStrokeCanvas();
  CStrokeCanvas(const CStrokeCanvas&) = delete;
  CStrokeCanvas& operator=(const CStrokeCanvas&) = delete;

  // Makes the canvas sprite and its cleared surface, in the screen layer.
  void CreateCanvasSprite();

  void BeginStroke(const vemo::CVector2<int>& point);
  void LineTo(const vemo::CVector2<int>& point);

  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
  void SetColor(const vemo::CColor<unsigned char>& color);
  vemo::CColor<unsigned char> GetColor() const;

  vemo::CBrush* GetBrush() const { return m_brush.get(); }
  std::string GetBrushFile() const { return m_brushFile; }
  // Reloads the brush when the name differs from the one held.
  void SetBrushFile(const std::string& brushFile);

  void SetCanvasZ(int z);
  void SetSpriteZ(int z) { m_spriteZ = z; }
  int GetCanvasZ() const { return m_canvasZ; }
  int GetSpriteZ() const { return m_spriteZ; }

  // The stroke's state, for the mouse controller and for tests.
  bool IsDrawing() const { return m_drawing; }
  const vemo::CVector2<int>& GetLastPoint() const { return m_lastPoint; }
  const vemo::CRect<int>& GetVisibleRect() const { return m_visibleRect; }
  const vemo::CRect<int>& GetDirtyRect() const { return m_dirtyRect; }
  const vemo::CSmartPtr<vemo::CSprite>& GetCanvasSprite() const { return m_canvasSprite; }
  vemo::IPixel* GetCanvasSurface() const { return m_canvasSurface; }

 private:
  friend vemo::CSmartPtr<vemo::CSprite> CreateSpriteFromCanvas(CStrokeCanvas* canvas);

  std::unique_ptr<vemo::CBrush> m_brush;
  std::string m_brushFile;
  vemo::CSmartPtr<vemo::CSprite> m_canvasSprite;
  // Owned by the canvas sprite.
  vemo::IPixel* m_canvasSurface = nullptr;
  vemo::CColor<unsigned char> m_color{55, 68, 223, 0};
  vemo::CVector2<int> m_lastPoint;
  vemo::CRect<int> m_visibleRect;
  vemo::CRect<int> m_dirtyRect;
  bool m_drawing = false;
  bool m_useCamera;
  int m_canvasZ = 100;
  int m_spriteZ = 110;
};

// A new canvas with its brush loaded and its sprite made; the caller owns it.
CStrokeCanvas* CreateStrokeCanvas(bool useCamera);
void DestroyStrokeCanvas(CStrokeCanvas* canvas);

// The stroke drawn so far as a sprite of its own at the stamped area's
// top-left corner (screen coordinates); the canvas is cleared and the stroke
// ends. An empty handle when no stroke is being drawn or the canvas is null.
vemo::CSmartPtr<vemo::CSprite> CreateSpriteFromCanvas(CStrokeCanvas* canvas);

}  // namespace tazzle
