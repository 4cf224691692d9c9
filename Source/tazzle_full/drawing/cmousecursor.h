// CMouseCursor: the game's own mouse cursor. A cursor sprite follows the
// pointer; the drawing and rope cursors carry a second sprite on top (the
// colour overlay) tinted with the drawing colour. A stack of saved states
// lets temporary cursors (the kick cursors over the ball, a script's cursor,
// the editor's move arrow) be pushed and popped without knowing what showed
// before.
//
// Types and the names scripts push them by:
//   0 "cursor_normal_arrow"      the system cursor, no sprite
//   1 "cursor_draw_icon"         data/gfx/cursor_draw.xml, overlay cursor_color.xml
//   2 "cursor_kickball_icon"     data/gfx/cursor_kickball.xml
//   3 "cursor_cantkickball_icon" data/gfx/cursor_cantkickball.xml
//   4 "cursor_hidden_cursor"     nothing visible at all
//   5 "cursor_move_arrow"        data/gfx/cursor_arrow.xml
//   6 "cursor_draw_rope"         data/gfx/cursor_rope.xml, overlay cursor_rope_color.xml
//   7 "cursor_anything"          not shown: given to PopCursor it means the top state
//
// What a caller must know:
// - One cursor for the whole program, a static singleton made on first use
//   and registered with vemo::CMouse for every pointer event (it never
//   blocks). Deleting it unregisters it and clears the instance.
// - With the gameplay option customCursorsInUse off SetType changes nothing,
//   so the system cursor keeps showing, but pushes and pops still keep the
//   stack.
// - Sprites are drawn in screen coordinates, their top-left corner at the
//   pointer plus the type's hotspot offset. SetColor takes the bytes as
//   given, red, green and blue as the image's colour factors.
// Main thread only.
#pragma once

#include <list>
#include <string>
#include <utility>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/gfx/sprite.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CMouseCursor : public vemo::CMouseableImpl, public vemo::CStaticSingleton<CMouseCursor> {
 public:
  enum {
    kNormalArrow = 0,
    kDrawIcon = 1,
    kKickBallIcon = 2,
    kCantKickBallIcon = 3,
    kHiddenCursor = 4,
    kMoveArrow = 5,
    kDrawRope = 6,
    kAnything = 7,
  };

  CMouseCursor();
  ~CMouseCursor() override;

  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;

  void SetType(int type);
  // Saves the current type and colour on top of the stack, then SetType.
  void PushCursor(int type);
  // 7 or the current type: the top state comes back. Any other type: the
  // topmost saved state of that type is dropped and nothing visible changes.
  // An empty stack shows the system cursor.
  void PopCursor(int type);
  void ClearCursorStack();
  void SetColor(const vemo::CColor<unsigned char>& color);
  void Hide();
  void Show();

  int GetType() const { return m_type; }
  vemo::CColor<unsigned char> GetColor() const { return m_color; }
  bool IsHidden() const { return m_hidden; }
  // The saved states, the top first.
  const std::list<std::pair<int, vemo::CColor<unsigned char>>>& GetStack() const { return m_stack; }
  vemo::CSprite* GetCursorSprite() const { return m_cursorSprite.Get(); }
  vemo::CSprite* GetOverlaySprite() const { return m_overlaySprite.Get(); }

  // The type of a script name ("cursor_draw_icon" gives 1); any other text 0.
  static int TypeFromName(const std::string& name);

 private:
  void SetCursorSprite(const char* fileName, int offsetX, int offsetY);
  void SetOverlay(const char* fileName);
  void PlaceSprite(vemo::CSprite* sprite);
  void TintOverlay();

  int m_type = kNormalArrow;
  int m_x = 0;
  int m_y = 0;
  vemo::CSmartPtr<vemo::CSprite> m_cursorSprite;
  int m_offsetX = 0;
  int m_offsetY = 0;
  vemo::CColor<unsigned char> m_color{255, 255, 255, 255};
  vemo::CSmartPtr<vemo::CSprite> m_overlaySprite;
  bool m_hidden = false;
  std::list<std::pair<int, vemo::CColor<unsigned char>>> m_stack;
};

}  // namespace tazzle
