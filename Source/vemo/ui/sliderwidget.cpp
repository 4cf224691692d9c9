#include "vemo/ui/sliderwidget.h"

#include <cmath>

#include "vemo/gfx/camera.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"

namespace vemo::ui {

namespace {

// The slider sprite keeps the value and lays its bar or knob out from it,
// now and whenever it is moved again (the widget's moves, a parent's easing).
void ShowOnSliderSprite(CSprite& sprite, float value) {
  if (auto* slider = dynamic_cast<CSliderSprite*>(&sprite)) slider->SetValue(value);
}

CSliderWidget::ValueShower valueShower = &ShowOnSliderSprite;

float ClampToUnit(float value) {
  // NaN would never compare equal to the stored value and would pass every
  // clamp; it counts as 0.
  if (std::isnan(value) || value < 0.0f) return 0.0f;
  if (value > 1.0f) return 1.0f;
  return value;
}

int PointerX(const CMouseEvent& event) {
  const CVector2<int> point(event.x, event.y);
  if (UsesScreenCoordinates()) return point.x;
  return Gfx::GetCamera()->InverseTransform(point).x;
}

}  // namespace

void CSliderWidget::SetValueShower(ValueShower shower) {
  valueShower = shower != nullptr ? shower : &ShowOnSliderSprite;
}

CSliderWidget::CSliderWidget() {
  myLayoutMode = 2;
}

CSliderWidget::CSliderWidget(CWidget* parent, const CRect<int>& rect, bool relative,
                             const std::string& name, const std::string& spriteFile,
                             const CRect<int>& track)
    : CWidget(parent, rect, relative, name, spriteFile), trackRect(track) {
  if (trackRect.w == 0 && trackRect.h == 0) trackRect = myRect;
  value = 0.0f;
  ShowValue(1.0f);
  myLayoutMode = 2;
}

CSliderWidget::~CSliderWidget() = default;

void CSliderWidget::PlayLook(const char* look) {
  if (mySprite) mySprite->PlayAnimation(look);
}

void CSliderWidget::SetValue(float newValue) {
  const float clamped = ClampToUnit(newValue);
  if (clamped == value) return;
  ShowValue(clamped);
  onChange.Emit(value);
}

void CSliderWidget::ShowValue(float newValue) {
  const float clamped = ClampToUnit(newValue);
  if (clamped == value) return;
  value = clamped;
  if (mySprite && mySprite->GetSpriteType() == CSprite::kSpriteSlider && valueShower != nullptr)
    valueShower(*mySprite, value);
}

void CSliderWidget::SetValueFromX(int x) {
  if (trackRect.w == 0) return;
  // In 64 bits: a track near the int range's end must not overflow.
  const long long left = trackRect.x;
  const long long right = left + trackRect.w;
  long long limited = x;
  if (limited < left) limited = left;
  if (limited > right) limited = right;
  SetValue(static_cast<float>(static_cast<double>(limited - left) / trackRect.w));
}

void CSliderWidget::MoveBy(const CVector2<int>& offset) {
  if (offset.x != 0 || offset.y != 0) {
    trackRect.x += offset.x;
    trackRect.y += offset.y;
  }
  CWidget::MoveBy(offset);
}

void CSliderWidget::OnMouseEvent(CMouseEvent& event) {
  const auto buttons = static_cast<unsigned int>(event.buttons);
  const bool maskButton = (buttons & buttonMask) != 0;
  switch (event.type) {
    case IEvent::event_mouse_move:
      if (dragging) SetValueFromX(PointerX(event));
      break;
    case IEvent::event_mouse_leave:
      PlayLook("mouse_out");
      pressed = false;
      break;
    case IEvent::event_mouse_enter:
      PlayLook("mouse_over");
      break;
    case IEvent::event_mouse_button_down: {
      if (!maskButton) break;
      // A change or click slot may delete the slider (or its window);
      // nothing of it is touched after that.
      const CWidgetGuard guard(*this);
      PlayLook("mouse_button_down");
      pressed = true;
      SetValueFromX(PointerX(event));
      if (!guard.IsAlive()) return;
      if (!dragging) {
        dragging = true;
        AddDraggedWidget(this);
      }
      break;
    }
    case IEvent::event_mouse_button_up: {
      const CWidgetGuard guard(*this);
      if (pressed && maskButton) {
        PlayLook("mouse_button_up");
        SetValueFromX(PointerX(event));
        if (!guard.IsAlive()) return;
        pressed = false;
        onClick.Emit();
        if (!guard.IsAlive()) return;
      }
      if (dragging && maskButton) {
        SetValueFromX(PointerX(event));
        if (!guard.IsAlive()) return;
        dragging = false;
        RemoveDraggedWidget(this);
      }
      pressed = false;
      break;
    }
    default:
      break;
  }
}

}  // namespace vemo::ui
