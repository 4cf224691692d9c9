// The web interface against the loopback test server, with the popup
// scene's recording "Game" task and fake clock: the form checks and their
// order, the login that a waiting upload line follows, results handled by
// their own kind, the download time-out on the global timer, refused level
// ids, the cache that needs no request, and the upload's page link.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/popupscene.h"
#include "tazzle_full/web/cwebfilecache.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/threads/threads.h"
#include "vemo/utils/digest/digest.h"

namespace {

using tazzle::CWebApiData;
using tazzle::CWebInterface;
using tazzle::GetLocalizedText;

// The account is stored on the server through a query string, where AddAccount() spells this
// address as ann%40example.org. Change the two together, or logins with this address find no
// account.
const char kEmail[] = "ann@example.org";
// The server is given only the MD5 digest of this. The upload test also searches the log for the
// plain text, so keep it a string that no ordinary log line could contain.
const char kPassword[] = "s3cret";

class WebInterfaceTest : public ::testing::Test {
 protected:
  // The order matters: the server's port is known only once it runs, so the settings file that
  // names its address is written after the start check and before the web objects are made. HTTP
  // must be up before any test page is fetched.
  void SetUp() override {
    tazzle::InitHttp();
    mySaved = tazzle::GetHttpSettings();
    tazzle::CHttpSettings quick = mySaved;
    // A stalled request has to give up well within the 20 s that StepUntil() waits, or the stall
    // tests would end in that limit and not in the failure box they look for.
    quick.stallSeconds = 2;
    tazzle::SetHttpSettings(quick);
    // When this fails, SetUp() returns here and the test body is skipped, but TearDown() still
    // runs, with `web` null.
    ASSERT_TRUE(server.Started());
    // Base() already ends with a slash, so the page name is joined to it directly.
    tazzle_test::CPopUpScene::WriteFile(scene.env.UserFile("updates/server.xml"),
                                        "<Server crypted=\"0\">\n  <ServerAddress>" + server.Base() +
                                            "</ServerAddress>\n  <UpdateServer>" + server.Base() +
                                            "update.php</UpdateServer>\n</Server>\n");
    // Several tests expect an empty or unchanged request list on the server, so nothing but the
    // test's own calls should cause requests.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->automaticUpdates = false;
    CWebApiData::SetSingletonPtr(new CWebApiData);
    CWebInterface::SetSingletonPtr(new CWebInterface);
    // A borrowed pointer: the singleton slot is reset in TearDown(), and `web` must not be used
    // after that.
    web = CWebInterface::GetSingletonPtr();
  }
  // Takes things down from the user to the used: first the interface, then the worker threads are
  // waited for, and only then do the API data, the test's HTTP settings and HTTP itself go.
  // Shutting HTTP down earlier could pull it from under a worker still in a transfer.
  void TearDown() override {
    CWebInterface::SetSingletonPtr(nullptr);
    vemo::CFakeThread::UpdateAll(0);
    // An expectation and not an assertion, so that the rest of the clean-up still runs when a
    // thread outlasts the wait.
    EXPECT_TRUE(vemo::WaitForThreads(20000));
    CWebApiData::SetSingletonPtr(nullptr);
    tazzle::SetHttpSettings(mySaved);
    tazzle::ResumeHttpTransfers();
    tazzle::ShutdownHttp();
  }

  // Steps the web interface as its job does until `done`, at most 20 s.
  bool StepUntil(const std::function<bool()>& done) {
    // This is real time, not the scene's fake clock: the server process and the worker threads run
    // in real time, and the fake clock moves only when a test advances it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      // The update comes before the check, so even a condition that already holds gets one update.
      // On false the time ran out, which is why callers assert the result.
      web->Update();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  bool StepUntilIdle() {
    return StepUntil([this] { return web->IsIdle(); });
  }
  // Gives the lines recorded since the last clearing of RoutedLines(). Tests that compare the
  // whole list therefore clear it first, and those that call back() need at least one line in it.
  std::vector<std::string> Game() { return scene.Lines("Game"); }
  // Builds the expected line of a message box without a title. Boxes with a title carry a fourth
  // argument and are written out in the tests that expect them.
  static std::string Box(const std::string& key, const std::string& button) {
    return "OpenPopUp(\"popup_messagebox\", \"" + GetLocalizedText(key) + "\", \"" + button + "\")";
  }
  void AddAccount() { server.AddAccount("ann%40example.org", tazzle::MD5Hex(kPassword), "ann"); }
  // Leaves an empty line list and log, so later counts start from zero. The server's request list
  // keeps the login, so tests that follow this look for a page by name and not for an empty list.
  // A failed assertion here leaves only this method, not the calling test.
  void LogIn() {
    AddAccount();
    web->Login(kEmail, kPassword, false);
    ASSERT_TRUE(StepUntilIdle());
    ASSERT_TRUE(web->IsLoggedIn());
    tazzle_test::RoutedLines().clear();
    scene.log.Clear();
  }

  // Members are destroyed in reverse order, so the server is stopped before the scene goes. Both
  // are still alive during TearDown(), while the last workers finish.
  tazzle_test::CPopUpScene scene;
  tazzle_test::CWebTestServer server;
  CWebInterface* web = nullptr;

 private:
  tazzle::CHttpSettings mySaved;
};

// With both fields empty the box is the one for the missing e-mail, which shows that the e-mail is
// checked before the password.
TEST_F(WebInterfaceTest, LoginFormRefusalsShowOneBoxAndStartNothing) {
  struct Case {
    const char* email;
    const char* password;
    const char* key;
  } cases[] = {{"", "", "LOL_PLEASE_ENTER_A"}, {"", "pw", "LOL_PLEASE_ENTER_A"}, {kEmail, "", "LOL_PLEASE_ENTER_YOUR"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    tazzle_test::RoutedLines().clear();
    web->Login(c.email, c.password, false);
    EXPECT_EQ(Game(), std::vector<std::string>({Box(c.key, "Game::OpenPopUp(popup_login)")}));
    EXPECT_TRUE(web->IsIdle());
  }
  EXPECT_TRUE(server.Requests().empty());
}

// Cases with several mistakes fix the order: the first has every kind of mistake but an empty
// password and reports the e-mail, and the third lacks a user name and has differing passwords,
// and reports the passwords. "ab" against "a" makes sure that a shared beginning does not count as
// equal.
TEST_F(WebInterfaceTest, SignUpChecksRunInTheirOrder) {
  struct Case {
    const char* email;
    const char* user;
    const char* password;
    const char* retyped;
    bool terms;
    const char* key;
  } cases[] = {
      {"", "", "a", "b", false, "LOL_PLEASE_ENTER_A"},
      {kEmail, "ann", "", "", true, "LOL_PLEASE_ENTER_AT"},
      {kEmail, "", "a", "b", true, "LOL_SORRY,_BUT_YOUR"},
      {kEmail, "ann", "ab", "a", true, "LOL_SORRY,_BUT_YOUR"},
      {kEmail, "", "a", "a", true, "LOL_PLEASE_ENTER_YOUR_2"},
      {kEmail, "ann", "a", "a", false, "LOL_SORRY_BUT_YOU"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    tazzle_test::RoutedLines().clear();
    web->CreateAccount(c.email, c.user, c.password, c.retyped, c.terms, false);
    EXPECT_EQ(Game(), std::vector<std::string>({Box(c.key, "Game::OpenPopUp(popup_register)")}));
  }
  // A placed box is reopened where it stood.
  tazzle_test::RoutedLines().clear();
  web->CreateAccount("", "", "", "", false, true);
  EXPECT_EQ(Game(), std::vector<std::string>(
                        {Box("LOL_PLEASE_ENTER_A", "Game::OpenPopUpSoft(popup_register, 543, 371)")}));
  EXPECT_TRUE(server.Requests().empty());

  // A one-character password given twice passes: the account is made and
  // logged in, and the account box waits for that login.
  tazzle_test::RoutedLines().clear();
  // Filled by hand so that the later check for an empty password proves that a successful sign-up
  // clears it.
  web->GetRegisterForm().password = "x";
  web->CreateAccount(kEmail, "ann", "x", "x", true, false);
  // Read before any update: the connecting box must open within the call itself. Using at() makes
  // an empty list a reported failure.
  EXPECT_EQ(Game().at(0), "OpenPopUp(\"popup_connecting\", \"" + GetLocalizedText("LOL_CREATING_AN_ACCOUNT...") +
                              "\", \"\")");
  // The interface must not be idle between the sign-up and the login that follows it, or the login
  // checks below would run too early.
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE((scene.log.Count("Register successful!") > 0));
  EXPECT_TRUE((scene.log.Count("Login successful!") > 0));
  EXPECT_TRUE(web->IsLoggedIn());
  EXPECT_TRUE(tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->registeredUser);
  EXPECT_TRUE(web->GetRegisterForm().password.empty());
  const std::vector<std::string> lines = Game();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines.back(), "OpenPopUp(\"popup_messagebox\", \"" + GetLocalizedText("LOL_YOUR_ACCOUNT_HAS") +
                              "\", \"Game::SkipRegisteration()\", \"" + GetLocalizedText("LOL_NEW_ACCOUNT!") +
                              "\" )");
  // The login after the sign-up opened no connecting box of its own.
  int connecting = 0;
  // Each matching line adds one, so the total is the number of connecting boxes; the one expected
  // is the sign-up's own, first in the list.
  for (const std::string& line : lines) connecting += line.find("popup_connecting") != std::string::npos;
  EXPECT_EQ(connecting, 1);
}

TEST_F(WebInterfaceTest, AnUploadWaitsForTheLoginAndAFailedLoginKeepsItWaiting) {
  AddAccount();
  // Logged out, this opens the login form and keeps the upload as a pending command; the blank in
  // the path must survive until the command is run.
  web->UploadLevel("/levels/my level.png");
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_login\")"}));
  // An upload submit while logged out does nothing.
  web->StartUpload("/levels/my level.png", "name", "", "");
  EXPECT_TRUE(web->IsIdle());

  tazzle_test::RoutedLines().clear();
  web->Login(kEmail, "wrong", false);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE((scene.log.Count("Login failed :(") > 0));
  EXPECT_EQ(Game().back(), Box("LOL_SORRY,_EMAIL_ADDRESS", "Game::OpenPopUp(popup_login)"));
  // The kept command names its task with "Game::". Once run, it is recorded under that task
  // without the prefix, as the list after the good login shows.
  EXPECT_EQ(web->GetPendingCommand(), "Game::OpenPopUp(\"popup_upload\", \"/levels/my level.png\")");

  tazzle_test::RoutedLines().clear();
  web->Login(kEmail, kPassword, false);
  ASSERT_TRUE(StepUntilIdle());
  // The whole list is compared because the order counts: the connecting box has to be closed
  // before the upload form opens, or the close would hit the form.
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_connecting\", \"" +
                                                  GetLocalizedText("LOL_CONNECTING_TO...") + "\", \"" + kEmail +
                                                  "\")",
                                              "ClosePopUp()", "RefreshLogin()", "RefreshLogin()",
                                              "OpenPopUp(\"popup_upload\", \"/levels/my level.png\")"}));
  EXPECT_TRUE(web->GetPendingCommand().empty());
  // The log was never cleared in this test, so this covers both the failed login and the good one.
  for (const auto& line : scene.log.lines) EXPECT_EQ(line.first.find(kPassword), std::string::npos) << line.first;
}

TEST_F(WebInterfaceTest, ALoginResultThatComesWhileASignUpIsAwaitedIsALogin) {
  AddAccount();
  web->GetUserInfo().email = kEmail;
  web->GetUserInfo().passwordHash = tazzle::MD5Hex(kPassword);
  web->GetUserInfo().rememberMe = true;
  // Starts a login from the remembered digest. No update runs before the sign-up below, so both
  // requests are awaited at once and each result has to be matched by its kind.
  web->AutoLogin();
  web->CreateAccount("bob@example.org", "bob", "pw", "pw", true, false);
  EXPECT_TRUE(web->IsAwaitingLogin());
  EXPECT_TRUE(web->IsAwaitingAccount());
  ASSERT_TRUE(StepUntilIdle());
  // Both ended as what they were: two successful logins (the remembered one
  // and the new account's), one account.
  EXPECT_EQ(scene.log.Count("Register successful!"), 1);
  EXPECT_EQ(scene.log.Count("Login successful!"), 2);
}

TEST_F(WebInterfaceTest, AStalledSignUpEndsInItsFailureBox) {
  // The fault stays set on the server until it is replaced, so it must be reset before the request
  // that is meant to succeed.
  server.SetFault("stall");
  web->CreateAccount(kEmail, "ann", "pw", "pw", true, false);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE((scene.log.Count("Register failed :[") > 0));
  // The login that follows a sign-up may start only after a success.
  EXPECT_FALSE((scene.log.Count("Login successful!") > 0));
  server.SetFault("none");
  // The next good request works.
  web->CreateAccount(kEmail, "ann", "pw", "pw", true, false);
  ASSERT_TRUE(StepUntilIdle());
  EXPECT_TRUE((scene.log.Count("Register successful!") > 0));
}

TEST_F(WebInterfaceTest, ADownloadThatNeverDeliversFailsAfterMoreThanTwentySeconds) {
  LogIn();
  // Set only after LogIn(), whose own request would otherwise stall too.
  server.SetFault("stall");
  web->DownloadAndPlayLevel("abc");
  ASSERT_TRUE(web->IsAwaitingDownload());
  // A second request for the same level starts no second download.
  web->DownloadAndPlayLevel("abc");
  // The limit is exclusive: with exactly this much time gone the download is still awaited, and
  // one millisecond more ends it.
  scene.clock->Advance(CWebInterface::kDownloadTimeoutMilliseconds);
  web->Update();
  EXPECT_TRUE(web->IsAwaitingDownload());
  EXPECT_FALSE((scene.log.Count("Download failed :(") > 0));
  scene.clock->Advance(1);
  web->Update();
  EXPECT_FALSE(web->IsAwaitingDownload());
  EXPECT_TRUE((scene.log.Count("Download failed :(") > 0));
  EXPECT_EQ(Game().back(), Box("LOL_SORRY,_DOWNLOAD_FAILED", "Game::ClosePopUp()"));
  // The worker may reach the server only now on a loaded machine.
  int downloads = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // A pass is made only while the count is zero, so no request is added twice, and two downloads
  // seen in one pass give 2 and fail the check below.
  while (downloads == 0 && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& request : server.Requests())
      downloads += request.find("api_download.php") != std::string::npos;
    if (downloads == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(downloads, 1);
  server.SetFault("none");
}

// The bytes of a small level picture.
std::string LevelPng(const std::string& folder) {
  const std::string level = "<Level version=\"1.8.0\"><World><Bodies/></World></Level>";
  const unsigned char clear[4] = {0, 0, 0, 0};
  const std::string file = folder + "/made.png";
  // The level travels as a text entry of a picture with a single pixel. The checksum is the
  // 32-character digest of that same text, so the two must be written from one string.
  vemo::WritePngFile(file, 1, 1, clear, {{"TazzleLevel", level}, {"Checksum", vemo::DigestString(level, 32)}});
  return tazzle_test::ReadWholeFile(file);
}

// The files of the per-user cache folder.
std::vector<std::string> CacheFolderFiles() {
  std::vector<std::string> files;
  std::error_code ignored;
  // The error code makes a missing folder give an empty list instead of an exception. The order of
  // entries is unspecified, so comparing the result directly suits a list of at most one file.
  for (const auto& entry : std::filesystem::directory_iterator(vemo::GetWritePath("cache/"), ignored))
    files.push_back(entry.path().string());
  return files;
}

TEST_F(WebInterfaceTest, ALevelIsDownloadedOnceAndThenOpenedFromTheCache) {
  LogIn();
  const std::string bytes = LevelPng(scene.env.Path());
  server.PutLevel("lvl_1", bytes);
  web->DownloadAndPlayLevel("lvl_1");
  EXPECT_EQ(Game().back(), "OpenPopUp(\"popup_connecting\", \"" + GetLocalizedText("LOL_DOWNLOADING_LEVEL...") +
                               "\", \"lvl_1\")");
  ASSERT_TRUE(StepUntilIdle());
  tazzle::CWebFileCache* cache = tazzle::CWebFileCache::Get();
  const std::string file = cache->Find("tz://lvl_1");
  ASSERT_TRUE(cache->Exists("tz://lvl_1"));
  // rfind() with position 0 can match only at the start, so this says that the path begins with
  // the cache folder.
  EXPECT_EQ(file.rfind(vemo::GetWritePath("cache/"), 0), 0u) << file;
  EXPECT_EQ(Game().back(), "DragNDropFile(\"" + file + "\")");
  EXPECT_EQ(tazzle_test::ReadWholeFile(file), bytes);
  // Fetching this list is itself a request to the server; the comparison below relies on such test
  // pages not being listed.
  const size_t requests = server.Requests().size();
  tazzle_test::RoutedLines().clear();
  web->DownloadAndPlayLevel("lvl_1");
  EXPECT_EQ(Game(), std::vector<std::string>({"DragNDropFile(\"" + file + "\")"}));
  EXPECT_TRUE(web->IsIdle());
  EXPECT_EQ(server.Requests().size(), requests);

  // A truncated download, and a complete one that is no level picture,
  // leave nothing in the cache and show the failure box.
  server.PutLevel("lvl_2", bytes);
  server.PutLevel("lvl_3", "level bytes");
  for (const char* id : {"lvl_2", "lvl_3"}) {
    SCOPED_TRACE(id);
    // Set anew for each id: lvl_2 is good content cut short, while lvl_3 must arrive whole, so
    // that only its content can be the reason for the refusal.
    server.SetFault(std::string(id) == "lvl_2" ? "truncated" : "none");
    scene.log.Clear();
    tazzle_test::RoutedLines().clear();
    web->DownloadAndPlayLevel(id);
    ASSERT_TRUE(StepUntilIdle());
    EXPECT_TRUE((scene.log.Count("Download failed :(") > 0));
    EXPECT_EQ(Game().back(), Box("LOL_SORRY,_DOWNLOAD_FAILED", "Game::ClosePopUp()"));
    EXPECT_EQ(cache->Find(std::string("tz://") + id), "");
    // Only the file of lvl_1 may remain, so a partial or temporary file under any other name is
    // caught too.
    EXPECT_EQ(CacheFolderFiles(), std::vector<std::string>({file}));
  }
  server.SetFault("none");
}

// Level pictures made by the service itself, with its checksums: one of
// this game, one saved by a newer game (it opens all the same), and a newer
// one whose level does not read or whose checksum fails (the box tells why).
TEST_F(WebInterfaceTest, SharedLevelsOfTheServiceOpenAndANewerOneSaysWhyItCannot) {
  LogIn();
  const std::string level = "<Level version=\"1.8.0\"><World><Bodies/></World></Level>";
  // Plain text and not a text key: the version in it is that of the failing newer cases, and has
  // to change with them.
  const std::string newerBox =
      Box("The level requires newer version of the game: 00.01.00", "Game::ClosePopUp()");
  const std::string failedBox = Box("LOL_SORRY,_DOWNLOAD_FAILED", "Game::ClosePopUp()");
  // For a level that cannot open, the saved version picks the box: 00.01.00 gives the text about a
  // newer game, 00.00.55 the general failure. An intact level opens even when its version,
  // 00.00.56, is newer.
  const struct {
    const char* id;
    std::string xml;
    const char* version;
    bool wrongChecksum;
    bool opens;
    std::string box;
  } kCases[] = {
      {"same", level, "00.00.55", false, true, ""},
      {"newer", level, "00.00.56", false, true, ""},
      {"newer_broken", "no level here", "00.01.00", false, false, newerBox},
      {"same_broken", "no level here", "00.00.55", false, false, failedBox},
      {"newer_corrupted", level, "00.01.00", true, false, newerBox},
      {"same_corrupted", level, "00.00.55", true, false, failedBox},
  };
  tazzle::CWebFileCache* cache = tazzle::CWebFileCache::Get();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    // The server's page gives each picture a matching checksum, so a wrong one has to be built
    // here. It keeps the usual 32 characters, so the content of the checksum is at fault and not
    // its length.
    if (c.wrongChecksum) {
      const unsigned char clear[4] = {0, 0, 0, 0};
      const std::string file = scene.env.Path() + "/corrupted.png";
      vemo::WritePngFile(file, 1, 1, clear,
                         {{"TazzleLevel", c.xml},
                          {"Checksum", std::string(32, 'x')},
                          {"TazzleVersion", c.version}});
      server.PutLevel(c.id, tazzle_test::ReadWholeFile(file));
    } else {
      server.PutSharedLevel(c.id, c.xml, c.version);
    }
    tazzle_test::RoutedLines().clear();
    web->DownloadAndPlayLevel(c.id);
    ASSERT_TRUE(StepUntilIdle());
    const std::string key = std::string("tz://") + c.id;
    if (c.opens) {
      const std::string file = cache->Find(key);
      // The expected name is computed by the server, so the client's naming of cache files is
      // checked against a second implementation.
      EXPECT_EQ(file, vemo::GetWritePath("cache/" + server.CacheName(key) + ".png"));
      EXPECT_TRUE(cache->Exists(key));
      EXPECT_EQ(Game().back(), "DragNDropFile(\"" + file + "\")");
    } else {
      EXPECT_EQ(cache->Find(key), "");
      EXPECT_EQ(Game().back(), c.box);
    }
  }
}

TEST_F(WebInterfaceTest, RefusedIdsMakeNoRequestAndAnUploadLinksToItsPage) {
  LogIn();
  // Each refused id gives the failure box alone, with no connecting box before it. A quote, for
  // one, would end the quoted argument in the script line that carries the id.
  for (const char* id : {"a\"b", "", "../x", "a b"}) {
    SCOPED_TRACE(id);
    tazzle_test::RoutedLines().clear();
    web->DownloadAndPlayLevel(id);
    EXPECT_EQ(Game(), std::vector<std::string>({Box("LOL_SORRY,_DOWNLOAD_FAILED", "Game::ClosePopUp()")}));
    EXPECT_TRUE(web->IsIdle());
  }
  for (const std::string& request : server.Requests())
    EXPECT_EQ(request.find("api_download.php"), std::string::npos);

  tazzle_test::RoutedLines().clear();
  // Called directly, with no upload behind it. Here the quote is dropped and the id is not
  // refused: 12"34 becomes 1234 in the link.
  web->OnUploadDone("12\"34");
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_messagebox\", \"" +
                                                  GetLocalizedText("LOL_YOUR_LEVEL_HAS") +
                                                  "\", \"Game::ClosePopUp()\", \"" +
                                                  GetLocalizedText("LOL_LEVEL_SHARED!") + "\", \"" +
                                                  server.Base() + "view.php?id=1234\")"}));
  // Logged out, a play request waits for the login with the cleaned id.
  CWebApiData::SetSingletonPtr(new CWebApiData);
  tazzle_test::RoutedLines().clear();
  web->DownloadAndPlayLevel("abc-9");
  EXPECT_EQ(web->GetPendingCommand(), "Game::DownloadAndPlayLevel(\"abc-9\")");
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_login\")"}));
}

TEST_F(WebInterfaceTest, AutoLoginStaysQuietOfflineAndAsksForALoginWithoutAMemory) {
  tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = true;
  web->AutoLogin();
  EXPECT_TRUE(Game().empty());
  tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = false;
  web->AutoLogin();
  EXPECT_EQ(Game(), std::vector<std::string>({"OpenPopUp(\"popup_login\")"}));
  // Remember me without a digest: the login is refused before any request.
  tazzle_test::RoutedLines().clear();
  // The e-mail is there but no digest, so the box is the same one that a login form without a
  // password gets.
  web->GetUserInfo().email = kEmail;
  web->GetUserInfo().rememberMe = true;
  web->AutoLogin();
  EXPECT_EQ(Game(), std::vector<std::string>({Box("LOL_PLEASE_ENTER_YOUR", "Game::OpenPopUp(popup_login)")}));
  // Covers all three calls above: offline, nothing remembered, and a memory without a digest.
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
