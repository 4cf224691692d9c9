/*
 * Holds the installed sprite source as a plain pointer that LoadWidgetSprite reads on each call,
 * so replacing it affects only later loads.
 */
#include "vemo/ui/widgetspritesource.h"

namespace vemo::ui {

namespace {
IWidgetSpriteSource* s_source = nullptr;
}

void SetWidgetSpriteSource(IWidgetSpriteSource* source) {
  s_source = source;
}
IWidgetSpriteSource* GetWidgetSpriteSource() {
  return s_source;
}

CSmartPtr<CSprite> LoadWidgetSprite(const std::string& fileName) {
  if (s_source == nullptr || fileName.empty()) return CSmartPtr<CSprite>();
  return s_source->LoadSprite(fileName);
}

}  // namespace vemo::ui
