#include "vemo/ui/consolewidget.h"

#include <cstdint>

#include "vemo/debug/loglistenerforconsole.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/lotsatextsprite.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/systemfontloader.h"

namespace vemo::ui {

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 180;

// The built-in font draws white; the console's paper is light, so its glyph
// pixels get the console's dark ink and keep their coverage. The words are
// changed in the image's memory copy (single-pixel reads are not offered by
// every surface).
void InkGlyphs(CFont* font) {
  IPixel* image = font->GetImage();
  if (image == nullptr || image->IsNullPixel()) return;
  CPixelData* pixels = image->GetPixelBuffer(true);
  if (pixels == nullptr) return;
  const uint32_t ink = ColorToPixelWord(CColor<unsigned char>(
      CConsoleWidget::kInkRed, CConsoleWidget::kInkGreen, CConsoleWidget::kInkBlue, 0));
  for (int y = 0; y < pixels->height; ++y)
    for (int x = 0; x < pixels->width; ++x) {
      uint32_t& word = pixels->At(x, y);
      const uint32_t coverage = word & 0xff000000u;
      if (coverage != 0) word = coverage | (ink & 0x00ffffffu);
    }
}

}  // namespace

CConsoleWidget::CConsoleWidget(CWidget* parent, const std::string& name)
    : CWidget(parent, CRect<int>(0, 0, kWidth, kHeight), false, name, std::string()),
      font(new CFont) {
  CSystemFontLoader loader(font);
  InkGlyphs(font);
  CLogListenerForConsole* listener = GetConsoleLogListener();
  if (listener != nullptr) listener->SetFont(font);

  auto* sprite = new CLotsATextSprite(kWidth, kHeight);
  sprite->SetDrawer(listener);
  sprite->SetLayer(CScreenLayer::GetSingletonPtr());
  SetSprite(CSmartPtr<CSprite>(sprite));
  SetLayout("parent.x", "parent.y", "parent.w", "parent.h - 20");
}

CConsoleWidget::~CConsoleWidget() {
  // The listener lets go of the font before it goes; a widget whose font the
  // listener does not hold leaves the listener as it is.
  CLogListenerForConsole* listener = GetConsoleLogListener();
  if (font != nullptr && listener != nullptr && listener->GetFont() == font)
    listener->SetFont(nullptr);
  delete font;
  font = nullptr;
}

CLotsATextSprite* CConsoleWidget::GetTextSprite() const {
  return dynamic_cast<CLotsATextSprite*>(mySprite.Get());
}

}  // namespace vemo::ui
