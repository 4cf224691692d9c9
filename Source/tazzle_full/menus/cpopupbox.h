// CPopUpBox: what every popup box shares. A box is one object that is both a
// popup window, driven by the popup handler, and the root widget of its own
// controls, a child of the desktop. It is made standing at its off-screen
// position with its widget rectangle's size, at depth -40 (added to the z of
// its sprites, children included); SetPosition moves the whole widget tree,
// x and y truncated toward zero.
//
// A box makes its children in a fixed order with the helpers here (the
// rectangles relative to the box, the style name as widget name), gives them
// their texts through their sprites, and binds their signals to its own
// member functions with its slot holder as receiver list, so that every
// binding goes with the box's widget part.
//
// What a caller must know:
//  - Children belong to the widget part; the box keeps plain pointers.
//  - The box may be deleted as a popup (its handler) or as a widget (its
//    desktop); both destroy the whole box.
//  - A click (button down or up) on a sliding box is swallowed.
//  - RequestCloseWhenStill is the guarded close of the boxes that may not
//    close while sliding: a request while moving is dropped.
// Main thread only.
#pragma once

#include <string>

#include "tazzle_full/menus/ipopupwindow.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/ui/widget.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CPopUpBox : public IPopUpWindow, public vemo::ui::CWidget {
 public:
  static constexpr int kDepth = -40;

  // `depth`: kDepth for the boxes over a screen; a box of its own (the
  // level map's solutions popup) may stand elsewhere.
  CPopUpBox(vemo::ui::CWidget* parent, const Position& outPosition, const Position& inPosition,
            int width, int height, const std::string& name, const std::string& background,
            int depth = kDepth);
  ~CPopUpBox() override;

  void SetPosition(const Position& position) override;
  // While it slides, in or out, the box takes no click: one meant for what
  // stood there before (a slide of the credits) does not reach its controls.
  bool HandleEvent(vemo::ui::IEvent& event) override;

  // The receiver list of every binding the box makes.
  vemo::CSlotHolder& GetSlotHolder() { return mySlotHolder; }

  // The text a child's sprite shows; empty without a sprite.
  static std::string GetChildText(const vemo::ui::CWidget* child);
  static void SetChildText(vemo::ui::CWidget* child, const std::string& text);
  // Gives the child a new sprite made from `art` in place of the one it has
  // (drawn with or without the camera as that one was): a picture with
  // words, which the language in force chooses when it is loaded, follows a
  // change of the language. A child without a sprite, or art that makes
  // none, is left as it is.
  static void ReloadChildArt(vemo::ui::CWidget* child, const std::string& art);

 protected:
  // A button child at `rect` (relative to the box) with its text; no double
  // clicks and no dragging.
  vemo::ui::CButtonWidget* MakeButton(const vemo::CRect<int>& rect, const std::string& style,
                                      const std::string& art, const std::string& text);
  // The box's rectangle's corner plus `rect`.
  vemo::CRect<int> Place(const vemo::CRect<int>& rect) const;
  // Sets the close request only while the box stands still.
  void RequestCloseWhenStill();

 private:
  vemo::ui::CDepthContext m_depth;
};

}  // namespace tazzle
