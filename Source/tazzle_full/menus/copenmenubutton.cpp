/*
 * Supplies the menu button's positions, areas and art to CSlidingButton, which holds the
 * behaviour. The mouse option is read once, during construction.
 */
#include "tazzle_full/menus/copenmenubutton.h"

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"

namespace tazzle {

namespace {

CSlidingButton::CSettings MenuButtonSettings() {
  const int mouseOnly = CGlobalOptions::GetSingletonPtr()->gameplayOptions->mouseOnlyMenu;
  // Only the value 1 gives -28; 0 and 2 both give -100, where the 84 pixel high button ends at y
  // -16, above the screen.
  const float shown = mouseOnly == 1 ? -28.0f : -100.0f;
  return {-100.0f,
          shown,
          0.0f,
          vemo::CRect<int>(889, -28, 116, 72),
          "MenuButton",
          vemo::CRect<int>(889, -28, 116, 84),
          "data/gfx/ui/openmenu_background.xml",
          vemo::CVector2<float>(889.0f, -100.0f),
          vemo::CVector2<float>(886.0f, -28.0f),
          vemo::CRect<int>(0, 0, 116, 84),
          "data/gfx/ui/openmenu_menu_button.xml",
          mouseOnly != 0,
          true};
}

}  // namespace

COpenMenuButton::COpenMenuButton() : CSlidingButton(MenuButtonSettings()) {}

}  // namespace tazzle
