/*
 * Shows the account sign-up form and keeps its entries in the web interface's form record, so that
 * they outlive the box. The record fills the controls when the box is made, and StoreForm writes
 * them back on submit and on destruction. Submitting passes the entries to CreateAccount and does
 * not itself close the box. Whether a position was given decides what the skip button and Esc do.
 */
#include "tazzle_full/menus/cregisterbox.h"

#include "tazzle_full/menus/sharinginputs.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/textinputwidget.h"

namespace tazzle {

namespace {

using vemo::CRect;

const char kLabelStyle[] = "login_decoration";
const char kLabelArt[] = "data/gfx/ui/register_input_desc.xml";
const char kInputArt[] = "data/gfx/ui/register_input.xml";
const char kButtonArt[] = "data/gfx/ui/register_small_button.xml";

}  // namespace

// Both positions share x, so the box slides straight down from y -400. The account count is read
// now because StoreForm later compares against it. The layout must come before the events, which
// dereference the controls it makes.
CRegisterBox::CRegisterBox(vemo::ui::CWidget* parent, float x, float y, bool positionGiven)
    : CPopUpBox(parent, Position(x, -400.0f), Position(x, y), kWidth, kHeight, "register_box",
                "data/gfx/ui/register_background.xml"),
      m_positionGiven(positionGiven),
      m_accountsAtStart(CWebInterface::GetSingletonPtr()->GetAccountsCreated()) {
  CreateLayout();
  ConnectEvents();
}

// The controls are still alive here; the CPopUpBox destructor deletes them afterwards, so the form
// has to be read now.
CRegisterBox::~CRegisterBox() {
  StoreForm();
}

void CRegisterBox::CreateLayout() {
  m_labels.reserve(6);
  m_labels.push_back(MakeButton(CRect<int>(0, 0, 204, 52), kLabelStyle, "data/gfx/ui/register_title.png", ""));
  m_labels.push_back(MakeButton(CRect<int>(80, 57, 340, 60), kLabelStyle, "data/gfx/ui/register_description.xml", ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 104, 145, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(259, 104, 145, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(83, 162, 145, 21), kLabelStyle, kLabelArt, ""));
  m_labels.push_back(MakeButton(CRect<int>(259, 162, 145, 21), kLabelStyle, kLabelArt, ""));
  // Entry i is the text key of m_labels[i], so both lists must keep the same order and length. The
  // title is a picture without a text: its entry is null, and the loop starts at 1 to pass it by.
  const char* keys[] = {nullptr, "LOL_CREATE_YOUR_ACCOUNT", "LOL_EMAIL_ADDRESS", "LOL_USER_NAME", "LOL_PASSWORD_2",
                        "LOL_RE-TYPE_PASSWORD"};
  for (size_t i = 1; i < m_labels.size(); ++i) SetChildText(m_labels[i], GetLocalizedText(keys[i]));
  m_email = MakeSharingInput(this, CRect<int>(83, 123, 148, 26), kInputArt, true, false);
  m_userName = MakeSharingInput(this, CRect<int>(259, 123, 148, 26), kInputArt, true, false);
  m_password = MakeSharingInput(this, CRect<int>(83, 180, 148, 26), kInputArt, true, true);
  m_retyped = MakeSharingInput(this, CRect<int>(259, 180, 148, 26), kInputArt, true, true);
  m_terms = new vemo::ui::CCheckboxWidget(this, CRect<int>(83, 229, 200, 25), true, "remember_me",
                                          "data/gfx/ui/register_checkbox.xml", false);
  // After the check box: a click from x 112 on opens the terms.
  m_termsLink = MakeButton(CRect<int>(112, 229, 318, 21), "trouble", "data/gfx/ui/register_agree_terms.xml",
                           GetLocalizedText("LOL_I_AGREE_TO"));
  m_skip = MakeButton(CRect<int>(237, 272, 109, 43), "cancel", kButtonArt, GetLocalizedText("LOL_SKIP"));
  m_submit = MakeButton(CRect<int>(356, 272, 109, 43), "register", kButtonArt, GetLocalizedText("LOL_SUBMIT"));

  SetFocus(m_email);
  // These entries come from the last StoreForm. They are set before ConnectEvents runs, so none of
  // this box's handlers is bound yet.
  const CWebInterface::CRegisterFormData& form = CWebInterface::GetSingletonPtr()->GetRegisterForm();
  m_email->SetText(form.email);
  m_userName->SetText(form.userName);
  m_password->SetText(form.password);
  m_retyped->SetText(form.retypedPassword);
  m_terms->SetChecked(form.termsAccepted);
}

void CRegisterBox::ConnectEvents() {
  for (vemo::ui::CTextInputWidget* input : GetInputs())
    input->onTab.Connect(this, &CRegisterBox::OnTabPressed, mySlotHolder);
  for (vemo::ui::CTextInputWidget* input : GetInputs())
    input->onEscape.Connect(this, &CRegisterBox::RequestClose, mySlotHolder);
  // Enter submits from whichever input has the focus, exactly as the submit button does.
  for (vemo::ui::CTextInputWidget* input : GetInputs())
    input->onEnter.Connect(this, &CRegisterBox::OnSubmitClicked, mySlotHolder);
  m_termsLink->onClick.Connect(this, &CRegisterBox::OnTermsClicked, mySlotHolder);
  m_submit->onClick.Connect(this, &CRegisterBox::OnSubmitClicked, mySlotHolder);
  // The button reads the same in both cases, but without a given position it leads back to the
  // login box.
  if (m_positionGiven)
    m_skip->onClick.Connect(this, &CRegisterBox::OnSkipClicked, mySlotHolder);
  else
    m_skip->onClick.Connect(this, &CRegisterBox::OnBackToLoginClicked, mySlotHolder);
}

void CRegisterBox::RequestClose() {
  RequestCloseWhenStill();
}

// The popup handler's ClosePopUp calls this before it tests whether the box stands still, and it
// serves close requests as well as the Esc key. So Esc in an input, which goes through
// RequestClose, ends up here too.
void CRegisterBox::OnEscPressed() {
  if (m_positionGiven) RunConsoleCommand("Game::SkipRegisteration()");
}

void CRegisterBox::OnTabPressed() {
  PassSharingFocus(this, GetInputs(), true);
}

void CRegisterBox::StoreForm() {
  // m_email stands for all the controls: CreateLayout makes them together, and without them the
  // record stays as it was.
  if (m_email == nullptr) return;
  CWebInterface::CRegisterFormData& form = CWebInterface::GetSingletonPtr()->GetRegisterForm();
  form.email = m_email->GetText();
  form.userName = m_userName->GetText();
  // The passwords of an account made meanwhile are not kept.
  const bool made = CWebInterface::GetSingletonPtr()->GetAccountsCreated() != m_accountsAtStart;
  // If the count was 2 at the start and is 3 now, both passwords are stored empty, while the
  // email, user name and terms tick are kept. With the count still at 2, the passwords are stored
  // as typed.
  form.password = made ? std::string() : m_password->GetText();
  form.retypedPassword = made ? std::string() : m_retyped->GetText();
  form.termsAccepted = m_terms->IsChecked();
}

void CRegisterBox::OnSubmitClicked() {
  // Stored first, so that the record holds the entries whatever the call below leads to. The texts
  // are then passed as local copies, and passwords that differ or unaccepted terms go to
  // CreateAccount as they are.
  StoreForm();
  const bool terms = m_terms->IsChecked();
  const std::string retyped = m_retyped->GetText();
  const std::string password = m_password->GetText();
  const std::string userName = m_userName->GetText();
  const std::string email = m_email->GetText();
  CWebInterface::GetSingletonPtr()->CreateAccount(email, userName, password, retyped, terms, m_positionGiven);
}

void CRegisterBox::OnTermsClicked() {
  // Nothing is put between the two parts, so the configured server address must end with its own
  // slash.
  OpenUrl(CWebApiData::GetSingletonPtr()->GetServerConfig().serverAddress + "terms_of_use.php");
}

void CRegisterBox::OnBackToLoginClicked() {
  // When the login box takes over, the popup handler lets this one slide out and deletes it at a
  // later Update, not inside this click; the destructor then stores the form.
  RunConsoleCommand("Game::OpenPopUp(popup_login)");
}

void CRegisterBox::OnSkipClicked() {
  RunConsoleCommand("Game::SkipRegisteration()");
}

}  // namespace tazzle
