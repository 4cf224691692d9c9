// CSliderWidget: the toolkit's horizontal slider. It holds a value within
// 0..1 that the pointer's x sets along a track rectangle: a press jumps the
// value to the pointer and starts a drag in which every move, wherever the
// pointer is, sets it again, and the release sets it a last time. Every
// change is reported through onChange with the new value as one float; a
// completed click (no leave between press and release) also emits onClick.
//
// The value is shown by the widget's sprite when that is a slider sprite
// (kind 5): each change is handed to the sprite's SetValue, which keeps it
// and lays the knob or bar out from it on every later move. The hand-over
// goes through a replaceable value shower (SetValueShower; tests install a
// recording one).
//
// What a caller must know:
//  - A new slider made with a sprite holds 1.0 and shows it; nothing is
//    emitted for it.
//  - The track is in desktop coordinates and moves with the widget (MoveBy);
//    only its x and width decide the value. A track of width 0 leaves the
//    value alone.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"
#include "vemo/utils/signalslot/signal.h"

namespace vemo::ui {

class CSliderWidget : public CWidget {
 public:
  // Hands a value (within 0..1) to a slider sprite.
  using ValueShower = void (*)(CSprite& sliderSprite, float value);

  CSliderWidget();
  CSliderWidget(CWidget* parent, const CRect<int>& rect, bool relative, const std::string& name,
                const std::string& spriteFile, const CRect<int>& trackRect);
  ~CSliderWidget() override;

  void OnMouseEvent(CMouseEvent& event) override;
  void MoveBy(const CVector2<int>& offset) override;

  float GetValue() const { return value; }
  // Clamped to 0..1; a change is shown and emitted through onChange.
  void SetValue(float value);
  // Clamped to 0..1; a change is stored and shown, nothing is emitted.
  void ShowValue(float value);
  void SetValueFromX(int x);
  void SetTrackRect(const CRect<int>& rect) { trackRect = rect; }
  CRect<int> GetTrackRect() const { return trackRect; }
  void SetButtonMask(unsigned int mask) { buttonMask = mask; }
  unsigned int GetButtonMask() const { return buttonMask; }
  void SetTag(const std::string& tag) { this->tag = tag; }
  std::string GetTag() const { return tag; }

  // Null puts the built-in shower back.
  static void SetValueShower(ValueShower shower);

  CSignal onClick;
  CSignal onChange;

 private:
  void PlayLook(const char* look);

  std::string tag;
  unsigned int buttonMask = 1;
  bool pressed = false;
  bool dragging = false;
  float value = 1.0f;
  CRect<int> trackRect;
};

}  // namespace vemo::ui
