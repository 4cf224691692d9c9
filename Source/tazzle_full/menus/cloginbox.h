// CLoginBox: the box that asks for the e-mail address and password of the
// player's sharing account, offers "remember me", and leads on to the
// sign-up box, the offline box and the service's lost-password page. The
// typed login goes straight to the web interface; the box checks nothing.
//
// It opens with the remembered e-mail address and flag (never a password:
// only its digest is kept), the focus in the password input when an address
// is known. When it goes, however it goes, it stores the typed address, the
// flag and, with the flag set and a password typed, the password's digest in
// the web interface's remembered login and writes the user-info file; with
// the flag off the stored digest is erased, so an unticked box leaves no
// credential that could be replayed.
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

class CLoginBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 472;
  static constexpr int kHeight = 261;

  explicit CLoginBox(vemo::ui::CWidget* parent);
  ~CLoginBox() override;

  void RequestClose() override;

  void OnTabPressed();
  void OnLoginClicked();
  void OnRegisterClicked();
  void OnPlayOfflineClicked();
  void OnTroubleClicked();

  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  vemo::ui::CTextInputWidget* GetEmailInput() const { return m_email; }
  vemo::ui::CTextInputWidget* GetPasswordInput() const { return m_password; }
  vemo::ui::CButtonWidget* GetPlayOfflineButton() const { return m_playOffline; }
  vemo::ui::CButtonWidget* GetRegisterButton() const { return m_register; }
  vemo::ui::CButtonWidget* GetLoginButton() const { return m_login; }
  vemo::ui::CButtonWidget* GetTroubleLink() const { return m_trouble; }
  vemo::ui::CCheckboxWidget* GetRememberMe() const { return m_rememberMe; }

 private:
  void CreateLayout();
  void ConnectEvents();
  void StoreLogin();

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CTextInputWidget* m_email = nullptr;
  vemo::ui::CTextInputWidget* m_password = nullptr;
  vemo::ui::CButtonWidget* m_playOffline = nullptr;
  vemo::ui::CButtonWidget* m_register = nullptr;
  vemo::ui::CButtonWidget* m_login = nullptr;
  vemo::ui::CButtonWidget* m_trouble = nullptr;
  vemo::ui::CCheckboxWidget* m_rememberMe = nullptr;
};

}  // namespace tazzle
