// CMessageBox: the game's general popup: a title, a text and one close
// button. Confirming it (the button, or Enter once it stands still) asks
// for the close and then runs its console line, when it has one; with a web
// address, a click on the text asks for the close and opens the address
// instead (only http and https addresses open, see OpenUrl). Esc closes it
// through the handler and runs nothing. Texts are shown as given: callers
// pass localised texts.
//
// A question box (the Question constructor) has two buttons instead of the
// one: "Yes" (LOL_YES) confirms as above, "No" (LOL_NO) closes the box and
// runs nothing, as Esc does.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CMessageBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 521;
  static constexpr int kHeight = 171;

  // Off the screen at (251, -300), on it at (251, 250).
  CMessageBox(vemo::ui::CWidget* parent, const std::string& text, const std::string& command,
              const std::string& title, const std::string& address);
  // The same at other positions (boxes that stand in for others).
  CMessageBox(vemo::ui::CWidget* parent, const std::string& text, const std::string& command,
              const std::string& title, const std::string& address, const Position& outPosition,
              const Position& inPosition);
  // A question whose "Yes" runs `command`, at (251, -300) and (251, 250).
  struct Question {};
  CMessageBox(vemo::ui::CWidget* parent, const std::string& text, const std::string& command,
              const std::string& title, Question);
  ~CMessageBox() override;

  void OnButtonClicked();
  void OnEnterPressed() override;
  void OnTextClicked();
  void OnNoClicked();

  // Title first, text second.
  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  // The "Yes" button of a question.
  vemo::ui::CButtonWidget* GetCloseButton() const { return m_closeButton; }
  // Null but in a question.
  vemo::ui::CButtonWidget* GetNoButton() const { return m_noButton; }
  const std::string& GetCommand() const { return m_command; }
  const std::string& GetAddress() const { return m_address; }

 private:
  void CreateLayout(const std::string& text, const std::string& title);
  void Confirm();

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CButtonWidget* m_closeButton = nullptr;
  vemo::ui::CButtonWidget* m_noButton = nullptr;
  std::string m_command;
  std::string m_address;
};

}  // namespace tazzle
