/*
 * Builds a fixed notice of two localised lines and one button, all made once in the constructor.
 * The button's click only requests the close, so the box runs no console line and writes no
 * option.
 */
#include "tazzle_full/menus/cnewstarbox.h"

#include "tazzle_full/options/localizedtexts.h"
#include "vemo/ui/buttonwidget.h"

namespace tazzle {

namespace {

const char kStyle[] = "login_decoration";

}  // namespace

CNewStarBox::CNewStarBox(vemo::ui::CWidget* parent)
    : CPopUpBox(parent, Position(251.0f, -300.0f), Position(251.0f, 250.0f), 521, 171,
                "connecting_to", "data/gfx/ui/new_star_background.xml") {
  // Has to come before the connection: m_okButton is null until the layout is made.
  CreateLayout(GetLocalizedText(kHeadline), GetLocalizedText(kSecondLine));
  m_okButton->onClick.Connect(this, &CNewStarBox::OnOkClicked, mySlotHolder);
}

CNewStarBox::~CNewStarBox() = default;

void CNewStarBox::CreateLayout(const std::string& headline, const std::string& secondLine) {
  // Both lines share x 172 and width 315, so they end at 487 within the box's 521.
  m_headline = MakeButton(vemo::CRect<int>(172, 51, 315, 30), kStyle,
                          "data/gfx/ui/new_star_descrition.xml", headline);
  m_secondLine = MakeButton(vemo::CRect<int>(172, 84, 315, 30), kStyle,
                            "data/gfx/ui/new_star_small.xml", secondLine);
  m_okButton = MakeButton(vemo::CRect<int>(208, 124, 109, 43), kStyle,
                          "data/gfx/ui/new_star_close.xml", GetLocalizedText("LOL_OK"));
}

void CNewStarBox::OnOkClicked() {
  RequestClose();
}

}  // namespace tazzle
