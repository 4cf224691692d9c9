// CConnectingToBox: shows that a request to the sharing service is under
// way: two lines of text, shown as given (callers pass looked-up texts), and
// a spiral. It has no controls and no timer; the web interface replaces or
// closes it when the result comes.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CConnectingToBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 521;
  static constexpr int kHeight = 171;

  CConnectingToBox(vemo::ui::CWidget* parent, const std::string& first, const std::string& second);
  ~CConnectingToBox() override;

  // First line, second line, spiral.
  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }

 private:
  void CreateLayout(const std::string& first, const std::string& second);

  std::vector<vemo::ui::CButtonWidget*> m_labels;
};

}  // namespace tazzle
