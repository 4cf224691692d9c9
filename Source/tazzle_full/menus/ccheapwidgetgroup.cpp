#include "tazzle_full/menus/ccheapwidgetgroup.h"

#include "tazzle_full/menus/ccheapwidget.h"
#include "vemo/gfx/sprite.h"

namespace tazzle {

CCheapWidgetGroup::~CCheapWidgetGroup() {
  // The widgets first: a dying widget cuts its entries in the list short.
  for (CCheapWidget* widget : widgets) delete widget;
  widgets.clear();
  hovered = nullptr;
  pressed = nullptr;
  DeleteSimpleUpdatables(animations);
}

CCheapWidget* CCheapWidgetGroup::AddWidget(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  auto* widget = new CCheapWidget();
  if (sprite) widget->sprite = sprite;
  widget->animations = &animations;
  widgets.push_back(widget);
  return widget;
}

void CCheapWidgetGroup::RemoveWidget(CCheapWidget* widget) {
  if (widget == nullptr) return;
  bool found = false;
  for (std::size_t i = 0; i < widgets.size();) {
    if (widgets[i] == widget) {
      widgets[i] = widgets.back();
      widgets.pop_back();
      found = true;
    } else {
      ++i;
    }
  }
  if (!found) return;
  if (hovered == widget) hovered = nullptr;
  if (pressed == widget) pressed = nullptr;
  delete widget;
}

void CCheapWidgetGroup::UpdateHover(const vemo::CVector2<float>& point) {
  mousePosition = point;
  if (hovered != nullptr && !hovered->HitTest(point)) {
    CCheapWidget* left = hovered;
    hovered = nullptr;
    left->SetMouseState(false);
  }
  if (CCheapWidget* held = pressed) {
    const bool onIt = held->HitTest(point);
    // The first move after the press drags wherever it ends: a quick flick
    // leaves the button at once.
    const bool firstMove = !movedSincePress;
    movedSincePress = true;
    if (held->draggable && (onIt || firstMove) && buttonHeld)
      held->onDrag.Emit(static_cast<int>(point.x + grabOffset.x),
                        static_cast<int>(point.y + grabOffset.y));
    // A handler may have removed the widget.
    if (pressed == held) held->SetMouseDown(onIt);
  }
  if (hovered != nullptr) return;
  for (CCheapWidget* widget : widgets) {
    if (!widget->HitTest(point)) continue;
    hovered = widget;
    widget->SetMouseState(true);
    break;
  }
}

}  // namespace tazzle
