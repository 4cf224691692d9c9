/*
 * Drives the game's client of its web service against a local test server and checks both ends:
 * what the client reports and what the server got. The client's calls start work on other threads;
 * Poll then takes in finished results, and the accessors and Take calls give them out, so a test
 * has to poll before it looks. The fixture ties the two together through a scrambled settings file
 * in a home folder of its own, written before the client is made. The last two tests read such
 * settings files alone, without a server.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/loglines.h"
#include "tazzle_full/buildsettings.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "tazzle_full/web/webprotocol.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/threads/threads.h"
#include "vemo/utils/scrambler/scrambler.h"

namespace {

using tazzle::CWebApiData;
using tazzle_test::CScopedHome;
using tazzle_test::CWebTestServer;
using tazzle_test::FolderEntries;
using tazzle_test::ReadWholeFile;
using tazzle_test::WriteWholeFile;

// Holds a space and a letter outside ASCII, so an encoding slip on the way to the digest would
// show as a failed login.
const char kPassword[] = "s3cret pässword";

void WriteServerSettings(const std::string& home, const std::string& body) {
  std::filesystem::create_directories(home + "/.Tazzle/updates");
  WriteWholeFile(home + "/.Tazzle/updates/server.xml", body);
}

std::string ScrambledSettings(const std::string& address, const std::string& update) {
  return "<Server crypted=\"1\">\n  <ServerAddress>" + vemo::ScrambleText(address, tazzle::kServerAddressKey) +
         "</ServerAddress>\n  <UpdateServer>" + vemo::ScrambleText(update, tazzle::kServerAddressKey) +
         "</UpdateServer>\n</Server>\n";
}

// Polls as the web interface does, until a result came or 20 s passed.
bool PollUntilResult(CWebApiData* api) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // The first true ends the wait; results that finish later stay for the next Poll, so a test
    // that wants several at once waits for the threads first.
    if (api->Poll()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class WebApiData : public ::testing::Test {
 protected:
  // The order matters: the HTTP layer first, then the server, then the settings file with the
  // server's address, and the client last, so that it can find that address.
  void SetUp() override {
    tazzle::InitHttp();
    mySaved = tazzle::GetHttpSettings();
    tazzle::CHttpSettings quick = mySaved;
    // The settings hold for more than this test, so the old ones are put back in TearDown. Two
    // seconds let the server's stall fault end well inside the 20 s of PollUntilResult.
    quick.stallSeconds = 2;
    tazzle::SetHttpSettings(quick);
    ASSERT_TRUE(myServer.Started());
    WriteServerSettings(myHome.Path(), ScrambledSettings(myServer.Base(), myServer.Base() + "update.php"));
    CWebApiData::SetSingletonPtr(new CWebApiData);
    myApi = CWebApiData::GetSingletonPtr();
    myCache = myHome.Path() + "/.Tazzle/cache";
    std::filesystem::create_directories(myCache);
  }
  void TearDown() override {
    // Worker threads may still be using the client, so they have to end before it is dropped.
    EXPECT_TRUE(vemo::WaitForThreads(20000));
    CWebApiData::SetSingletonPtr(nullptr);
    tazzle::SetHttpSettings(mySaved);
    // Undoes StopRequests, which would otherwise leave transfers refused for the next test.
    tazzle::ResumeHttpTransfers();
    tazzle::ShutdownHttp();
  }

  // Makes the account at the server and logs in with the typed password.
  void LogIn() {
    myUserId = myServer.AddAccount("ann%40example.org", tazzle::MD5Hex(kPassword), "ann");
    myApi->Login("ann@example.org", kPassword);
    ASSERT_TRUE(PollUntilResult(myApi));
    ASSERT_TRUE(myApi->GetUserData().loggedIn);
  }

  std::string LastRequest() const {
    const auto requests = myServer.Requests();
    return requests.empty() ? std::string() : requests.back();
  }

  CScopedHome myHome;
  CWebTestServer myServer;
  tazzle::CHttpSettings mySaved;
  CWebApiData* myApi = nullptr;
  std::string myCache;
  std::string myUserId;
};

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The same sign-up is sent twice: the first makes the account, the second meets it and is refused
// with the server's text.
TEST_F(WebApiData, SignUpPostsItsFieldsAndReportsSuccessThenRefusal) {
  myApi->CreateAccount("bob@example.org", "bob", tazzle::MD5Hex(kPassword));
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_SUCCESS);
  EXPECT_FALSE(myApi->GetRequestStatus().data.empty());
  EXPECT_FALSE(myApi->GetRequestError().failed);
  const std::string request = LastRequest();
  EXPECT_TRUE(Holds(request, "\"order\": [\"email\", \"user\", \"pass\", \"subjoin\"]")) << request;
  EXPECT_TRUE(Holds(request, "\"pass\": \"" + tazzle::MD5Hex(kPassword) + "\"")) << request;
  EXPECT_TRUE(Holds(request, "\"subjoin\": \"1\"")) << request;

  myApi->CreateAccount("bob@example.org", "bob", tazzle::MD5Hex(kPassword));
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_REFUSED);
  EXPECT_TRUE(myApi->GetRequestError().failed);
  EXPECT_EQ(myApi->GetRequestError().message, "* That address is already in use\n");
}

TEST_F(WebApiData, LoginPollsOnceAndKeepsTheAccountUntilAFailedLogin) {
  // Poll is true only when it took in something new: false before any request, and false again
  // once LogIn's own polling has taken the login's result.
  EXPECT_FALSE(myApi->Poll());
  LogIn();
  EXPECT_FALSE(myApi->Poll());
  const CWebApiData::CUserData& user = myApi->GetUserData();
  EXPECT_EQ(user.id, myUserId);
  EXPECT_EQ(user.session.size(), 32u);
  EXPECT_EQ(user.userName, "ann");
  EXPECT_EQ(user.email, "ann@example.org");
  EXPECT_FALSE(user.loginFailed);
  const std::string request = LastRequest();
  EXPECT_TRUE(Holds(request, "\"order\": [\"email\", \"pass\", \"sublogin\"]")) << request;
  EXPECT_TRUE(Holds(request, "\"sublogin\": \"1\"")) << request;
  // Poll has moved the login into the list of finished requests, where it stays until taken.
  const auto finished = myApi->TakeFinishedRequests();
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0].kind, CWebApiData::RequestKind::kLogin);

  myApi->LoginWithHash("ann@example.org", tazzle::MD5Hex("wrong"));
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_FALSE(myApi->GetUserData().loggedIn);
  EXPECT_TRUE(myApi->GetUserData().loginFailed);
  EXPECT_EQ(myApi->GetUserData().session, "");
  EXPECT_EQ(myApi->GetUserData().errorMessage, "Unknown error happened");
}

TEST_F(WebApiData, TwoPartUploadSendsBothPartsAndGivesTheServicesId) {
  LogIn();
  const std::string level = myHome.Path() + "/level_tzl.png";
  // 16 x 12 pixels of four bytes make 768 bytes. The upload needs a real picture, as its second
  // part carries a thumbnail made from it.
  const std::vector<unsigned char> pixels(16 * 12 * 4, 200);
  ASSERT_TRUE(vemo::WritePngFile(level, 16, 12, pixels.data(), vemo::PngTexts{{"TazzleLevel", "x"}}));
  myApi->UploadLevel(level, "My level", "A short one", "");
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_SUCCESS);
  const std::string levelId = myApi->GetRequestStatus().data;
  ASSERT_FALSE(levelId.empty());
  // The file sent is the level rewritten with the upload's id.
  EXPECT_EQ(myServer.Page("_test/uploads"),
            levelId + " My level " + std::to_string(std::filesystem::file_size(level)) + "\n");
  vemo::PngImage sent;
  ASSERT_EQ(vemo::DecodePngFile(level, &sent), 0);
  ASSERT_EQ(sent.texts.size(), 4u);
  EXPECT_EQ(sent.texts[2], (std::pair<std::string, std::string>("LevelName", "My level")));

  const auto requests = myServer.Requests();
  ASSERT_GE(requests.size(), 3u);
  const std::string one = requests[requests.size() - 2], two = requests.back();
  EXPECT_TRUE(Holds(one, "\"order\": [\"id\", \"session\", \"levelname\", \"description\", \"subupload_part1\"]"))
      << one;
  EXPECT_TRUE(Holds(two, "\"order\": [\"id\", \"session\", \"upload_id\", \"upload_session\", "
                         "\"subupload_part2\", \"file\", \"thumbnail\"]"))
      << two;
  EXPECT_TRUE(Holds(two, "tz_th.png")) << two;

  // Part one failing in its transfer: the error alone, the result stays.
  myServer.SetFault("503");
  myApi->UploadLevel(level, "Again", "", "");
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(myApi->GetRequestError().message, "HTTP error 503");
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_SUCCESS);
  EXPECT_EQ(myApi->GetRequestStatus().data, levelId);
}

TEST_F(WebApiData, UploadWithoutLoginLogsAndGivesNoResult) {
  vemo_test::CLogLines log;
  myApi->UploadLevel(myHome.Path() + "/x.png", "n", "d", "t");
  // Waiting for the threads first makes the false from Poll mean that there is no result, and not
  // that it is still on its way. The refusal happens in the client: the server sees no request.
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  EXPECT_FALSE(myApi->Poll());
  EXPECT_EQ(log.CountOf("You have to be logged in to upload levels"), 1);
  EXPECT_TRUE(myServer.Requests().empty());
}

TEST_F(WebApiData, DownloadsFinishedBeforeOnePollComeBackInOrder) {
  LogIn();
  myServer.PutLevel("first", "FIRST");
  myServer.PutLevel("second", "SECOND");
  const std::string a = myCache + "/a.png", b = myCache + "/b.png";
  // The wait after each download fixes which finishes first, so the list must read b, then a. One
  // Poll takes in both.
  myApi->DownloadFile(myApi->GetDownloadUrl("second"), b);
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  myApi->DownloadFile(myApi->GetDownloadUrl("first"), a);
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  ASSERT_TRUE(myApi->Poll());
  EXPECT_EQ(myApi->TakeDownloadedFiles(), (std::vector<std::string>{b, a}));
  EXPECT_TRUE(myApi->TakeDownloadedFiles().empty());
  EXPECT_EQ(ReadWholeFile(a), "FIRST");
  EXPECT_EQ(ReadWholeFile(b), "SECOND");
}

TEST_F(WebApiData, ALevelIdWithAmpersandAndEqualsIsOneValue) {
  LogIn();
  // Sent as it is, this id would split into two values, level_id=7 and level_id=8=9. Encoded it is
  // 7%26level_id%3D8%3D9, and the server reads one value back.
  const std::string levelId = "7&level_id=8=9";
  myServer.PutLevel(tazzle::PercentEncode(levelId), "ODD");
  const std::string target = myCache + "/odd.png";
  myApi->DownloadFile(myApi->GetDownloadUrl(levelId), target);
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(ReadWholeFile(target), "ODD");
  EXPECT_TRUE(Holds(LastRequest(), "\"level_id\": [\"7&level_id=8=9\"]")) << LastRequest();
}

TEST_F(WebApiData, ResultsReadyBeforeOnePollKeepTheirOwnErrors) {
  LogIn();
  myApi->CreateAccount("ann@example.org", "ann", tazzle::MD5Hex(kPassword));
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  myApi->DownloadFile(myApi->GetDownloadUrl("none-such"), myCache + "/none.png");
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  myApi->LoginWithHash("ann@example.org", tazzle::MD5Hex(kPassword));
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  // Nothing polls between the three requests, so this one Poll takes in a refused sign-up, a
  // failed download and a good login, in that order. Each must carry its own error and not the
  // last one's.
  ASSERT_TRUE(myApi->Poll());
  const auto finished = myApi->TakeFinishedRequests();
  ASSERT_EQ(finished.size(), 4u);  // the first login too
  EXPECT_EQ(finished[1].kind, CWebApiData::RequestKind::kCreateAccount);
  EXPECT_EQ(finished[1].result.status, CWebApiData::REQUEST_REFUSED);
  EXPECT_TRUE(finished[1].error.failed);
  EXPECT_EQ(finished[2].kind, CWebApiData::RequestKind::kDownload);
  EXPECT_EQ(finished[2].error.message, "HTTP error 404");
  EXPECT_EQ(finished[3].kind, CWebApiData::RequestKind::kLogin);
  EXPECT_FALSE(finished[3].error.failed);
  // The accessors: the latest of each kind.
  EXPECT_TRUE(myApi->GetUserData().loggedIn);
  // The status is still the sign-up's, as neither the download nor the login sets it, while the
  // error is that of the login, which finished last and had none.
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_REFUSED);
  EXPECT_FALSE(myApi->GetRequestError().failed);
}

long MaxResidentKilobytes() {
  rusage usage;
  // Linux gives the peak in kilobytes. It never falls, so the difference of two readings shows how
  // far the peak rose between them.
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The server's faults, each answered to a download: a failed result within
// the time-outs, no file left behind, the earlier file untouched, and a
// later good download works.
TEST_F(WebApiData, FaultyDownloadsFailCleanlyAndTheNextOneWorks) {
  LogIn();
  myServer.PutLevel("good", "GOOD");
  const std::string target = myCache + "/level.png";
  const char* kModes[] = {"404", "500", "503", "truncated", "huge", "stall", "redirect_file", "redirect_http"};
  const long residentBefore = MaxResidentKilobytes();
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    // Written anew in each round, as the good download at the end of the last one replaced it.
    WriteWholeFile(target, "EARLIER");
    myServer.SetFault(mode);
    const auto start = std::chrono::steady_clock::now();
    myApi->DownloadFile(myApi->GetDownloadUrl("good"), target);
    ASSERT_TRUE(PollUntilResult(myApi));
    // The stall fault is cut off by the fixture's two-second limit; fifteen is a wide margin and
    // still below the 20 s of PollUntilResult.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_TRUE(myApi->GetRequestError().failed);
    EXPECT_FALSE(myApi->GetRequestError().message.empty());
    EXPECT_TRUE(myApi->TakeDownloadedFiles().empty());
    EXPECT_EQ(ReadWholeFile(target), "EARLIER");
    // A half-written download left under another name would show here as a second entry.
    EXPECT_EQ(FolderEntries(myCache), std::vector<std::string>{"level.png"});

    myServer.SetFault("none");
    myApi->DownloadFile(myApi->GetDownloadUrl("good"), target);
    ASSERT_TRUE(PollUntilResult(myApi));
    EXPECT_FALSE(myApi->GetRequestError().failed);
    EXPECT_EQ(myApi->TakeDownloadedFiles(), std::vector<std::string>{target});
    EXPECT_EQ(ReadWholeFile(target), "GOOD");
  }
  // The 500 MB body never came near memory.
  EXPECT_LT(MaxResidentKilobytes() - residentBefore, 100 * 1024);
}

TEST_F(WebApiData, BadRepliesToTheFormsFailAndTheNextLoginWorks) {
  myServer.AddAccount("ann%40example.org", tazzle::MD5Hex(kPassword), "ann");
  myServer.SetFault("garbage");
  myApi->Login("ann@example.org", kPassword);
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_FALSE(myApi->GetUserData().loggedIn);
  myApi->CreateAccount("x@example.org", "x", tazzle::MD5Hex("x"));
  ASSERT_TRUE(PollUntilResult(myApi));
  // A reply that came but cannot be understood counts as a refusal. A failed transfer gives
  // REQUEST_NONE below and so clears the refusal, unlike a failed first part of an upload, which
  // leaves the earlier status.
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_REFUSED);
  // A sign-up whose transfer failed was never judged: status 0.
  myServer.SetFault("500");
  myApi->CreateAccount("x@example.org", "x", tazzle::MD5Hex("x"));
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_EQ(myApi->GetRequestStatus().status, CWebApiData::REQUEST_NONE);
  EXPECT_EQ(myApi->GetRequestError().message, "HTTP error 500");
  myServer.SetFault("none");
  myApi->Login("ann@example.org", kPassword);
  ASSERT_TRUE(PollUntilResult(myApi));
  EXPECT_TRUE(myApi->GetUserData().loggedIn);
}

TEST_F(WebApiData, NoLogLineHoldsThePasswordItsDigestOrTheSession) {
  vemo_test::CLogLines log;
  myApi->CreateAccount("ann@example.org", "ann", tazzle::MD5Hex(kPassword));
  ASSERT_TRUE(PollUntilResult(myApi));
  myApi->Login("ann@example.org", kPassword);
  ASSERT_TRUE(PollUntilResult(myApi));
  const std::string session = myApi->GetUserData().session;
  ASSERT_FALSE(session.empty());
  const std::string level = myHome.Path() + "/l.png";
  WriteWholeFile(level, "PNG");
  myApi->UploadLevel(level, "n", "d", "t");
  ASSERT_TRUE(PollUntilResult(myApi));
  const std::string levelId = myApi->GetRequestStatus().data;
  myApi->DownloadFile(myApi->GetDownloadUrl(levelId), myCache + "/l.png");
  ASSERT_TRUE(PollUntilResult(myApi));
  // Failures log too: a missing level and a broken server.
  myApi->DownloadFile(myApi->GetDownloadUrl("missing"), myCache + "/m.png");
  ASSERT_TRUE(PollUntilResult(myApi));
  myServer.SetFault("500");
  myApi->Login("ann@example.org", kPassword);
  ASSERT_TRUE(PollUntilResult(myApi));
  ASSERT_TRUE(vemo::WaitForThreads(20000));
  EXPECT_GE(log.lines.size(), 2u);
  // The service got the digest, never the typed password. (The upload's
  // second part is not sent: "PNG" is no picture, so no thumbnail is made,
  // and a form whose file cannot be read is refused before it goes out.)
  const auto requests = myServer.Requests();
  // Sign-up, login, the upload's first part, two downloads and the last login make six;
  // requests[0] is the sign-up, which carries the digest.
  ASSERT_GE(requests.size(), 6u);
  EXPECT_TRUE(Holds(requests[0], tazzle::MD5Hex(kPassword)));
  for (const std::string& request : requests) EXPECT_FALSE(Holds(request, "s3cret")) << request;
  for (const std::string& line : log.Texts()) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(Holds(line, kPassword));
    EXPECT_FALSE(Holds(line, tazzle::MD5Hex(kPassword)));
    EXPECT_FALSE(Holds(line, session));
    EXPECT_FALSE(Holds(line, "session="));
  }
}

TEST_F(WebApiData, StopRequestsEndsARunningTransferAndRefusesNewOnes) {
  myServer.SetFault("stall");
  tazzle::CHttpSettings slow = tazzle::GetHttpSettings();
  // With 60 s the stall limit cannot end the transfer in time, so a quick end below is
  // StopRequests' doing.
  slow.stallSeconds = 60;
  tazzle::SetHttpSettings(slow);
  myApi->Login("ann@example.org", kPassword);
  // Gives the login time to get its transfer under way, so that there is one to stop.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(myApi->StopRequests(2000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  // Refused without leaving a thread at work: none runs after the stop, and this call must not add
  // one.
  myApi->Login("ann@example.org", kPassword);
  EXPECT_EQ(vemo::RunningThreadCount(), 0);
}

TEST(ServerConfig, SettingsFileForms) {
  tazzle::InitHttp();
  struct Case {
    std::string body;
    const char* serverAddress;
    const char* updateServer;
  };
  const std::string scrambledA = vemo::ScrambleText("https://a.example/", tazzle::kServerAddressKey);
  const std::string scrambledU = vemo::ScrambleText("https://u.example/up", tazzle::kServerAddressKey);
  // Four forms: marked as scrambled; without the mark and under another root; marked as plain and
  // taken as written; and no XML at all, which gives two empty addresses. A missing UpdateServer
  // gives an empty text too.
  const Case kCases[] = {
      {"<Server crypted=\"1\"><ServerAddress>" + scrambledA + "</ServerAddress><UpdateServer>" + scrambledU +
           "</UpdateServer></Server>",
       "https://a.example/", "https://u.example/up"},
      // No attribute: the addresses are deciphered all the same.
      {"<Other><ServerAddress>" + scrambledA + "</ServerAddress></Other>", "https://a.example/", ""},
      {"<Server crypted=\"0\"><ServerAddress>https://plain/</ServerAddress>"
       "<UpdateServer>https://plain/u</UpdateServer></Server>",
       "https://plain/", "https://plain/u"},
      {"not xml at all", "", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.body);
    // A new home for each case, so no settings file of the case before is found.
    CScopedHome home;
    WriteServerSettings(home.Path(), c.body);
    const tazzle::CServerConfig read = tazzle::ReadServerConfig();
    EXPECT_EQ(read.serverAddress, c.serverAddress);
    EXPECT_EQ(read.updateServer, c.updateServer);
  }
  tazzle::ShutdownHttp();
}

TEST(ServerConfig, ShippedSettingsNameHttpsAddresses) {
  // Nothing writes a server.xml into this home, so the addresses have to come from the working
  // folder, which is the shipped game's for the length of this read.
  CScopedHome home;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(TAZZLE_SHIPPED_GAME_DIR);
  const tazzle::CServerConfig shipped = tazzle::ReadServerConfig();
  // The working folder belongs to the whole process, so it is put back before the checks.
  std::filesystem::current_path(previous);
  EXPECT_EQ(shipped.serverAddress.compare(0, 8, "https://"), 0) << shipped.serverAddress;
  EXPECT_EQ(shipped.serverAddress.back(), '/');
  EXPECT_EQ(shipped.updateServer.compare(0, 8, "https://"), 0) << shipped.updateServer;
}

}  // namespace
