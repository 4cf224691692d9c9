/*
 * Builds the waiting box: the base class gets a start point above the screen and a resting point
 * at (251, 250), and the constructor makes the three labels once, with no click connected here.
 */
#include "tazzle_full/menus/cconnectingtobox.h"

#include "vemo/ui/buttonwidget.h"

namespace tazzle {

CConnectingToBox::CConnectingToBox(vemo::ui::CWidget* parent, const std::string& first, const std::string& second)
    : CPopUpBox(parent, Position(251.0f, -300.0f), Position(251.0f, 250.0f), kWidth, kHeight, "connecting_to",
                "data/gfx/ui/connecting_to_background.xml") {
  CreateLayout(first, second);
}

CConnectingToBox::~CConnectingToBox() = default;

void CConnectingToBox::CreateLayout(const std::string& first, const std::string& second) {
  using vemo::CRect;
  // Push order matters: GetLabels promises first line, second line, spiral, so a new label belongs
  // at the end.
  m_labels.push_back(MakeButton(CRect<int>(116, 51, 344, 30), "login_decoration",
                                "data/gfx/ui/connecting_to_description.xml", first));
  m_labels.push_back(
      MakeButton(CRect<int>(116, 84, 344, 30), "login_decoration", "data/gfx/ui/connecting_to_email.xml", second));
  m_labels.push_back(
      MakeButton(CRect<int>(75, 51, 300, 32), "login_decoration", "data/gfx/ui/connecting_to_spiral.xml", ""));
}

}  // namespace tazzle
