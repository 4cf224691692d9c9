/*
 * Asks the player to choose between playing offline and returning to the login popup. The
 * constructor makes the widgets and then connects the two buttons. One handler opens the login
 * popup by a console line and leaves the options alone; the other stores the check box in the game
 * options and sets the close flag itself.
 */
#include "tazzle_full/menus/cofflinebox.h"

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"

namespace tazzle {

COfflineBox::COfflineBox(vemo::ui::CWidget* parent)
    : CPopUpBox(parent, Position(276.0f, -300.0f), Position(276.0f, 250.0f), kWidth, kHeight, "connecting_to",
                "data/gfx/ui/offline_background.xml") {
  CreateLayout();
  ConnectEvents();
}

COfflineBox::~COfflineBox() = default;

void COfflineBox::CreateLayout() {
  using vemo::CRect;
  m_labels.push_back(MakeButton(CRect<int>(64, 51, 365, 90), "login_decoration", "data/gfx/ui/offline_text.xml",
                                GetLocalizedText("LOL_SOME_OF_THE")));
  m_permanently = new vemo::ui::CCheckboxWidget(this, CRect<int>(74, 185, 200, 50), true, "remember_me",
                                                "data/gfx/ui/offline_remember_me.xml", false);
  SetChildText(m_permanently, GetLocalizedText("LOL_PERMANENTLY_OFFLINE"));
  m_playOffline = MakeButton(CRect<int>(290, 218, 148, 43), "play offline", "data/gfx/ui/offline_wide_button.xml",
                             GetLocalizedText("LOL_PLAY_OFFLINE"));
  // The member is named for where it leads; the text on the button is LOL_CANCEL.
  m_login = MakeButton(CRect<int>(173, 218, 109, 43), "login", "data/gfx/ui/offline_small_button.xml",
                       GetLocalizedText("LOL_CANCEL"));
}

void COfflineBox::ConnectEvents() {
  m_login->onClick.Connect(this, &COfflineBox::OnLoginClicked, mySlotHolder);
  m_playOffline->onClick.Connect(this, &COfflineBox::OnPlayOfflineClicked, mySlotHolder);
}

void COfflineBox::OnLoginClicked() {
  // No close is requested here; this handler does no more than run the line.
  RunConsoleCommand("Game::OpenPopUp(popup_login)");
}

void COfflineBox::OnPlayOfflineClicked() {
  // Written in both cases: an unticked box stores false and so clears an earlier permanent choice.
  CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = m_permanently->IsChecked();
  myCloseRequested = true;
}

}  // namespace tazzle
