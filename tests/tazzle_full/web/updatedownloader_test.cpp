// The update downloader: the reply rules, the kept update's check and the
// checksum file's first line (tables), the record written as escaped XML,
// and the task against the loopback test server: once per run and only
// logged in, the canned update kept private in "temp" with its checksum and
// record, no request while that update is kept, and a file that does not
// match its checksum removed with the earlier record left as it was.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/web/cupdatedownloadertask.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/updatedownload.h"
#include "tazzle_full/web/web_api.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/threads/threads.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CUpdateDownloadInfo;
using tazzle::CUpdateInfo;
using tazzle::ParseUpdateReply;
using tazzle_test::ReadWholeFile;
using tazzle_test::WriteWholeFile;

const std::string kSum = "0123456789abcdef0123456789abcdef";

TEST(UpdateReply, TheRulesOfTheReply) {
  const std::string good = "update_from:1\nupdate_to:2\nfile:https://u.example/f\nchecksum:" + kSum + "\n";
  struct Case {
    std::string reply;
    bool valid;
    std::string file, extension;
  } cases[] = {
      {good, true, "https://u.example/f", "tmp"},
      {"update_from:1\r\nupdate_to:2\r\nfile:https://a/1\r\nfile:https://a/2\r\nchecksum:" + kSum +
           "  \r\nextension:zip\r\n",
       true, "https://a/2", "zip"},
      {"update_from:1\nupdate_to:2\nfile:https://a\nchecksum: " + kSum + "\n", false, "https://a", "tmp"},
      {good + "extension:../x\n", false, "https://u.example/f", "../x"},
      {"update_from:1/2\nupdate_to:2\nfile:x\nchecksum:" + kSum, false, "x", "tmp"},
      {"update_from:1\" a=\"b\nupdate_to:2\nfile:x\nchecksum:" + kSum, false, "x", "tmp"},
      {"update_from:1\nupdate_to:<2\nfile:x\nchecksum:" + kSum, false, "x", "tmp"},
      {good + "extension:a&b\n", false, "https://u.example/f", "a&b"},
      {"update_to:2\nfile:x\nchecksum:" + kSum, false, "x", "tmp"},
      {"", false, "", "tmp"},
      {"<html>error</html>", false, "", "tmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    const CUpdateDownloadInfo info = ParseUpdateReply(c.reply);
    EXPECT_EQ(info.valid, c.valid);
    EXPECT_EQ(info.file, c.file);
    EXPECT_EQ(info.extension, c.extension);
  }
}

class UpdateFiles : public ::testing::Test {
 protected:
  tazzle_test::CGameTestEnvironment env;
  std::string Path(const std::string& name) const { return env.Path() + "/" + name; }
};

// The update file and the printable digest of its bytes as they are, as
// the update service gives it (from tests/webserver/server.py's digest).
const char kUpdateBytes[] = "update 1\nof the game\n";
const char kUpdateDigest[] = "?((sz((]$[(j8(($$|wzH>($0( V,--t";

TEST_F(UpdateFiles, TheKeptUpdateCountsOnlyForItsVersionAndWhileIntact) {
  WriteWholeFile(Path("update.bin"), kUpdateBytes);
  WriteWholeFile(Path("sum.txt"), std::string("\n   \n ") + kUpdateDigest + " \r\nsomething else\n");
  EXPECT_EQ(tazzle::ReadFirstLine(Path("sum.txt")), kUpdateDigest);
  EXPECT_EQ(tazzle::ReadFirstLine(Path("missing.txt")), "");
  CUpdateInfo kept;
  kept.updateFromVersion = "1";
  kept.updateVersion = "2";
  kept.checksumFile = Path("sum.txt");
  kept.fileName = Path("update.bin");
  EXPECT_TRUE(tazzle::CheckUpdateFile("1", kept));
  EXPECT_FALSE(tazzle::CheckUpdateFile("2", kept));
  EXPECT_FALSE(tazzle::CheckUpdateFile("0", kept));
  // The digest is of the raw bytes: the file with CR LF line ends, and the
  // file with one byte changed, no longer match.
  for (const char* changed : {"update 1\r\nof the game\r\n", "update 1\nof the gamX\n"}) {
    SCOPED_TRACE(changed);
    WriteWholeFile(Path("update.bin"), changed);
    EXPECT_FALSE(tazzle::CheckUpdateFile("1", kept));
  }
  std::filesystem::remove(Path("update.bin"));
  EXPECT_FALSE(tazzle::CheckUpdateFile("1", kept));
}

TEST_F(UpdateFiles, TheRecordIsEscapedAndPrivate) {
  CUpdateDownloadInfo info;
  info.checksum = kSum;
  info.checksumFilePath = Path("checksum.txt");
  info.updateRecordPath = Path("update_info.xml");
  // The engine's reader ends a tag at any ">", even inside a value, and
  // reads a tag within one line.
  info.localFile = "/odd \"name\" & <more> one's\nline";
  info.updateFrom = "1";
  info.updateTo = "2";
  ASSERT_TRUE(tazzle::WriteUpdateInfo(info));
  EXPECT_EQ(ReadWholeFile(info.checksumFilePath), kSum + "\n");
  CUpdateInfo back;
  vemo::XmlLoadFromFile(&back, info.updateRecordPath);
  EXPECT_EQ(back.fileName, info.localFile);
  EXPECT_EQ(back.checksumFile, info.checksumFilePath);
  EXPECT_EQ(back.updateFromVersion, "1");
  EXPECT_EQ(back.updateVersion, "2");
  struct stat status {};
  ASSERT_EQ(stat(info.updateRecordPath.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

class UpdateDownloader : public ::testing::Test {
 protected:
  void SetUp() override {
    tazzle::InitHttp();
    ASSERT_TRUE(server.Started());
    tazzle::CUpdateDownloaderTask::ResetForTesting();
    std::filesystem::create_directories(env.UserFile("updates"));
    WriteWholeFile(env.UserFile("updates/server.xml"), "<Server crypted=\"0\"><ServerAddress>" + server.Base() +
                                                           "</ServerAddress><UpdateServer>" + server.Base() +
                                                           "update.php</UpdateServer></Server>\n");
    WriteWholeFile(env.Path() + "/version.xml", "<VersionInfo current_version=\"00.00.55\"/>\n");
    tazzle::CWebApiData::SetSingletonPtr(new tazzle::CWebApiData);
  }
  void TearDown() override {
    EXPECT_TRUE(vemo::WaitForThreads(20000));
    tazzle::CWebApiData::SetSingletonPtr(nullptr);
    tazzle::CUpdateDownloaderTask::ResetForTesting();
    tazzle::ShutdownHttp();
  }
  void LogIn() {
    server.AddAccount("ann%40example.org", tazzle::MD5Hex("pw"), "ann");
    tazzle::CWebApiData* api = tazzle::CWebApiData::GetSingletonPtr();
    api->LoginWithHash("ann@example.org", tazzle::MD5Hex("pw"));
    for (int i = 0; i < 2000 && !api->Poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(api->GetUserData().loggedIn);
  }
  // Starts the task as the kernel does and waits for its worker.
  void Start() {
    tazzle::CUpdateDownloaderTask task;
    EXPECT_FALSE(task.Init());
    ASSERT_TRUE(vemo::WaitForThreads(20000));
  }
  int UpdateRequests() const {
    int count = 0;
    for (const std::string& request : server.Requests()) count += request.find("/update.php") != std::string::npos;
    return count;
  }
  std::vector<std::string> TempFiles() const {
    std::vector<std::string> files;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(env.UserFile("temp"), ignored))
      files.push_back(entry.path().string());
    return files;
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  tazzle_test::CWebTestServer server;
};

TEST_F(UpdateDownloader, OnceLoggedInTheCannedUpdateIsKeptAndNotAskedForAgain) {
  Start();
  EXPECT_FALSE(tazzle::CUpdateDownloaderTask::WasStarted());
  EXPECT_EQ(UpdateRequests(), 0);
  LogIn();
  Start();
  EXPECT_EQ(log.Count("Starting the automatic patch downloading\t[done]"), 1);
  const std::vector<std::string> files = TempFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(ReadWholeFile(files[0]), "canned update");
  EXPECT_NE(files[0].find("c00.00.55c00.00.56.bin"), std::string::npos) << files[0];
  struct stat status {};
  ASSERT_EQ(stat(files[0].c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadWholeFile(env.UserFile("updates/checksum.txt")), server.Digest("canned update", 32) + "\n");
  CUpdateInfo kept;
  vemo::XmlLoadFromFile(&kept, env.UserFile("updates/update_info.xml"));
  EXPECT_EQ(kept.fileName, files[0]);
  const std::vector<std::string> requests = server.Requests();
  const std::string& request = requests[requests.size() - 2];
  EXPECT_NE(request.find("v=00.00.55"), std::string::npos) << request;
  EXPECT_NE(request.find("\"app_v\": \"00.00.55\""), std::string::npos) << request;
  EXPECT_NE(request.find("\"platform\": \"linux\""), std::string::npos) << request;
  // A second start in the run does nothing; the next run asks nothing.
  Start();
  EXPECT_EQ(UpdateRequests(), 1);
  tazzle::CUpdateDownloaderTask::ResetForTesting();
  Start();
  EXPECT_EQ(UpdateRequests(), 1);
  for (const auto& line : log.lines) EXPECT_EQ(line.first.find("session"), std::string::npos) << line.first;
}

TEST_F(UpdateDownloader, AFileThatDoesNotMatchItsChecksumIsRemovedAndTheRecordStays) {
  WriteWholeFile(env.UserFile("updates/update_info.xml"), "<UpdateInfo update_version=\"9\"/>\n");
  LogIn();
  server.SetFault("bad_update");
  Start();
  server.SetFault("none");
  EXPECT_TRUE(TempFiles().empty());
  EXPECT_EQ(ReadWholeFile(env.UserFile("updates/update_info.xml")), "<UpdateInfo update_version=\"9\"/>\n");
  EXPECT_FALSE(std::filesystem::exists(env.UserFile("updates/checksum.txt")));
  EXPECT_EQ(log.Count("The downloaded update does not match its checksum; it was removed"), 1);
}

TEST_F(UpdateDownloader, AHomeFolderHoldingXmlsOwnCharactersKeepsItsUpdateAcrossStarts) {
  // The home (and working) folder's name holds & < > " ': the record names
  // files below it, and must read back for the next start to know them.
  const std::string odd = env.Path() + "/pl&y<er> \"one's\"";
  std::filesystem::create_directories(odd + "/.Tazzle/updates");
  std::filesystem::copy_file(env.UserFile("updates/server.xml"), odd + "/.Tazzle/updates/server.xml");
  std::filesystem::copy_file(env.Path() + "/version.xml", odd + "/version.xml");
  // HOME and the working folder there for the test, put back however it ends.
  struct CHomeSwitch {
    CHomeSwitch(const std::string& to, const std::string& back) : myBack(back) {
      setenv("HOME", to.c_str(), 1);
      if (chdir(to.c_str()) != 0) ADD_FAILURE() << "chdir";
    }
    ~CHomeSwitch() {
      setenv("HOME", myBack.c_str(), 1);
      if (chdir(myBack.c_str()) != 0) ADD_FAILURE() << "chdir back";
    }
    std::string myBack;
  } home(odd, env.Path());
  LogIn();
  for (int start = 0; start < 3; ++start) {
    tazzle::CUpdateDownloaderTask::ResetForTesting();
    Start();
  }
  EXPECT_EQ(UpdateRequests(), 1);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(odd + "/.Tazzle/temp")) files.push_back(entry.path());
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(tazzle::ReadKeptUpdate().fileName, files[0]);
}

// The names in "temp" with the shape of the worker's update files.
std::vector<std::string> UpdateFileNames(const std::vector<std::string>& paths) {
  std::vector<std::string> names;
  for (const std::string& path : paths) {
    const std::string name = std::filesystem::path(path).filename().string();
    if (name.find("c00.00.5") == 8) names.push_back(name);
  }
  return names;
}

TEST_F(UpdateDownloader, EachNewDownloadRemovesTheUpdateFilesItSupersedes) {
  // An older update the record still names, a download of the same update
  // whose record was lost, and files of others in "temp".
  const std::string older = env.UserFile("temp/Old00000c00.00.54c00.00.55.bin");
  const std::vector<std::string> others = {env.UserFile("temp/Xy12Zw34tz_th.png"),
                                           env.UserFile("temp/localization.xml"),
                                           env.UserFile("temp/Ab12Cd34c00.00.55c00.00.56.zip")};
  std::filesystem::create_directories(env.UserFile("temp"));
  WriteWholeFile(older, "older update");
  WriteWholeFile(env.UserFile("temp/Ab12Cd34c00.00.55c00.00.56.bin"), "canned update");
  for (const std::string& other : others) WriteWholeFile(other, "theirs");
  WriteWholeFile(env.UserFile("updates/update_info.xml"),
                 "<UpdateInfo filename=\"" + older +
                     "\" update_from_version=\"00.00.54\" update_version=\"00.00.55\" />\n");
  LogIn();
  // Three starts, each finding the kept update damaged, download it anew.
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    tazzle::CUpdateDownloaderTask::ResetForTesting();
    Start();
    const std::vector<std::string> names = UpdateFileNames(TempFiles());
    std::string listed;
    for (const std::string& name : names) listed += name + " ";
    ASSERT_EQ(names.size(), 2u) << listed;
    const CUpdateInfo kept = tazzle::ReadKeptUpdate();
    EXPECT_EQ(ReadWholeFile(kept.fileName), "canned update");
    EXPECT_TRUE(std::find(names.begin(), names.end(), std::filesystem::path(kept.fileName).filename()) !=
                names.end());
    EXPECT_TRUE(std::find(names.begin(), names.end(), "Ab12Cd34c00.00.55c00.00.56.zip") != names.end());
    WriteWholeFile(kept.fileName, "damaged");
  }
  EXPECT_EQ(UpdateRequests(), 3);
  EXPECT_FALSE(std::filesystem::exists(older));
  for (const std::string& other : others) EXPECT_EQ(ReadWholeFile(other), "theirs") << other;
}

TEST_F(UpdateDownloader, WhatAKilledDownloadLeftGoesAtTheNextStart) {
  // A kill during the save of the download leaves its temporary file: under
  // the fixed name, and under the names earlier versions gave it (a random
  // start, new at every start). The start after it downloads again.
  const std::vector<std::string> leftovers = {
      env.UserFile("temp/update.part.tmp"), env.UserFile("temp/update.part"),
      env.UserFile("temp/Ab12Cd34c00.00.55c00.00.56.bin.part.tmp"),
      env.UserFile("temp/Ef56Gh78c00.00.54c00.00.55.bin.part")};
  std::filesystem::create_directories(env.UserFile("temp"));
  for (const std::string& leftover : leftovers) WriteWholeFile(leftover, "half");
  const std::string theirs = env.UserFile("temp/notes.part.tmp");
  WriteWholeFile(theirs, "theirs");
  LogIn();
  Start();
  for (const std::string& leftover : leftovers) EXPECT_FALSE(std::filesystem::exists(leftover)) << leftover;
  EXPECT_EQ(ReadWholeFile(theirs), "theirs");
  EXPECT_EQ(ReadWholeFile(tazzle::ReadKeptUpdate().fileName), "canned update");
  EXPECT_EQ(UpdateFileNames(TempFiles()).size(), 1u);
}

}  // namespace
