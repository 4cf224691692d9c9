/*
 * Builds the sign-in box, fills in the remembered address and wires the inputs and buttons to
 * handlers that call the web interface, run a console command or open a web page. CreateLayout has
 * to run before ConnectEvents, which uses the widget pointers it stores without testing them. The
 * web interface's user info is the shared state: it is read while the box is built and written
 * back by the destructor, so the last contents of the inputs are what is kept.
 */
#include "tazzle_full/menus/cloginbox.h"

#include "tazzle_full/menus/sharinginputs.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/scriptutils.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/textinputwidget.h"

namespace tazzle {

namespace {

using vemo::CRect;

// Stands where the working buttons pass a name of their own, such as "login"; the four labels
// share it.
const char kLabelStyle[] = "login_decoration";
const char kInputArt[] = "data/gfx/ui/login_box_input.xml";
const char kLabelArt[] = "data/gfx/ui/login_box_input_desc.xml";
const char kSmallButtonArt[] = "data/gfx/ui/login_box_small_button.xml";

}  // namespace

// x 276 centres the box on a screen 1024 wide: (1024 - 472) / 2. At y -300 the box, 261 high, ends
// at -39 and so lies wholly above the screen.
CLoginBox::CLoginBox(vemo::ui::CWidget* parent)
    : CPopUpBox(parent, Position(276.0f, -300.0f), Position(276.0f, 250.0f), kWidth, kHeight, "login_box",
                "data/gfx/ui/login_box_background.xml") {
  CreateLayout();
  ConnectEvents();
}

// The inputs and the check box are read here, in the body, before the base class destructor starts
// to take the widget apart.
CLoginBox::~CLoginBox() {
  StoreLogin();
}

void CLoginBox::CreateLayout() {
  m_labels.reserve(4);
  m_labels.push_back(MakeButton(CRect<int>(0, 0, 130, 51), kLabelStyle, "data/gfx/ui/login_box_title.png", ""));
  m_labels.push_back(MakeButton(CRect<int>(64, 51, 365, 30), kLabelStyle, "data/gfx/ui/login_box_description.xml",
                                GetLocalizedText("LOL_YOU_MUST_BE")));
  m_labels.push_back(MakeButton(CRect<int>(73, 98, 145, 21), kLabelStyle, kLabelArt, GetLocalizedText("LOL_EMAIL")));
  m_labels.push_back(
      MakeButton(CRect<int>(250, 98, 145, 21), kLabelStyle, kLabelArt, GetLocalizedText("LOL_PASSWORD")));
  m_email = MakeSharingInput(this, CRect<int>(73, 115, 148, 26), kInputArt, true, false);
  m_password = MakeSharingInput(this, CRect<int>(250, 115, 148, 26), kInputArt, true, true);
  m_playOffline = MakeButton(CRect<int>(56, 218, 148, 43), "play offline", "data/gfx/ui/login_box_wide_button.xml",
                             GetLocalizedText("LOL_PLAY_OFFLINE"));
  m_register = MakeButton(CRect<int>(211, 218, 109, 43), "register", kSmallButtonArt, GetLocalizedText("LOL_REGISTER"));
  m_login = MakeButton(CRect<int>(324, 218, 109, 43), "login", kSmallButtonArt, GetLocalizedText("LOL_LOGIN"));
  m_rememberMe = new vemo::ui::CCheckboxWidget(this, CRect<int>(74, 146, 200, 50), true, "remember_me",
                                               "data/gfx/ui/login_box_remember_me.xml", false);
  SetChildText(m_rememberMe, GetLocalizedText("LOL_REMEMBER_ME"));
  // After the check box: it stands in front of the box's lower part.
  m_trouble = MakeButton(CRect<int>(64, 186, 341, 21), "trouble", "data/gfx/ui/login_box_trouble.xml",
                         GetLocalizedText("LOL_TROUBLE_SIGNING_IN?"));

  // The focus must be set before OnTabPressed below: with a remembered address that call passes it
  // on from the e-mail input to the password.
  SetFocus(m_email);
  const CWebInterface::CUserInfo& remembered = CWebInterface::GetSingletonPtr()->GetUserInfo();
  m_email->SetText(remembered.email);
  m_rememberMe->SetChecked(remembered.rememberMe);
  if (!remembered.email.empty()) OnTabPressed();
}

// Both inputs share their handlers, so Tab, Escape and Enter act alike in either, and Enter does
// the same as the login button.
void CLoginBox::ConnectEvents() {
  m_email->onTab.Connect(this, &CLoginBox::OnTabPressed, mySlotHolder);
  m_password->onTab.Connect(this, &CLoginBox::OnTabPressed, mySlotHolder);
  m_email->onEscape.Connect(this, &CLoginBox::RequestClose, mySlotHolder);
  m_password->onEscape.Connect(this, &CLoginBox::RequestClose, mySlotHolder);
  m_email->onEnter.Connect(this, &CLoginBox::OnLoginClicked, mySlotHolder);
  m_password->onEnter.Connect(this, &CLoginBox::OnLoginClicked, mySlotHolder);
  m_trouble->onClick.Connect(this, &CLoginBox::OnTroubleClicked, mySlotHolder);
  m_login->onClick.Connect(this, &CLoginBox::OnLoginClicked, mySlotHolder);
  m_register->onClick.Connect(this, &CLoginBox::OnRegisterClicked, mySlotHolder);
  m_playOffline->onClick.Connect(this, &CLoginBox::OnPlayOfflineClicked, mySlotHolder);
}

void CLoginBox::RequestClose() {
  RequestCloseWhenStill();
}

void CLoginBox::OnTabPressed() {
  PassSharingFocus(this, {m_email, m_password}, true);
}

// Passes the typed text on as it is, empty fields included. The remembered login is not touched
// here; that waits for StoreLogin.
void CLoginBox::OnLoginClicked() {
  const std::string password = m_password->GetText();
  const std::string email = m_email->GetText();
  CWebInterface::GetSingletonPtr()->Login(email, password, false);
}

void CLoginBox::OnRegisterClicked() {
  RunConsoleCommand("Game::OpenPopUp(popup_register)");
}

void CLoginBox::OnPlayOfflineClicked() {
  RunConsoleCommand("Game::OpenPopUp(popup_offline)");
}

void CLoginBox::OnTroubleClicked() {
  // The page name is appended without a separator, so serverAddress has to end with a slash.
  OpenUrl(CWebApiData::GetSingletonPtr()->GetServerConfig().serverAddress + "lost_password.php");
}

void CLoginBox::StoreLogin() {
  if (m_email == nullptr) return;
  const std::string email = m_email->GetText();
  const bool remember = m_rememberMe->IsChecked();
  const std::string password = m_password->GetText();
  CWebInterface::CUserInfo& info = CWebInterface::GetSingletonPtr()->GetUserInfo();
  info.email = email;
  info.rememberMe = remember;
  // Three cases: flag off erases the digest; flag on with a typed password replaces it; flag on
  // with an empty input keeps the old one, since the box never fills in a remembered password and
  // an empty input is normal.
  if (!remember)
    info.passwordHash.clear();
  else if (!password.empty())
    info.passwordHash = MD5Hex(password);
  // Saved last, so that the file receives the values assigned above.
  SaveUserInfoFile(&info);
}

}  // namespace tazzle
