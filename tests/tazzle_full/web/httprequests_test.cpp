/*
 * Runs the HTTP request functions against a local test server and checks both ends: the reply,
 * error or file that the caller gets, and the requests that the server recorded. Most tests set a
 * fault on the server, make one request, and then look at the error info and at what is left on
 * disk. The HTTP settings and the abort state are shared by the whole process, so the fixture
 * saves, shortens and restores them around each test. The HTTPS tests do without the fixture and
 * must start up, restore and shut down by themselves.
 */
#include "tazzle_full/web/http/httprequests.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/loglines.h"
#include "tazzle_full/web/webtestserver.h"

namespace {

using tazzle_test::CScopedHome;
using tazzle_test::CWebTestServer;
using tazzle_test::FolderEntries;
using tazzle_test::ReadWholeFile;
using tazzle_test::WriteWholeFile;

// Short time-outs, so that a stalled reply fails within seconds.
class HttpRequests : public ::testing::Test {
 protected:
  // The current settings are saved before anything is changed, and the quick ones start as a copy
  // of them, so the fields not named here keep their usual values. If the server does not start,
  // the fatal check keeps the test body from running, while TearDown still runs.
  void SetUp() override {
    tazzle::InitHttp();
    mySaved = tazzle::GetHttpSettings();
    tazzle::CHttpSettings quick = mySaved;
    quick.connectTimeoutSeconds = 5;
    quick.stallSeconds = 2;
    tazzle::SetHttpSettings(quick);
    ASSERT_TRUE(myServer.Started());
  }
  void TearDown() override {
    tazzle::SetHttpSettings(mySaved);
    // Needed after the test that aborts transfers: without it, later requests in the same process
    // would go on being refused.
    tazzle::ResumeHttpTransfers();
    tazzle::ShutdownHttp();
  }

  // Declared before the server, so it is destroyed after it, and both outlive TearDown.
  CScopedHome myHome;
  CWebTestServer myServer;
  tazzle::CHttpSettings mySaved;
};

TEST_F(HttpRequests, EmptyNamesAndValuesAreNotSentAndTheRestKeepsItsOrder) {
  tazzle::CErrorInfo error;
  const std::string file = myHome.Path() + "/a.png";
  WriteWholeFile(file, "PNGDATA");
  // A pair is dropped when either half is empty: the file without a field name, the thumbnail
  // without a path, and the fields "" and "empty".
  tazzle::HttpPostFormWithFiles(myServer.Base() + "api_quillbarrow.php",
                                {{"file", file}, {"", file}, {"thumbnail", ""}},
                                {{"b", "2"}, {"", "x"}, {"empty", ""}, {"a", "1"}}, &error);
  EXPECT_FALSE(error.failed) << error.message;
  const auto requests = myServer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The fields keep the caller's order, b before a and not sorted, and the file follows them.
  EXPECT_NE(requests[0].find("\"order\": [\"b\", \"a\", \"file\"]"), std::string::npos) << requests[0];
  // Only the last part of the path is sent as the file name. The size 7 is the length of
  // "PNGDATA".
  EXPECT_NE(requests[0].find("\"file\": {\"filename\": \"a.png\", \"size\": 7}"), std::string::npos)
      << requests[0];
}

TEST_F(HttpRequests, PostFileSendsNameSizeFieldsThenTheFile) {
  tazzle::CErrorInfo error;
  const std::string file = myHome.Path() + "/f.bin";
  WriteWholeFile(file, "12345");
  tazzle::HttpPostFile(myServer.Base() + "api_quillbarrow.php", file, {{"k", "v"}}, &error);
  EXPECT_FALSE(error.failed) << error.message;
  const auto requests = myServer.Requests();
  ASSERT_EQ(requests.size(), 1u);
  // The function adds name and size on its own account, ahead of the caller's fields. The size
  // travels as text, "5" for the five bytes written above.
  EXPECT_NE(requests[0].find("\"order\": [\"name\", \"size\", \"k\", \"file\"]"), std::string::npos) << requests[0];
  EXPECT_NE(requests[0].find("\"size\": \"5\""), std::string::npos) << requests[0];
}

// The same call sends a GET or a POST depending only on whether the body is empty, so a caller
// that builds its body has to expect a GET when nothing is left in it.
TEST_F(HttpRequests, ReplyIsCollectedAndAnEmptyTextBodyIsAGet) {
  tazzle::CErrorInfo error;
  const std::string reply = tazzle::HttpPostText(myServer.Base() + "update.php", "", &error);
  EXPECT_NE(reply.find("update_to:00.00.56\n"), std::string::npos);
  tazzle::HttpPostText(myServer.Base() + "update.php", "v=1", &error);
  EXPECT_FALSE(error.failed);
  const auto requests = myServer.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].find("\"method\": \"GET\""), std::string::npos);
  EXPECT_NE(requests[1].find("\"method\": \"POST\""), std::string::npos);
}

// Code 6 replaces the transfer's own text with advice for the player; the other codes pass their
// text through. These functions work on plain values, so neither the fixture nor a server is
// needed.
TEST(HttpError, HostHintForCode6AndTheTransferTextOtherwise) {
  struct Case {
    int code;
    const char* text;
    const char* message;
  };
  const Case kCases[] = {
      {6, "Could not resolve host: x",
       "Couldn't find host. Check that your firewall allows tazzle.exe to connect to the internet"},
      {7, "Failed to connect", "Failed to connect"},
      {28, "Operation timed out", "Operation timed out"},
  };
  for (const auto& c : kCases) {
    tazzle::CErrorInfo error;
    tazzle::SetHttpError(c.code, &error, c.text);
    EXPECT_TRUE(error.failed);
    EXPECT_EQ(error.message, c.message);
  }
  // A caller may pass no error info; the call then has nothing to fill and must simply return.
  tazzle::SetHttpError(7, nullptr, "nothing to fill");
  std::string reply;
  // The return value is the number of bytes taken, 1 * 3 = 3. With no string to fill it takes 0 of
  // them, and the text collected earlier stays as it was.
  EXPECT_EQ(tazzle::HttpWriteCallback("abc", 1, 3, &reply), 3u);
  EXPECT_EQ(tazzle::HttpWriteCallback("abc", 1, 3, nullptr), 0u);
  EXPECT_EQ(reply, "abc");
}

// Every fault the server can make: the download fails with a clear message
// within the time-outs, leaves no file of its own, leaves the earlier file
// untouched, and the next good download works.
TEST_F(HttpRequests, FaultyRepliesFailAndLeaveTheEarlierFileAsItWas) {
  // One server fault and a piece of the message it must lead to. Only a piece is compared, so the
  // rest of the wording may vary.
  struct Case {
    const char* mode;
    const char* message;
  };
  const Case kCases[] = {
      {"404", "HTTP error 404"},
      {"500", "HTTP error 500"},
      {"503", "HTTP error 503"},
      {"truncated", "transfer closed"},
      {"huge", "Reply too large"},
      {"stall", "Operation too slow"},
      {"redirect_file", "file"},
      {"redirect_http", "http"},
  };
  myServer.PutLevel("good", "GOODPNG");
  const std::string folder = myHome.Path() + "/cache";
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/level.png";
  const std::string url = myServer.Base() + "level.png?level_id=good";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    // Written anew in each round, because the good download at the end of the round before has
    // replaced it.
    WriteWholeFile(target, "EARLIER");
    myServer.SetFault(c.mode);
    // Created inside the loop, so the last line checked below belongs to this round's download.
    vemo_test::CLogLines log;
    tazzle::CErrorInfo error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(tazzle::HttpDownloadToFile(url, target, &error));
    // Well above the stall limit of 2 seconds set by the fixture, so a slow machine passes, while
    // a download that hangs without a limit does not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_TRUE(error.failed);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_EQ(ReadWholeFile(target), "EARLIER");
    // The target is the only entry, so the unfinished download has not left a temporary file
    // beside it.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"level.png"});
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().first.compare(0, 8, "Error: ["), 0) << log.lines.back().first;
    // The query part of the address must stay out of the log line.
    EXPECT_EQ(log.lines.back().first.find("level_id"), std::string::npos);

    // The same address and target work once the fault is gone, so the failure came from the reply
    // and has left nothing behind that blocks the next try.
    myServer.SetFault("none");
    EXPECT_TRUE(tazzle::HttpDownloadToFile(url, target));
    EXPECT_EQ(ReadWholeFile(target), "GOODPNG");
  }
}

// A broken level is the level reader's to judge: the transfer stores what
// came, unchanged.
TEST_F(HttpRequests, BrokenLevelsArriveAsTheyWereSent) {
  const std::string target = myHome.Path() + "/level.png";
  // The server holds this text for the level, but the fault makes it send something else. A file
  // that is neither empty nor "unused" therefore shows that the faulty reply was stored.
  myServer.PutLevel("x", "unused");
  for (const char* mode : {"broken_level", "not_png"}) {
    SCOPED_TRACE(mode);
    myServer.SetFault(mode);
    EXPECT_TRUE(tazzle::HttpDownloadToFile(myServer.Base() + "api_download.php?level_id=x", target));
    EXPECT_NE(ReadWholeFile(target), "unused");
    EXPECT_FALSE(ReadWholeFile(target).empty());
  }
}

TEST_F(HttpRequests, ADownloadThatCannotBeWrittenIsAFailure) {
  tazzle::CErrorInfo error;
  // The download does not create missing folders. The second download, from the same address into
  // a folder that exists, shows that only the target was at fault.
  EXPECT_FALSE(tazzle::HttpDownloadToFile(myServer.Base() + "update.bin", myHome.Path() + "/no/such/folder/u.bin",
                                          &error));
  EXPECT_TRUE(error.failed);
  EXPECT_EQ(error.message, "Could not write the downloaded file");
  EXPECT_TRUE(tazzle::HttpDownloadToFile(myServer.Base() + "update.bin", myHome.Path() + "/u.bin"));
  EXPECT_EQ(ReadWholeFile(myHome.Path() + "/u.bin"), "canned update");
}

// A download is saved as every file the game saves: under the one temporary
// name beside it (and an earlier version's random "<name>.partXXXXXX" is
// cleared), with the program's own mode, not the mode of an unreadable file
// it replaces, and never through a FIFO or a link out of the game's folders.
TEST_F(HttpRequests, ADownloadIsSavedSafelyWithTheUsualMode) {
  // Fixes the mask so that the expected mode is known: 0666 without 022 is 0644. The mask belongs
  // to the whole process, so the old one is put back at the end.
  const mode_t mask = ::umask(022);
  const std::string folder = myHome.Path() + "/cache";
  std::filesystem::create_directories(folder);
  const std::string target = folder + "/u.bin";
  WriteWholeFile(target, "EARLIER");
  // With mode 0 the old file cannot be opened by an ordinary user. The download must still replace
  // it, and must not copy this mode to the new file.
  ASSERT_EQ(::chmod(target.c_str(), 0), 0);
  // Three neighbours tell the clean-up rules apart: .part with six more characters is an old
  // leftover and goes, .tmp is the name in use and is gone after the save, and .partial merely
  // begins alike and must stay.
  WriteWholeFile(target + ".partAb12Cd", "half");
  WriteWholeFile(target + ".tmp", "half");
  WriteWholeFile(target + ".partial", "mine");
  EXPECT_TRUE(tazzle::HttpDownloadToFile(myServer.Base() + "update.bin", target));
  EXPECT_EQ(ReadWholeFile(target), "canned update");
  struct stat status;
  ASSERT_EQ(::stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0644u);
  EXPECT_EQ(FolderEntries(folder), (std::vector<std::string>{"u.bin", "u.bin.partial"}));

  tazzle_test::CScopedHome outside;
  WriteWholeFile(outside.Path() + "/theirs.bin", "theirs");
  // Points HOME back at the first home, so that the second one counts as a place outside the
  // game's folders.
  ASSERT_EQ(::setenv("HOME", myHome.Path().c_str(), 1), 0);
  // The other home lies outside the working folder too.
  std::filesystem::current_path(myHome.Path());
  struct Case {
    const char* name;
    std::string link;  // empty: a FIFO
  };
  // A link to an existing file outside, a link to a missing one, and a FIFO. The missing target
  // matters because writing through the link would create it.
  const Case kCases[] = {
      {"theirs.bin", outside.Path() + "/theirs.bin"},
      {"nothing.bin", outside.Path() + "/nothing.bin"},
      {"fifo.bin", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    if (c.link.empty()) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      ASSERT_EQ(::symlink(c.link.c_str(), path.c_str()), 0);
    }
    tazzle::CErrorInfo error;
    EXPECT_FALSE(tazzle::HttpDownloadToFile(myServer.Base() + "update.bin", path, &error));
    EXPECT_EQ(error.message, "Could not write the downloaded file");
    // lstat looks at the entry itself, where stat would follow the link. The refused entry must
    // still be there and be of the same kind, neither replaced nor removed.
    ASSERT_EQ(::lstat(path.c_str(), &status), 0);
    EXPECT_TRUE(c.link.empty() ? S_ISFIFO(status.st_mode) : S_ISLNK(status.st_mode));
  }
  EXPECT_EQ(ReadWholeFile(outside.Path() + "/theirs.bin"), "theirs");
  EXPECT_FALSE(std::filesystem::exists(outside.Path() + "/nothing.bin"));
  ::umask(mask);
}

// A form's file is read by the game, through the guarded opening: a FIFO or
// a file that is not there fails the form at once, and nothing is sent.
TEST_F(HttpRequests, AFormWhoseFileCannotBeReadIsNotSent) {
  const std::string fifo = myHome.Path() + "/level.png";
  // An ordinary open of a FIFO for reading waits until someone opens it for writing, which nobody
  // does here. The time check below would catch such a wait.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& file : {fifo, myHome.Path() + "/missing.png"}) {
    SCOPED_TRACE(file);
    tazzle::CErrorInfo error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tazzle::HttpPostFormWithFiles(myServer.Base() + "api_quillbarrow.php",
                                            {{"file", file}}, {{"a", "1"}}, &error),
              "");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(error.failed);
    // rfind from position 0 returns 0 only when the message begins with this text; more may follow
    // the file name.
    EXPECT_EQ(error.message.rfind("Could not read " + file, 0), 0u) << error.message;
  }
  // Checked after both rounds: the file is read before anything is sent, so the server has not
  // seen even the plain fields.
  EXPECT_TRUE(myServer.Requests().empty());
}

// A body can arrive with an error status or before the connection breaks. The caller must get an
// empty reply in each case, so that part of a page is not taken for an answer.
TEST_F(HttpRequests, FaultyFormRepliesGiveNoReplyText) {
  const char* kModes[] = {"404", "500", "truncated", "huge", "redirect_file"};
  for (const char* mode : kModes) {
    SCOPED_TRACE(mode);
    myServer.SetFault(mode);
    tazzle::CErrorInfo error;
    EXPECT_EQ(tazzle::HttpPostForm(myServer.Base() + "api_quillbarrow.php", {{"sublogin", "1"}}, &error), "");
    EXPECT_TRUE(error.failed);
  }
}

TEST_F(HttpRequests, PlainHttpToAnotherHostIsRefusedUnsent) {
  // Two of these only look local: in one the loopback number is the start of a longer host name,
  // in the other it is the user part before the @ and the real host comes after it. The last one
  // has no scheme at all.
  const char* kAddresses[] = {"http://192.0.2.1/api_quillbarrow.php", "ftp://127.0.0.1/x",
                              "file:///etc/passwd", "http://127.0.0.1.example/x", "http://127.0.0.1@192.0.2.1/",
                              "api_quillbarrow.php"};
  for (const char* address : kAddresses) {
    SCOPED_TRACE(address);
    tazzle::CErrorInfo error;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(tazzle::HttpPostForm(address, {{"a", "1"}}, &error), "");
    EXPECT_TRUE(error.failed);
    // The connection time-out is 5 seconds, so an end within one second shows that the address was
    // refused before a connection was waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  }
}

// A reply that trickles in at 3 bytes a second never trips the stall limit
// of one byte a second: every kind of request still ends by its whole-
// transfer limit, as a failure, long before the reply would be complete.
TEST_F(HttpRequests, EveryKindOfRequestEndsWithinItsTimeLimitOnATricklingReply) {
  tazzle::CHttpSettings limited = tazzle::GetHttpSettings();
  // Plain requests, uploads and downloads each have a limit of their own, so all three are
  // lowered; one left at its usual value would let its kind of request run on.
  limited.requestSeconds = 2;
  limited.uploadSeconds = 2;
  limited.downloadSeconds = 2;
  tazzle::SetHttpSettings(limited);
  myServer.SetFault("trickle");
  const std::string base = myServer.Base();
  const std::string file = myHome.Path() + "/a.png";
  WriteWholeFile(file, "PNGDATA");
  struct Case {
    const char* kind;
    std::function<bool(tazzle::CErrorInfo*)> run;  // true: the request failed
  };
  const Case kCases[] = {
      {"form",
       [&](tazzle::CErrorInfo* e) {
         return tazzle::HttpPostForm(base + "api_quillbarrow.php", {{"a", "1"}}, e).empty();
       }},
      {"form with files",
       [&](tazzle::CErrorInfo* e) {
         return tazzle::HttpPostFormWithFiles(base + "api_quillbarrow.php", {{"file", file}},
                                              {{"a", "1"}}, e)
             .empty();
       }},
      {"file",
       [&](tazzle::CErrorInfo* e) {
         return tazzle::HttpPostFile(base + "api_quillbarrow.php", file, {}, e).empty();
       }},
      {"text",
       [&](tazzle::CErrorInfo* e) {
         return tazzle::HttpPostText(base + "update.php", "v=1", e).empty();
       }},
      // No error info: only its empty reply tells.
      {"get", [&](tazzle::CErrorInfo*) { return tazzle::HttpGet(base + "update.php").empty(); }},
      {"download",
       [&](tazzle::CErrorInfo* e) {
         return !tazzle::HttpDownloadToFile(base + "update.bin", myHome.Path() + "/u.bin", e);
       }},
  };
  // All at once, each on its own thread, as the request workers run them;
  // the log is there before them, as in the game.
  vemo_test::CLogLines log;
  struct Result {
    bool failed = false;
    tazzle::CErrorInfo error;
    std::chrono::steady_clock::duration took{};
  };
  // Given its full size before the threads start. Each thread writes only to its own element and
  // the vector does not grow, so no lock is needed.
  std::vector<Result> results(std::size(kCases));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(kCases); ++i)
    threads.emplace_back([&, i] {
      // The index is captured by value, since the loop variable moves on while the thread runs.
      // The time is taken inside the thread, so it covers this request alone.
      const auto start = std::chrono::steady_clock::now();
      results[i].failed = kCases[i].run(&results[i].error);
      results[i].took = std::chrono::steady_clock::now() - start;
    });
  // All threads are joined before a result is read. The checks run afterwards on the test's own
  // thread, where the trace names the right case.
  for (std::thread& thread : threads) thread.join();
  for (size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].kind);
    EXPECT_TRUE(results[i].failed);
    // The reply would take 20 s; the limit is 2 s.
    EXPECT_LT(results[i].took, std::chrono::seconds(8));
    // HttpGet takes no error info, so its entry stays unfilled. The other branch makes sure that
    // no other kind fails without saying why.
    if (results[i].error.failed)
      EXPECT_NE(results[i].error.message.find("timed out"), std::string::npos)
          << results[i].error.message;
    else
      EXPECT_STREQ(kCases[i].kind, "get");
  }
}

TEST_F(HttpRequests, AbortedTransfersStopAndLaterOnesRefuse) {
  myServer.SetFault("stall");
  tazzle::CHttpSettings slow = tazzle::GetHttpSettings();
  // Raised far above the 10 seconds allowed below, so that an early end cannot come from the stall
  // limit.
  slow.stallSeconds = 30;
  tazzle::SetHttpSettings(slow);
  // The short wait lets the request get under way first, so that the abort meets a running
  // transfer and not one that has yet to start.
  std::thread stopper([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tazzle::AbortHttpTransfers();
  });
  tazzle::CErrorInfo error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(tazzle::HttpPostForm(myServer.Base() + "api_quillbarrow.php", {{"a", "1"}}, &error), "");
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(error.failed);
  tazzle::CErrorInfo later;
  // The abort is lasting: it also refuses transfers started afterwards, until TearDown resumes
  // them.
  EXPECT_FALSE(tazzle::HttpDownloadToFile(myServer.Base() + "update.bin", myHome.Path() + "/u.bin", &later));
  EXPECT_TRUE(later.failed);
}

TEST(HttpsRequests, AnUntrustedCertificateFailsAndTheTestCaMakesItWork) {
  tazzle::InitHttp();
  CScopedHome home;
  // Given a folder, the server speaks HTTPS and leaves the certificate of its CA there as ca.pem.
  // The folder must therefore outlive the server, which the order of these two lines ensures.
  CWebTestServer server(home.Path());
  ASSERT_TRUE(server.Started());
  const tazzle::CHttpSettings saved = tazzle::GetHttpSettings();

  tazzle::CErrorInfo error;
  // Made with the usual settings, which do not know the test CA. The request must fail with a
  // message about the certificate, and no part of the reply may be returned.
  EXPECT_EQ(tazzle::HttpPostText(server.Base() + "update.php", "", &error), "");
  EXPECT_TRUE(error.failed);
  EXPECT_NE(error.message.find("certificate"), std::string::npos) << error.message;

  tazzle::CHttpSettings trusting = saved;
  trusting.caBundle = home.Path() + "/ca.pem";
  tazzle::SetHttpSettings(trusting);
  // A fresh error info, since the one above is already marked as failed and would spoil the check.
  tazzle::CErrorInfo none;
  EXPECT_NE(tazzle::HttpPostText(server.Base() + "update.php", "", &none).find("update_to:"), std::string::npos);
  EXPECT_FALSE(none.failed) << none.message;
  tazzle::SetHttpSettings(saved);
  tazzle::ShutdownHttp();
}

// Over HTTPS, where redirects are followed: a redirect loop ends after the
// bound, and a redirect to another host or port (a second server with a
// certificate of the same CA) fails before any request reaches it.
TEST(HttpsRequests, RedirectsLoopingOrLeavingTheHostFailAndReachNothingElse) {
  tazzle::InitHttp();
  CScopedHome home;
  CWebTestServer server(home.Path());
  CWebTestServer other(home.Path());
  ASSERT_TRUE(server.Started());
  ASSERT_TRUE(other.Started());
  const tazzle::CHttpSettings saved = tazzle::GetHttpSettings();
  tazzle::CHttpSettings trusting = saved;
  trusting.caBundle = home.Path() + "/ca.pem";
  tazzle::SetHttpSettings(trusting);
  const std::string otherPort = std::to_string(other.Port());
  // Proves that the second server can be reached with these settings. Otherwise the redirects
  // below might fail over its certificate and not over the change of address.
  ASSERT_NE(other.Page("update.bin"), "") << "the other server is trusted too";
  // Counted after the fetch above, which is itself a request to that server.
  const size_t otherBefore = other.Requests().size();

  // An empty target stands for the loop. The other two rows change one part of the address each:
  // the host name, though it leads to the same machine, and the port alone.
  const struct {
    const char* what;
    std::string to;
    const char* message;
  } kCases[] = {
      {"a loop", "", "redirect"},
      {"another host", "https://localhost:" + otherPort + "/update.bin", "another address"},
      {"another port", "https://127.0.0.1:" + otherPort + "/update.bin", "another address"},
  };
  const std::string target = home.Path() + "/update.bin";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    const size_t before = server.Requests().size();
    if (c.to.empty())
      server.SetFault("redirect_loop");
    else
      server.RedirectTo(c.to);
    tazzle::CErrorInfo error;
    EXPECT_FALSE(tazzle::HttpDownloadToFile(server.Base() + "update.bin", target, &error));
    server.SetFault("none");
    EXPECT_TRUE(error.failed);
    EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    EXPECT_FALSE(std::filesystem::exists(target));
    // The first request, the redirects allowed, and one more to spare.
    EXPECT_LE(server.Requests().size() - before, static_cast<size_t>(1 + tazzle::kHttpMaxRedirects + 1));
  }
  // The count has not moved, so the redirects were refused before a request went out, not after
  // the reply had come in.
  EXPECT_EQ(other.Requests().size(), otherBefore);
  // Without a redirect the same download works, so the refusals above have not blocked the
  // address.
  EXPECT_TRUE(tazzle::HttpDownloadToFile(server.Base() + "update.bin", target));
  tazzle::SetHttpSettings(saved);
  tazzle::ShutdownHttp();
}

}  // namespace
