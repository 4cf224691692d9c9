// CCheckboxWidget: the toolkit's on/off box. A click (press and release of a
// mask button without leaving the box) toggles the checked state; the state
// shows as the looks "check_true" and "check_false" beside the pointer and
// press looks of a button, and every change is reported through onChange
// with the new state as one bool.
//
// What a caller must know:
//  - The toggle is the first slot of onClick, connected at construction, so
//    an owner's click slot runs after the state changed (and after onChange).
//  - SetChecked from code emits onChange too, never onClick; the initial state
//    of the constructor emits nothing.
//  - A button mask of 0 makes the box display-only.
//  - No double click and no drag; the box never enters the dragged list.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"
#include "vemo/utils/signalslot/signal.h"

namespace vemo::ui {

class CCheckboxWidget : public CWidget {
 public:
  CCheckboxWidget();
  CCheckboxWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                  const std::string& spriteFile, bool checked);
  ~CCheckboxWidget() override;

  void OnMouseEvent(CMouseEvent& event) override;

  void SetChecked(bool checked);
  bool IsChecked() const { return checked; }
  void Toggle();
  void UpdateLook();
  void SetButtonMask(unsigned int mask) { buttonMask = mask; }
  unsigned int GetButtonMask() const { return buttonMask; }
  void SetTag(const std::string& tag) { this->tag = tag; }
  std::string GetTag() const { return tag; }

  CSignal onClick;
  CSignal onChange;

 private:
  void ConnectToggle();
  void PlayLook(const char* look);

  std::string tag;
  unsigned int buttonMask = 1;
  bool pressed = false;
  bool checked = false;
};

}  // namespace vemo::ui
