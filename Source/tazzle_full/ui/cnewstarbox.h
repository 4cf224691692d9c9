// CNewStarBox: tells the player that a star was earned for solving levels in
// several ways. Two fixed English lines and a localised OK button, which
// asks for the close; Esc closes it through the handler, Enter does nothing.
// Main thread only.
#pragma once

#include "tazzle_full/ui/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CNewStarBox : public CPopUpBox {
 public:
  static constexpr const char* kHeadline = "You've earned a new star!";
  static constexpr const char* kSecondLine = "For doing multiple solutions.";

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
