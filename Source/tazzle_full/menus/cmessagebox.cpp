/*
 * Builds a title, a text and one or two buttons on the popup base and ties their clicks to three
 * ends: confirm, decline and open an address. The constructors delegate to one another, so the one
 * that takes positions does the building and the question form then reworks a finished box.
 * Confirm, reached from the button or from Enter, requests the close before it runs the console
 * line; the other two ends run no console line.
 */
#include "tazzle_full/menus/cmessagebox.h"

#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/ui/buttonwidget.h"

namespace tazzle {

namespace {

const char kWidgetName[] = "connecting_to";
const char kBackground[] = "data/gfx/ui/connecting_to_background.xml";
const char kStyle[] = "login_decoration";

}  // namespace

CMessageBox::CMessageBox(vemo::ui::CWidget* parent, const std::string& text,
                         const std::string& command, const std::string& title,
                         const std::string& address)
    : CMessageBox(parent, text, command, title, address, Position(251.0f, -300.0f),
                  Position(251.0f, 250.0f)) {}

CMessageBox::CMessageBox(vemo::ui::CWidget* parent, const std::string& text,
                         const std::string& command, const std::string& title,
                         const std::string& address, const Position& outPosition,
                         const Position& inPosition)
    : CPopUpBox(parent, outPosition, inPosition, kWidth, kHeight, kWidgetName, kBackground),
      m_address(address) {
  // The widgets have to exist before the connections below, which dereference the button and index
  // the text as m_labels[1].
  CreateLayout(text, title);
  m_command = command;
  m_closeButton->onClick.Connect(this, &CMessageBox::OnButtonClicked, mySlotHolder);
  // With an empty address, as in a question box, the text gets no click handler.
  if (!m_address.empty())
    m_labels[1]->onClick.Connect(this, &CMessageBox::OnTextClicked, mySlotHolder);
}

CMessageBox::CMessageBox(vemo::ui::CWidget* parent, const std::string& text,
                         const std::string& command, const std::string& title, Question)
    : CMessageBox(parent, text, command, title, std::string()) {
  // The one button becomes "Yes", left of the middle; "No" stands right of it.
  m_closeButton->SetRect(Place(vemo::CRect<int>(140, 124, 109, 43)));
  // The click connection made by the delegated constructor stays in place, so "Yes" still goes to
  // Confirm.
  SetChildText(m_closeButton, GetLocalizedText("LOL_YES"));
  m_noButton = MakeButton(vemo::CRect<int>(272, 124, 109, 43), kStyle,
                          "data/gfx/ui/message_box_button.xml", GetLocalizedText("LOL_NO"));
  m_noButton->onClick.Connect(this, &CMessageBox::OnNoClicked, mySlotHolder);
}

CMessageBox::~CMessageBox() = default;

void CMessageBox::CreateLayout(const std::string& text, const std::string& title) {
  m_labels.reserve(2);
  m_labels.push_back(
      MakeButton(vemo::CRect<int>(48, 26, 424, 30), kStyle, "data/gfx/ui/message_box_title.xml", ""));
  m_labels.push_back(
      MakeButton(vemo::CRect<int>(48, 63, 424, 60), kStyle, "data/gfx/ui/message_box_text.xml", ""));
  m_closeButton = MakeButton(vemo::CRect<int>(208, 124, 109, 43), kStyle,
                             "data/gfx/ui/message_box_button.xml", GetLocalizedText("LOL_CLOSE"));
  SetChildText(m_labels[0], title);
  SetChildText(m_labels[1], text);
}

// m_command is read after RequestClose, so the request must leave the box alive. The console gets
// a temporary copy, which lasts until the call returns even if the line destroys the box and the
// member with it.
void CMessageBox::Confirm() {
  RequestClose();
  // The line may open another popup or close this one: nothing of the box
  // is used after it.
  if (!m_command.empty()) RunConsoleCommand(std::string(m_command));
}

void CMessageBox::OnButtonClicked() {
  Confirm();
}

void CMessageBox::OnEnterPressed() {
  Confirm();
}

void CMessageBox::OnNoClicked() {
  RequestClose();
}

void CMessageBox::OnTextClicked() {
  RequestClose();
  OpenUrl(m_address);
}

}  // namespace tazzle
