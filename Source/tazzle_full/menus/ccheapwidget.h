// CCheapWidget: a light button made of sprites, for places where the widget
// toolkit would be too heavy (the editor's drag-out buttons, main-menu
// buttons, the level boxes of the map). Its sprite's rectangle is the hit
// area and its named animations show the states ("mouse_over", "mouse_out",
// "selected_mouse_over", "selected_mouse_out", "mouse_down", "mouse_up"). An
// optional hover sprite shows while the pointer is over the button, at once
// (type 1) or sliding in from off the screen with a small turn (type 2); an
// optional text sprite, usually shared by many buttons, shows the button's
// text meanwhile.
//
// What a caller must know:
// - A widget group makes the widgets and drives them through its mouse
//   controller, which calls HitTest, SetMouseState and SetMouseDown and emits
//   the click, press and drag signals; the widget emits pointer-over and
//   pointer-out itself.
// - `animations` is the owner's list of running simple animations (not owned):
//   the sliding hover animation puts its entries there, and without a list it
//   does nothing. The list must outlive the widget or be stepped no more.
// - Points are scene coordinates; a sprite drawn without the camera is hit
//   where the point shows on the screen (the camera's forward transform).
// Main thread only.
#pragma once

#include <string>

#include "tazzle_full/presentation/simpleanimations.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CCheapWidget {
 public:
  // The hover animation types.
  enum { kHoverAtOnce = 1, kHoverSlide = 2 };

  CCheapWidget();
  // Cuts the hover sprite's running entries short; the signals cut their
  // connections.
  virtual ~CCheapWidget();

  CCheapWidget(const CCheapWidget&) = delete;
  CCheapWidget& operator=(const CCheapWidget&) = delete;

  // Whether the point lies in the sprite's (scaled) rectangle; left and top
  // edges are inside, right and bottom edges outside.
  virtual bool HitTest(const vemo::CVector2<float>& point);
  // The pointer entered (true) or left (false): the state animation, the
  // pointer-over or pointer-out signal, the hover sprite and the text.
  virtual void SetMouseState(bool over);
  virtual void SetMouseDown(bool down);

  // Show and hide the hover sprite (callers pass the widget's own) by type.
  void AnimateSpriteIn(const vemo::CSmartPtr<vemo::CSprite>& hover, int type);
  void AnimateSpriteOut(const vemo::CSmartPtr<vemo::CSprite>& hover, int type);
  // Sets the (shared) text sprite and the widget's text.
  void SetTextSprite(const vemo::CSmartPtr<vemo::CSprite>& textSprite, const std::string& text);
  // A hover sprite from a sprite file, showing the text, shown at once.
  void LoadHoverSprite(const std::string& text, const std::string& fileName);

  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  vemo::CSignal onClick;      // (id), emitted by the mouse controller
  vemo::CSignal onMouseOver;  // (id)
  vemo::CSignal onMouseOut;   // (id)
  vemo::CSignal onDrag;       // (x, y): the sprite's new top-left corner
  vemo::CSignal onPress;      // (x, y): the pointer in whole pixels
  vemo::CSignal onUnused;     // nothing emits it
  vemo::CSmartPtr<vemo::CSprite> sprite;
  int id = 0;
  bool draggable = false;
  vemo::CSmartPtr<vemo::CSprite> hoverSprite;
  int hoverAnimationType = kHoverSlide;
  bool hoverFollowsPointer = false;
  vemo::CSmartPtr<vemo::CSprite> textSprite;
  std::string text;
  bool selected = false;
  SimpleUpdatableList* animations = nullptr;
  bool pointerOver = false;
  bool mouseDown = false;

 private:
  // Marks every entry on the sprite finished; whether there was one.
  bool CutAnimationsOf(const vemo::CSprite* target);
};

// A sprite from a sprite file through the sprite factory; may be empty.
vemo::CSmartPtr<vemo::CSprite> LoadSpriteFile(const std::string& fileName);

}  // namespace tazzle
