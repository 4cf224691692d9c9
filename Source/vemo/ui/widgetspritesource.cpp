#include "vemo/ui/widgetspritesource.h"

#include "vemo/gfx/spritefactory.h"

namespace vemo::ui {

namespace {

IWidgetSpriteSource* s_source = nullptr;

class CSpriteFactorySource : public IWidgetSpriteSource {
 public:
  CSmartPtr<CSprite> LoadSprite(const std::string& fileName) override {
    return CSmartPtr<CSprite>(CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
  }
};

}  // namespace

IWidgetSpriteSource* GetSpriteFactorySource() {
  static CSpriteFactorySource source;
  return &source;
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
