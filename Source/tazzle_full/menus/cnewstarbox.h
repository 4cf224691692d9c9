// CNewStarBox: tells the player that a star was earned for solving levels in
// several ways. Two fixed English lines and a localised OK button, which
// asks for the close; Esc closes it through the handler, Enter does nothing.
// Main thread only.
#pragma once

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CNewStarBox : public CPopUpBox {
 public:
  // The keys of the headline and of the line under it.
  static constexpr const char* kHeadline = "LOL_YOUVE_EARNED_A";
  static constexpr const char* kSecondLine = "LOL_FOR_DOING_MULTIPLE";

  explicit CNewStarBox(vemo::ui::CWidget* parent);
  ~CNewStarBox() override;

  void OnOkClicked();

  vemo::ui::CButtonWidget* GetOkButton() const { return m_okButton; }
  vemo::ui::CButtonWidget* GetHeadline() const { return m_headline; }
  vemo::ui::CButtonWidget* GetSecondLine() const { return m_secondLine; }

 private:
  void CreateLayout(const std::string& headline, const std::string& secondLine);

  vemo::ui::CButtonWidget* m_okButton = nullptr;
  vemo::ui::CButtonWidget* m_headline = nullptr;
  vemo::ui::CButtonWidget* m_secondLine = nullptr;
};

}  // namespace tazzle
