// The level-sharing boxes over the common frame, with the popup scene's
// recording "Game" task: the login box's remembered login, focus steps and
// the file it writes when it goes; the sign-up box's two ways out and the
// form it passes on; the connecting box's texts; the upload box's focus
// order, Enter bindings and unguarded close; the offline box's option.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tazzle_full/menus/cconnectingtobox.h"
#include "tazzle_full/menus/cloginbox.h"
#include "tazzle_full/menus/cofflinebox.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "tazzle_full/menus/cregisterbox.h"
#include "tazzle_full/menus/cupload.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/popupscene.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/textinputwidget.h"

namespace {

using tazzle::CPopUpBox;
using tazzle::CPopUpHandler;
using tazzle::CWebInterface;
using tazzle::GetLocalizedText;
using Position = tazzle::IPopUpWindow::Position;

// Reads the raw bytes of a file. A file that cannot be opened gives an empty string, the same as
// an empty one, so callers must check separately that the file is there.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Holds the popup handler and the web data that the boxes work with. The tests drive a box by
// emitting its widgets' signals, then look at its state, the shared user info or the recorded
// lines.
class SharingBoxesTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the handler already exists when server.xml is
  // written. The API data comes after the file, whose share address ends in a slash: the links
  // tested below are that address with a page name straight after it.
  SharingBoxesTest() {
    tazzle_test::CPopUpScene::WriteFile(scene.env.UserFile("updates/server.xml"),
                                        "<Server crypted=\"0\"><ServerAddress>https://share.example.org/"
                                        "</ServerAddress><UpdateServer>https://up.example.org/</UpdateServer>"
                                        "</Server>\n");
    tazzle::CWebApiData::SetSingletonPtr(new tazzle::CWebApiData);
  }
  // The handler goes first, while the web interface and the API data are still set. The fake
  // threads get their update between the clearing of those two, so keep this order.
  ~SharingBoxesTest() override {
    delete handler;
    CWebInterface::SetSingletonPtr(nullptr);
    vemo::CFakeThread::UpdateAll(0);
    tazzle::CWebApiData::SetSingletonPtr(nullptr);
  }
  // Opens a popup and returns it as the expected box type. The cast gives null when the current
  // popup is of another type, which the ASSERT_NE checks in the tests catch. The handler keeps the
  // box, so the pointer is good only until that box has gone.
  template <class Box>
  Box* Open(unsigned int type, const std::vector<std::string>& texts = {}) {
    handler->OpenPopUp(type, texts);
    return dynamic_cast<Box*>(handler->GetCurrentPopUp());
  }
  // Steps until the box that was current has slid away and gone.
  void Replace() {
    // Opening another popup is what makes the current one leave. Pointers to the old box must not
    // be used after the steps that follow.
    handler->OpenPopUp(CPopUpHandler::kMessageBox, {"next", ""});
    scene.Step(handler, 40);
  }
  // The lines come without their leading "Game::", while a command nested in an argument keeps it.
  // They add up over a test until RoutedLines() is cleared, so a comparison covers everything sent
  // since then.
  std::vector<std::string> Game() { return scene.Lines("Game"); }

  tazzle_test::CPopUpScene scene;
  // A plain pointer, so that the destructor can delete the handler before it clears the
  // singletons. It is declared after the scene, which therefore exists before the handler and
  // outlives it.
  CPopUpHandler* handler = new CPopUpHandler;
};

TEST_F(SharingBoxesTest, TheLoginBoxOpensFromTheRememberedLoginAndTabsBetweenItsInputs) {
  // This is a reference to the shared login itself. The box fills its inputs and picks its focus
  // from it on opening, so each change has to be made before Open.
  CWebInterface::CUserInfo& info = CWebInterface::GetSingletonPtr()->GetUserInfo();
  info.email = "ann@example.org";
  info.passwordHash = tazzle::MD5Hex("old");
  info.rememberMe = true;
  auto* box = Open<tazzle::CLoginBox>(CPopUpHandler::kLogin);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetOutPosition(), Position(276.0f, -300.0f));
  EXPECT_EQ(box->GetInPosition(), Position(276.0f, 250.0f));
  EXPECT_EQ(box->GetEmailInput()->GetText(), "ann@example.org");
  EXPECT_TRUE(box->GetRememberMe()->IsChecked());
  // Only a digest of the password is remembered, so there is nothing to fill in; with the address
  // known, the focus starts here instead.
  EXPECT_EQ(box->GetPasswordInput()->GetText(), "");
  EXPECT_TRUE(box->GetPasswordInput()->IsPassword());
  EXPECT_TRUE(box->GetPasswordInput()->IsCursorShown());
  box->GetPasswordInput()->onTab.Emit();
  EXPECT_TRUE(box->GetEmailInput()->IsCursorShown());
  box->GetEmailInput()->onTab.Emit();
  EXPECT_TRUE(box->GetPasswordInput()->IsCursorShown());
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetTroubleLink()), GetLocalizedText("LOL_TROUBLE_SIGNING_IN?"));

  // Without a remembered address the focus starts in the e-mail input.
  info.email.clear();
  info.rememberMe = false;
  box = Open<tazzle::CLoginBox>(CPopUpHandler::kLogin);
  EXPECT_TRUE(box->GetEmailInput()->IsCursorShown());
  EXPECT_FALSE(box->GetRememberMe()->IsChecked());
}

TEST_F(SharingBoxesTest, TheLoginBoxsButtonsAndEnterGoWhereTheyShould) {
  auto* box = Open<tazzle::CLoginBox>(CPopUpHandler::kLogin);
  // Enter with nothing typed asks for a message box whose own command leads back to the login box.
  // The "Game" task only records these lines, so this box stays current and can be used for the
  // next clicks.
  box->GetPasswordInput()->onEnter.Emit();
  box->GetRegisterButton()->onClick.Emit();
  box->GetPlayOfflineButton()->onClick.Emit();
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_messagebox\", \"" +
                                                  GetLocalizedText("LOL_PLEASE_ENTER_A") +
                                                  "\", \"Game::OpenPopUp(popup_login)\")",
                                              "OpenPopUp(popup_register)", "OpenPopUp(popup_offline)"}));
  box->GetTroubleLink()->onClick.Emit();
  EXPECT_EQ(scene.opened, std::vector<std::string>({"https://share.example.org/lost_password.php"}));
  // Esc while it slides in is ignored.
  box->GetEmailInput()->onEscape.Emit();
  EXPECT_FALSE(box->IsCloseRequested());
  // Twenty steps are enough for the box to finish sliding in; the same Esc then counts.
  scene.Step(handler, 20);
  box->GetEmailInput()->onEscape.Emit();
  EXPECT_TRUE(box->IsCloseRequested());
}

TEST_F(SharingBoxesTest, TheLoginBoxWritesTheRememberedLoginWhenItGoes) {
  const std::string file = scene.env.UserFile("updates/userinfo.xml");
  // With the login remembered, a typed password replaces the stored digest, and an empty input
  // keeps the digest of "earlier". Without it the digest is dropped, even though a password was
  // typed.
  struct Case {
    bool remember;
    const char* password;
    bool digestKept;
  } cases[] = {{true, "typed", true}, {true, "", true}, {false, "typed", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    // Set anew for each case, since the case before has changed or cleared the digest.
    CWebInterface::GetSingletonPtr()->GetUserInfo().passwordHash = tazzle::MD5Hex("earlier");
    auto* box = Open<tazzle::CLoginBox>(CPopUpHandler::kLogin);
    box->GetEmailInput()->SetText("bob@example.org");
    box->GetPasswordInput()->SetText(c.password);
    box->GetRememberMe()->SetChecked(c.remember);
    // The values set above reach the user info and the file only when the box goes, so nothing can
    // be checked before this.
    Replace();
    const CWebInterface::CUserInfo& info = CWebInterface::GetSingletonPtr()->GetUserInfo();
    // The address is kept in the user info in all three cases, also when the login is not to be
    // remembered.
    EXPECT_EQ(info.email, "bob@example.org");
    EXPECT_EQ(info.rememberMe, c.remember);
    const std::string expected =
        !c.digestKept ? std::string() : tazzle::MD5Hex(*c.password != '\0' ? c.password : "earlier");
    EXPECT_EQ(info.passwordHash, expected);
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    // The mask leaves just the permission bits: the owner may read and write, and nobody else has
    // access.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadFile(file).find("Password") != std::string::npos, c.remember);
    // The typed password must not be in the file as plain text. The stat check above matters here,
    // because a missing file would read as empty and pass.
    EXPECT_EQ(ReadFile(file).find("typed"), std::string::npos);
  }
}

TEST_F(SharingBoxesTest, TheSignUpBoxHasTwoWaysOutAndPassesItsFormOn) {
  auto* box = Open<tazzle::CRegisterBox>(CPopUpHandler::kRegister);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetOutPosition(), Position(265.0f, -400.0f));
  EXPECT_EQ(box->GetInPosition(), Position(265.0f, 250.0f));
  // No step has run since the box opened, and the skip button and Esc together send a single line.
  // The placed box further down sends one line for each of them.
  box->GetSkipButton()->onClick.Emit();
  box->OnEscPressed();
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(popup_login)"}));
  // Tab runs through the four inputs and back to the first.
  const std::vector<vemo::ui::CTextInputWidget*> inputs = box->GetInputs();
  EXPECT_TRUE(inputs[0]->IsCursorShown());
  // Tab number i leaves input i - 1 and must reach input i, modulo 4: the first goes from 0 to 1,
  // and the fourth from 3 back to 0.
  for (int i = 1; i <= 4; ++i) {
    inputs[(i - 1) % 4]->onTab.Emit();
    EXPECT_TRUE(inputs[i % 4]->IsCursorShown()) << i;
  }
  EXPECT_TRUE(inputs[2]->IsPassword());
  EXPECT_TRUE(inputs[3]->IsPassword());
  // In the order of the inputs: address, user name, password and its repeat. The two passwords
  // differ, and the submit by Enter is answered with a message that leads back to this box.
  const char* typed[] = {"ann@example.org", "ann", "one", "two"};
  for (int i = 0; i < 4; ++i) inputs[i]->SetText(typed[i]);
  box->GetTermsBox()->SetChecked(true);
  // Drops the login line recorded above, so that the next comparison sees only what Enter sends.
  tazzle_test::RoutedLines().clear();
  inputs[1]->onEnter.Emit();
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_messagebox\", \"" +
                                                  GetLocalizedText("LOL_SORRY,_BUT_YOUR") +
                                                  "\", \"Game::OpenPopUp(popup_register)\")"}));
  box->GetTermsLink()->onClick.Emit();
  EXPECT_EQ(scene.opened, std::vector<std::string>({"https://share.example.org/terms_of_use.php"}));

  // The placed box: Esc and skip send the skip line; a new box shows the form.
  tazzle_test::RoutedLines().clear();
  // The two texts are the place where the box comes to rest, x and then y. The way in starts at
  // the same x, and at y -400 as for the box without texts.
  box = Open<tazzle::CRegisterBox>(CPopUpHandler::kRegister, {"543", "371"});
  EXPECT_EQ(box->GetInPosition(), Position(543.0f, 371.0f));
  EXPECT_EQ(box->GetOutPosition(), Position(543.0f, -400.0f));
  // This is a new box, yet it shows all that was typed into the former one, both passwords and the
  // ticked terms included.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(box->GetInputs()[i]->GetText(), typed[i]);
  EXPECT_TRUE(box->GetTermsBox()->IsChecked());
  box->GetSkipButton()->onClick.Emit();
  box->OnEscPressed();
  EXPECT_EQ(Game(), std::vector<std::string>({"SkipRegisteration()", "SkipRegisteration()"}));
  EXPECT_FALSE(box->IsCloseRequested());
}

TEST_F(SharingBoxesTest, TheConnectingBoxShowsItsTextsAsGiven) {
  // The first text looks like a key of the localized texts, but it must appear unchanged: this box
  // does not look its texts up.
  auto* box = Open<tazzle::CConnectingToBox>(CPopUpHandler::kConnecting, {"LOL_EMAIL", "a@b"});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[0]), "LOL_EMAIL");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[1]), "a@b");
  EXPECT_EQ(box->GetOutPosition(), Position(251.0f, -300.0f));
  // A missing second text leaves its label empty.
  box = Open<tazzle::CConnectingToBox>(CPopUpHandler::kConnecting, {"only"});
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLabels()[1]), "");
}

TEST_F(SharingBoxesTest, TheUploadBoxStepsItsFocusAndClosesEvenWhileSliding) {
  auto* box = Open<tazzle::CUpload>(CPopUpHandler::kUpload, {"/tmp/level.png"});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetOutPosition(), Position(276.0f, -550.0f));
  EXPECT_EQ(box->GetInPosition(), Position(274.0f, 170.0f));
  EXPECT_EQ(box->GetLevelFile(), "/tmp/level.png");
  EXPECT_TRUE(box->GetNameInput()->IsCursorShown());
  box->GetNameInput()->onTab.Emit();
  EXPECT_TRUE(box->GetDescriptionInput()->IsCursorShown());
  box->GetDescriptionInput()->onTab.Emit();
  EXPECT_TRUE(box->GetTagsInput()->IsCursorShown());
  // The tags input is the last stop: Tab keeps the focus there and does not go round as in the
  // sign-up box.
  box->GetTagsInput()->onTab.Emit();
  EXPECT_TRUE(box->GetTagsInput()->IsCursorShown());
  // Enter in the description is bound to nothing, while the name and the tags each have one
  // connection.
  EXPECT_TRUE(box->GetDescriptionInput()->onEnter.GetConnections().empty());
  EXPECT_EQ(box->GetNameInput()->onEnter.GetConnections().size(), 1u);
  EXPECT_EQ(box->GetTagsInput()->onEnter.GetConnections().size(), 1u);
  // Logged out, an upload submit does nothing.
  box->GetUploadButton()->onClick.Emit();
  EXPECT_TRUE(Game().empty());
  // Shows that the cancel below comes during the slide. It closes the box all the same, unlike Esc
  // in the login box, which has to wait until the box stands.
  EXPECT_TRUE(box->IsMoving());
  box->GetCancelButton()->onClick.Emit();
  EXPECT_TRUE(box->IsCloseRequested());
}

TEST_F(SharingBoxesTest, TheOfflineBoxSetsTheOptionByItsCheckBox) {
  for (bool forGood : {false, true}) {
    SCOPED_TRACE(forGood);
    // The option starts as the opposite of what the check box will say, so the check below passes
    // only if the click has really written it, in both directions.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = !forGood;
    auto* box = Open<tazzle::COfflineBox>(CPopUpHandler::kOffline);
    ASSERT_NE(box, nullptr);
    box->GetOfflineBox()->SetChecked(forGood);
    box->GetPlayOfflineButton()->onClick.Emit();
    EXPECT_EQ(tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline, forGood);
    EXPECT_TRUE(box->IsCloseRequested());
  }
  auto* box = Open<tazzle::COfflineBox>(CPopUpHandler::kOffline);
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLoginButton()), GetLocalizedText("LOL_CANCEL"));
  box->GetLoginButton()->onClick.Emit();
  // The list holds this one line only, so the two clicks on the play-offline button in the loop
  // sent nothing to "Game".
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(popup_login)"}));
}

}  // namespace

namespace {

// The boxes put such texts between double quotes in a command line, as in the expected OpenPopUp
// lines above, where a quote inside the text would end the argument early.
TEST(SharingTexts, EveryKeyOfTheBoxesAndTheirMessagesIsShippedWithoutADoubleQuote) {
  const std::string locale = ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/locales/en.xml");
  ASSERT_FALSE(locale.empty());
  const char* keys[] = {
      "LOL_YOU_MUST_BE", "LOL_EMAIL", "LOL_PASSWORD", "LOL_PLAY_OFFLINE", "LOL_REGISTER", "LOL_LOGIN",
      "LOL_REMEMBER_ME", "LOL_TROUBLE_SIGNING_IN?", "LOL_CREATE_YOUR_ACCOUNT", "LOL_EMAIL_ADDRESS",
      "LOL_USER_NAME", "LOL_PASSWORD_2", "LOL_RE-TYPE_PASSWORD", "LOL_I_AGREE_TO", "LOL_SKIP", "LOL_SUBMIT",
      "LOL_TIME_TO_SHARE", "LOL_LEVEL_NAME", "LOL_DESCRIPTION", "LOL_TAGS", "LOL_SEPARATE_TAGS_WITH",
      "LOL_CANCEL", "LOL_UPLOAD", "LOL_SOME_OF_THE", "LOL_PERMANENTLY_OFFLINE", "LOL_PLEASE_ENTER_A",
      "LOL_PLEASE_ENTER_YOUR", "LOL_PLEASE_ENTER_AT", "LOL_SORRY,_BUT_YOUR", "LOL_PLEASE_ENTER_YOUR_2",
      "LOL_SORRY_BUT_YOU", "LOL_SORRY,_EMAIL_ADDRESS", "LOL_SORRY,_COULDN'T_REGISTER", "LOL_CONNECTING_TO...",
      "LOL_UPLOADING_LEVEL...", "LOL_DOWNLOADING_LEVEL...", "LOL_CREATING_AN_ACCOUNT...", "LOL_YOUR_ACCOUNT_HAS",
      "LOL_NEW_ACCOUNT!", "LOL_UPLOAD_SUCCESSFUL!", "LOL_YOUR_LEVEL_HAS", "LOL_LEVEL_SHARED!",
      "LOL_SORRY,_UPLOAD_FAILED", "LOL_SORRY,_DOWNLOAD_FAILED", "LOL_NO_REPLY_FROM"};
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    // The closing quote and bracket belong to the search, so that a key cannot match a longer one:
    // LOL_PASSWORD does not find LOL_PASSWORD_2.
    const size_t at = locale.find("id=\"" + std::string(key) + "\">");
    ASSERT_NE(at, std::string::npos);
    // The keys contain no '>', so the first one found after the match ends the opening tag, and
    // the text starts right behind it.
    const size_t start = locale.find('>', at) + 1;
    const std::string text = locale.substr(start, locale.find("</Entry>", start) - start);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find('"'), std::string::npos);
    // The file is searched as raw XML, where a quote may also be written as an entity that turns
    // into a quote once parsed.
    EXPECT_EQ(text.find("&quot;"), std::string::npos);
  }
}

}  // namespace
