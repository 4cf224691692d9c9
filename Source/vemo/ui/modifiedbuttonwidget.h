// CModifiedButtonWidget: a push button that carries its owner's identifier
// and passes it to the slots of its signals, so that one owner can connect a
// single one-int slot to a whole row of such buttons (level boxes, column
// headers, list entries) and tell them apart. It also reports the pointer
// entering and leaving it and each press and release of a click, and has a
// selected state with the looks "select_mouse_over" and "select_mouse_out".
//
// What a caller must know:
//  - onClick, onDoubleClick, onMouseOver, onMouseOut, onMouseDown and
//    onMouseUp pass `id` as one int; onDragEnd passes nothing.
//  - onDrag passes (dx, dy) like the plain button: a slot that needs the
//    identifier is connected per button.
//  - Only the owner changes the selected state; the button never does.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/buttonwidget.h"

namespace vemo::ui {

class CModifiedButtonWidget : public CButtonWidget {
 public:
  CModifiedButtonWidget();
  CModifiedButtonWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                        const std::string& name, const std::string& spriteFile, const int& id);
  ~CModifiedButtonWidget() override;

  void OnMouseEvent(CMouseEvent& event) override;

  void SetSelected(bool selected);
  bool IsSelected() const { return selected; }
  int GetId() const { return id; }

  CSignal onMouseOver;
  CSignal onMouseOut;
  CSignal onMouseDown;
  CSignal onMouseUp;

 private:
  int id = 0;
  bool selected = false;
};

}  // namespace vemo::ui
