// COfflineBox: offers to play without the sharing service, for this run or
// for good (the check box sets the game option playOffline, which keeps the
// automatic login away at later starts), or to go back to the login box.
// Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
class CCheckboxWidget;
}  // namespace vemo::ui

namespace tazzle {

class COfflineBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 472;
  static constexpr int kHeight = 261;

  explicit COfflineBox(vemo::ui::CWidget* parent);
  ~COfflineBox() override;

  void OnLoginClicked();
  void OnPlayOfflineClicked();

  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  vemo::ui::CButtonWidget* GetLoginButton() const { return m_login; }
  vemo::ui::CButtonWidget* GetPlayOfflineButton() const { return m_playOffline; }
  vemo::ui::CCheckboxWidget* GetOfflineBox() const { return m_permanently; }

 private:
  void CreateLayout();
  void ConnectEvents();

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CButtonWidget* m_login = nullptr;
  vemo::ui::CButtonWidget* m_playOffline = nullptr;
  vemo::ui::CCheckboxWidget* m_permanently = nullptr;
};

}  // namespace tazzle
