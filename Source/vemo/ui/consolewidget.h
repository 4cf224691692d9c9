// CConsoleWidget: the widget of the developer console that shows the log. It
// owns a font made from the built-in font, hands it to the console log
// listener (which measures and paints the log lines), and shows the
// listener's text through a CLotsATextSprite in the screen layer, the end of
// the log at the bottom. It lays itself out over its parent but for a
// 20-pixel strip at the bottom, where the console's input line sits.
//
// What a caller must know:
//  - While a console widget made with a parent exists, the console log
//    listener measures in its font; deleting the widget takes the font back
//    from the listener first.
//  - The default constructor (the widget factory's) makes a widget with no
//    font and no sprite.
// Main thread only.
#pragma once

#include <string>

#include "vemo/ui/widget.h"

namespace vemo {
class CFont;
class CLotsATextSprite;
}  // namespace vemo

namespace vemo::ui {

class CConsoleWidget : public CWidget {
 public:
  // The ink of the console's text: dark, for the window's light paper.
  static constexpr unsigned char kInkRed = 36;
  static constexpr unsigned char kInkGreen = 34;
  static constexpr unsigned char kInkBlue = 48;

  CConsoleWidget() = default;
  CConsoleWidget(CWidget* parent, const std::string& name);
  ~CConsoleWidget() override;

  CFont* GetFont() const { return font; }
  // The text sprite, or null for a widget made without a parent.
  CLotsATextSprite* GetTextSprite() const;

 private:
  CFont* font = nullptr;
};

}  // namespace vemo::ui
