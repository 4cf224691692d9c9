// CWindowWidget: the toolkit's window. It builds its own frame when it is
// made: a title bar, a maximize button and a close button (push buttons) and a
// client area (a plain widget) into which the owner puts the content, all laid
// out over the window by expressions, so they follow every move and resize.
//
// The window comes to the front of its parent at any press inside it,
// toggles between its own rectangle and the whole of its parent (maximize
// button, or a double click on the title bar), and can be resized by
// dragging its 3-pixel border, where the pointer shows the matching resize
// cursor (near a corner, within 20 pixels, the corner's); resizing never
// leaves it smaller than 100 x 50. The close button only sets a flag that
// the owner polls; the owner decides what closing means.
//
// What a caller must know:
//  - The frame widgets are children of the window and die with it.
//  - The title bar is not draggable: the window does not move by it.
//  - IsCloseRequested stays true once set; a new window starts false.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"

namespace vemo::ui {

class CButtonWidget;

class CWindowWidget : public CWidget {
 public:
  // Edge bits of EdgesAt and of a resize.
  enum Edge { kEdgeLeft = 1, kEdgeRight = 2, kEdgeTop = 4, kEdgeBottom = 8 };

  CWindowWidget();
  CWindowWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                const std::string& spriteFile);
  ~CWindowWidget() override;

  bool HandleEvent(IEvent& event) override;
  void OnMouseEvent(CMouseEvent& event) override;
  void OnParentResized(const CRect<int>& oldParentRect) override;
  virtual CWidget* GetClientArea();

  void RequestClose() { closeRequested = true; }
  bool IsCloseRequested() const { return closeRequested; }
  void ToggleMaximize();
  bool IsMaximized() const { return maximized; }
  bool IsResizable() const { return resizable; }

  // The edges under the point (0 outside the window or off its border).
  int EdgesAt(const CVector2<int>& point) const;
  // The cursor type for the edges under the point: 6 to 9, else 0.
  int CursorAt(const CVector2<int>& point) const;

  CButtonWidget* GetTitleBar() const { return titleBar; }
  CButtonWidget* GetMaximizeButton() const { return maximizeButton; }
  CButtonWidget* GetCloseButton() const { return closeButton; }

 private:
  void BuildParts();
  void ResizeToPoint(int edges, const CVector2<int>& target);
  void RestoreCursor(CMouseEvent& event);

  CButtonWidget* maximizeButton = nullptr;
  CButtonWidget* closeButton = nullptr;
  CButtonWidget* titleBar = nullptr;
  CWidget* clientArea = nullptr;
  bool closeRequested = false;
  bool resizable = true;
  bool maximized = false;
  CRect<int> restoreRect;
  int resizeEdges = 0;
  unsigned int resizeButtons = 1;
  bool resizing = false;
  int grabOffsetX = 0;
  int grabOffsetY = 0;
  bool cursorSet = false;
  int minWidth = 100;
  int minHeight = 50;
};

}  // namespace vemo::ui
