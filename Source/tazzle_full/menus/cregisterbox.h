// CRegisterBox: the sign-up form of the sharing service: e-mail address,
// user name, the password twice, and the acceptance of the terms of use
// (with a link to the terms page). Submitting hands the form to the web
// interface, which checks it and reports a refusal in a message box that
// reopens this box. What was typed passes from one box to the next through
// the web interface's form (in memory only): every box stores it when it is
// submitted and when it goes, and starts from it.
//
// A box opened at a given position belongs to the main menu's first start:
// its skip button and Esc send "Game::SkipRegisteration()"; one opened at
// its default place leads back to the login box instead. Once an account
// has been made, the box keeps its passwords no more.
// Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
class CCheckboxWidget;
class CTextInputWidget;
}  // namespace vemo::ui

namespace tazzle {

class CRegisterBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 493;
  static constexpr int kHeight = 314;
  // Where the box stands when no position is given.
  static constexpr float kDefaultX = 265.0f;
  static constexpr float kDefaultY = 250.0f;

  CRegisterBox(vemo::ui::CWidget* parent, float x, float y, bool positionGiven);
  ~CRegisterBox() override;

  void RequestClose() override;
  void OnEscPressed() override;

  void OnTabPressed();
  void OnSubmitClicked();
  void OnTermsClicked();
  void OnBackToLoginClicked();
  void OnSkipClicked();
  void StoreForm();

  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  // E-mail, user name, password, re-typed password.
  std::vector<vemo::ui::CTextInputWidget*> GetInputs() const {
    return {m_email, m_userName, m_password, m_retyped};
  }
  vemo::ui::CButtonWidget* GetSubmitButton() const { return m_submit; }
  vemo::ui::CButtonWidget* GetSkipButton() const { return m_skip; }
  vemo::ui::CButtonWidget* GetTermsLink() const { return m_termsLink; }
  vemo::ui::CCheckboxWidget* GetTermsBox() const { return m_terms; }
  bool IsPositionGiven() const { return m_positionGiven; }

 private:
  void CreateLayout();
  void ConnectEvents();

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CTextInputWidget* m_email = nullptr;
  vemo::ui::CTextInputWidget* m_userName = nullptr;
  vemo::ui::CTextInputWidget* m_password = nullptr;
  vemo::ui::CTextInputWidget* m_retyped = nullptr;
  vemo::ui::CButtonWidget* m_submit = nullptr;
  vemo::ui::CButtonWidget* m_skip = nullptr;
  vemo::ui::CButtonWidget* m_termsLink = nullptr;
  vemo::ui::CCheckboxWidget* m_terms = nullptr;
  bool m_positionGiven = false;
  unsigned int m_accountsAtStart = 0;
};

}  // namespace tazzle
