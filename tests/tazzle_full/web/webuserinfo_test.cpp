/*
 * Saves and loads a login through userinfo.xml and checks both the bytes on disk and the fields
 * read back. Most tests build a login with MakeInfo, save it under a scoped home and load it into
 * a fresh object, so no value can carry over in memory. The reading tests instead write the XML by
 * hand, scrambling the values with kUserInfoKey as the loader expects. The scoped home has to
 * exist before a save or a load without a path, because the default file lies under it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/web/cwebuserinfo.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/webtestfiles.h"
#include "vemo/utils/scrambler/scrambler.h"

namespace {

using tazzle::CWebUserInfo;
using tazzle_test::CScopedHome;
using tazzle_test::ReadWholeFile;
using tazzle_test::WriteWholeFile;

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

CWebUserInfo MakeInfo(bool rememberMe) {
  CWebUserInfo info;
  info.email = "ann@example.org";
  info.passwordHash = tazzle::MD5Hex("pässword");
  info.rememberMe = rememberMe;
  return info;
}

TEST(WebUserInfo, WithoutRememberMeOnlyTheAddressIsWritten) {
  CScopedHome home;
  CWebUserInfo info = MakeInfo(false);
  ASSERT_TRUE(tazzle::SaveUserInfoFile(&info));
  const std::string path = home.Path() + "/.Tazzle/updates/userinfo.xml";
  const std::string text = ReadWholeFile(path);
  EXPECT_TRUE(Holds(text, "<UserInfo remember_me=\"0\"")) << text;
  EXPECT_TRUE(Holds(text, "<EmailAddress>")) << text;
  // Looks for the element's name, not its value, so even an empty Password element would fail
  // here.
  EXPECT_FALSE(Holds(text, "Password")) << text;
  EXPECT_FALSE(Holds(text, "ann@example.org")) << text;
  CWebUserInfo read;
  tazzle::LoadUserInfoFile(&read);
  EXPECT_EQ(read.email, "ann@example.org");
  // MakeInfo did set a hash, so an empty one here shows that it was dropped on the way through the
  // file.
  EXPECT_EQ(read.passwordHash, "");
  EXPECT_FALSE(read.rememberMe);
}

TEST(WebUserInfo, TwoWritesDifferInBytesAndReadBackTheSame) {
  CScopedHome home;
  const std::string path = home.Path() + "/.Tazzle/updates/userinfo.xml";
  CWebUserInfo info = MakeInfo(true);
  ASSERT_TRUE(tazzle::SaveUserInfoFile(&info));
  const std::string first = ReadWholeFile(path);
  ASSERT_TRUE(tazzle::SaveUserInfoFile(&info));
  const std::string second = ReadWholeFile(path);
  // The same login must give different bytes on each save, so the text cannot be compared with a
  // fixed expected one.
  EXPECT_NE(first, second);
  EXPECT_FALSE(Holds(second, info.passwordHash));
  // The second save replaced the first file, so each text is written back in turn and must load to
  // the same login.
  for (const std::string& text : {first, second}) {
    WriteWholeFile(path, text);
    CWebUserInfo read;
    tazzle::LoadUserInfoFile(&read);
    EXPECT_EQ(read.email, info.email);
    EXPECT_EQ(read.passwordHash, info.passwordHash);
    EXPECT_TRUE(read.rememberMe);
  }
}

TEST(WebUserInfo, TheFileIsThePlayersAlone) {
  CScopedHome home;
  CWebUserInfo info = MakeInfo(true);
  ASSERT_TRUE(tazzle::SaveUserInfoFile(&info));
  struct stat file, folder;
  // The stat structs hold nothing until these calls fill them, so a failure has to end the test
  // before the modes are read.
  ASSERT_EQ(stat((home.Path() + "/.Tazzle/updates/userinfo.xml").c_str(), &file), 0);
  ASSERT_EQ(stat((home.Path() + "/.Tazzle/updates").c_str(), &folder), 0);
  // The mask drops the file type bits: a regular file's 0100600 becomes 0600, read and write for
  // the owner alone. The folder also needs the owner's execute bit to be entered, hence 0700.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
  // Nothing is left beside it.
  EXPECT_EQ(tazzle_test::FolderEntries(home.Path() + "/.Tazzle/updates"),
            std::vector<std::string>{"userinfo.xml"});
}

TEST(WebUserInfo, ReadingForms) {
  const std::string email = vemo::ScrambleText("bob@example.org", tazzle::kUserInfoKey);
  const std::string hash = vemo::ScrambleText("0123456789abcdef0123456789abcdef", tazzle::kUserInfoKey);
  struct Case {
    std::string text;
    const char* email;
    const char* hash;
    bool rememberMe;
  };
  // The third case has no address but still yields its hash: the two values are read
  // independently, and only remember_me decides about the password.
  const Case kCases[] = {
      // Any root name; the element name of earlier versions.
      {"<Login remember_me=\"1\"><EmailAddress>" + email + "</EmailAddress><LOL_PASSWORD_2>" + hash +
           "</LOL_PASSWORD_2></Login>",
       "bob@example.org", "0123456789abcdef0123456789abcdef", true},
      // Without remember_me no password is read.
      {"<UserInfo><EmailAddress>" + email + "</EmailAddress><Password>" + hash + "</Password></UserInfo>",
       "bob@example.org", "", false},
      {"<UserInfo remember_me=\"1\"><Password>" + hash + "</Password></UserInfo>", "",
       "0123456789abcdef0123456789abcdef", true},
      {"garbage", "", "", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    CScopedHome home;
    const std::string path = home.Path() + "/userinfo.xml";
    WriteWholeFile(path, c.text);
    CWebUserInfo read;
    // An explicit path replaces the default one, so this file can lie directly in the home folder.
    tazzle::LoadUserInfoFile(&read, path);
    EXPECT_EQ(read.email, c.email);
    EXPECT_EQ(read.passwordHash, c.hash);
    EXPECT_EQ(read.rememberMe, c.rememberMe);
  }
  CWebUserInfo missing;
  tazzle::LoadUserInfoFile(&missing, "/nonexistent/userinfo.xml");
  EXPECT_EQ(missing.email, "");
}

// A remembered login that cannot be read whole is kept aside, as the options
// are, so the next save does not write over what may still be recovered.
TEST(WebUserInfo, ABrokenFileIsMovedAsideBeforeANewOneIsWritten) {
  const std::string email = vemo::ScrambleText("bob@example.org", tazzle::kUserInfoKey);
  // From no XML at all, to a cut inside the address, to a complete address whose root element is
  // never closed. Even the last counts as broken.
  const std::string kTexts[] = {
      "garbage",
      "<UserInfo remember_me=\"1\"><EmailAddress>" + email,
      "<UserInfo remember_me=\"1\"><EmailAddress>" + email + "</EmailAddress>",
  };
  for (const std::string& text : kTexts) {
    SCOPED_TRACE(text);
    CScopedHome home;
    const std::string path = home.Path() + "/.Tazzle/updates/userinfo.xml";
    // Nothing has been saved in this home yet, so the folder must be made by hand.
    std::filesystem::create_directories(home.Path() + "/.Tazzle/updates");
    WriteWholeFile(path, text);
    CWebUserInfo read;
    tazzle::LoadUserInfoFile(&read);
    // Loading alone moves the file; no save has happened yet.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(ReadWholeFile(path + ".broken"), text);
    CWebUserInfo info = MakeInfo(true);
    ASSERT_TRUE(tazzle::SaveUserInfoFile(&info));
    // The save must leave the set-aside copy as it was.
    EXPECT_EQ(ReadWholeFile(path + ".broken"), text);
    CWebUserInfo again;
    tazzle::LoadUserInfoFile(&again);
    EXPECT_EQ(again.email, "ann@example.org");
  }
}

}  // namespace
