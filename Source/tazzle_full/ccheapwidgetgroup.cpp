/*
 * Owns a set of widgets through raw pointers, together with the animation list each of them is
 * pointed at. Widgets are deleted on removal or with the group.
 */
#include "tazzle_full/ccheapwidgetgroup.h"

#include "tazzle_full/ccheapwidget.h"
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
      // The last widget fills the gap, so order is not kept; i stays put because the moved entry
      // still needs testing.
      widgets[i] = widgets.back();
      widgets.pop_back();
      found = true;
    } else {
      ++i;
    }
  }
  // A pointer the group doesn't hold is left undeleted.
  if (!found) return;
  if (hovered == widget) hovered = nullptr;
  if (pressed == widget) pressed = nullptr;
  delete widget;
}

}  // namespace tazzle
