/*
 * Checks where per-user files are placed and found: paths in the hidden folder .Tazzle and the
 * visible folder Tazzle are built from HOME, while reads fall back to the name as given. Tests
 * that touch the disk first make a CTempHome, so those paths land in a throwaway folder. Tests
 * that look at the log take its path, create the CLog singleton, provoke the messages, read the
 * file and then delete the singleton. The file-name helpers and CastToString are checked from
 * tables and against a stream.
 */
#include "vemo/io/userfolders.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <ctime>
#include <filesystem>
#include <limits>
#include <sstream>

#include "vemo/io/casttostring.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

namespace fs = std::filesystem;
using vemo_test::CTempHome;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

TEST(UserFolders, PerUserCopyOverridesInstalledFileThroughReadPath) {
  CTempHome home;
  const std::string name = "data/level_list.xml";
  // With no per-user copy the name comes back unchanged, although no file of that name was made
  // here. A caller therefore gets a path in any case and finds out about a missing file when
  // opening it.
  EXPECT_EQ(vemo::GetReadPath(name), name);

  const std::string copy = home.Path() + "/.Tazzle/" + name;
  WriteFile(copy, "<x/>");
  EXPECT_EQ(vemo::GetReadPath(name), copy);

  // A folder of that name counts as well.
  fs::create_directories(home.Path() + "/.Tazzle/data/levels");
  EXPECT_EQ(vemo::GetReadPath("data/levels"), home.Path() + "/.Tazzle/data/levels");

  EXPECT_EQ(vemo::GetVisibleReadPath("My Levels/a.xml"), "My Levels/a.xml");
  // An empty file is enough to switch the result, as existence decides and not content.
  WriteFile(home.Path() + "/Tazzle/My Levels/a.xml", "");
  EXPECT_EQ(vemo::GetVisibleReadPath("My Levels/a.xml"), home.Path() + "/Tazzle/My Levels/a.xml");
}

TEST(UserFolders, WritePathMakesMissingFoldersButNotTheFile) {
  CTempHome home;
  // The temporary home starts empty, so both .Tazzle and updates have to be made by this call.
  const std::string path = vemo::GetWritePath("updates/userinfo.xml");
  EXPECT_EQ(path, home.Path() + "/.Tazzle/updates/userinfo.xml");
  EXPECT_TRUE(fs::is_directory(home.Path() + "/.Tazzle/updates"));
  EXPECT_FALSE(fs::exists(path));

  EXPECT_EQ(vemo::GetVisibleWritePath("My Solutions/s.xml"),
            home.Path() + "/Tazzle/My Solutions/s.xml");
  EXPECT_TRUE(fs::is_directory(home.Path() + "/Tazzle/My Solutions"));

  EXPECT_EQ(vemo::GetTempPath("x.png"), home.Path() + "/.Tazzle/temp/x.png");
  EXPECT_TRUE(fs::is_directory(home.Path() + "/.Tazzle/temp"));
}

TEST(UserFolders, HomeEndingInSlashIsUsedAsItStands) {
  CTempHome home;
  // The separator is added without a look at the end of HOME, which gives the double slash
  // expected below. POSIX reads repeated slashes inside a path as one, so the check with a single
  // slash finds the same folder.
  setenv("HOME", (home.Path() + "/").c_str(), 1);
  const std::string path = vemo::GetWritePath("a/b.txt");
  EXPECT_EQ(path, home.Path() + "//.Tazzle/a/b.txt");
  EXPECT_TRUE(fs::is_directory(home.Path() + "/.Tazzle/a"));
}

TEST(UserFolders, MissingHomeFallsBackToPasswordDatabase) {
  CTempHome home;  // the log file stays in the temporary home
  // Both the path and the log have to be obtained while HOME still names the temporary folder;
  // later in the test HOME is unset and then empty.
  const std::string logPath = vemo::GetWritePath("log.txt");
  vemo::CLog::GetSingletonPtr();

  passwd* account = getpwuid(getuid());
  if (account == nullptr || account->pw_dir == nullptr || account->pw_dir[0] == '\0')
    GTEST_SKIP() << "the account has no home folder";
  // Copied at once, because getpwuid returns a pointer to static storage that the lookups inside
  // GetReadPath may overwrite.
  const std::string accountHome = account->pw_dir;

  // Read paths only: nothing is created in the real home folder.
  unsetenv("HOME");
  EXPECT_EQ(vemo::GetReadPath("no/such/file"), "no/such/file");
  // An empty HOME counts as a missing one. This is the second use of the fallback, and it must not
  // add a second line to the log.
  setenv("HOME", "", 1);
  EXPECT_EQ(vemo::GetReadPath("no/such/file"), "no/such/file");
  setenv("HOME", home.Path().c_str(), 1);

  // Logged once, as a warning, however often the guess is made.
  const std::string log = ReadFile(logPath);
  const std::string expected =
      "(!) HOME is not set; using the home folder " + accountHome + " of the password database\n";
  const size_t first = log.find(expected);
  EXPECT_NE(first, std::string::npos) << log;
  // The search goes on right behind the first hit, so a repeated line further down would be found.
  EXPECT_EQ(log.find("HOME is not set", first + expected.size()), std::string::npos) << log;
  // The log goes before home does, since the destructor of home removes the folder that holds the
  // log file.
  delete vemo::CLog::GetSingletonPtr();
}

TEST(UserFolders, AccountWithoutHomeUsesWorkingFolderAndLogsAnError) {
  // Needs an account without a password-database entry: a child process that
  // drops to an unused user id, which only root can do.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to take an unknown user id";
  // Counts up to the first id the password database does not know, so that the lookup of the home
  // folder fails in the child.
  uid_t unknown = 54321;
  while (getpwuid(unknown) != nullptr) ++unknown;
  CTempHome home;
  // mkdtemp makes the folder with mode 0700 for its owner, here root. The child needs write access
  // under its new id to create .Tazzle in it.
  ASSERT_EQ(chmod(home.Path().c_str(), 0777), 0);

  // Giving up root with setuid cannot be undone, and the working folder belongs to the whole
  // process, so both changes are made in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // A failed EXPECT in the child would not reach the parent, so each check has a bit in the exit
    // code. A status of 5, for example, means a wrong path (1) and a missing log line (4).
    int code = 0;
    // The group has to change before the user: without root the process may no longer call setgid
    // for a foreign id. Exit code 10 marks a failed setup and cannot be mistaken for check bits,
    // which add up to 7 at most.
    if (chdir(home.Path().c_str()) != 0 || setgid(unknown) != 0 || setuid(unknown) != 0) _exit(10);
    unsetenv("HOME");
    if (vemo::GetWritePath("x/y.txt") != "./.Tazzle/x/y.txt") code |= 1;
    if (!fs::is_directory("./.Tazzle/x")) code |= 2;
    vemo::CLog::GetSingletonPtr();  // the log reports what its file placement found
    // Read while the log is still open, so the line must have reached the file by then.
    const std::string log = ReadFile("./.Tazzle/log.txt");
    if (log.find("<!> HOME is not set and the account has no home folder; per-user files go to "
                 "the working folder\n") == std::string::npos)
      code |= 4;
    delete vemo::CLog::GetSingletonPtr();
    // _exit skips destructors and the rest of GoogleTest. Leaving the block normally would run the
    // destructor of home in the child and remove the folder under the parent.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so WEXITSTATUS may be read only after this check.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(UserFolders, CheckedFormsRefuseNamesThatLeaveTheFolder) {
  CTempHome home;
  const std::string logPath = vemo::GetWritePath("log.txt");
  vemo::CLog::GetSingletonPtr();

  struct NameCase {
    std::string name;
    bool safe;
  };
  // Two dots count only as a whole component, so "a..b" and "..hidden" pass while "a/.." does not,
  // even though it would stay inside. The length given for "a\0b" keeps the NUL in the string;
  // from the plain literal only "a" would arrive, which is a good name.
  const NameCase kCases[] = {
      {"levels/a.xml", true}, {"a..b/c.xml", true},
      {"..hidden", true},     {"", false},
      {"/etc/passwd", false}, {"..", false},
      {"../x", false},        {"a/../../x", false},
      {"a/..", false},        {std::string("a\0b", 3), false},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(vemo::IsSafeRelativeName(c.name, &why), c.safe);
    // The reason stays empty for an accepted name and is filled for a refused one.
    EXPECT_EQ(why.empty(), c.safe);
    // An accepted name gives the same path as the unchecked form; a refused one gives an empty
    // string.
    const std::string expectedWrite = c.safe ? vemo::GetWritePath(c.name) : std::string();
    EXPECT_EQ(vemo::GetCheckedWritePath(c.name), expectedWrite);
    EXPECT_EQ(vemo::GetCheckedReadPath(c.name).empty(), !c.safe);
    EXPECT_EQ(vemo::GetCheckedTempPath(c.name).empty(), !c.safe);
    EXPECT_EQ(vemo::GetCheckedVisibleReadPath(c.name).empty(), !c.safe);
    EXPECT_EQ(vemo::GetCheckedVisibleWritePath(c.name).empty(), !c.safe);
  }
  // Seen from .Tazzle, "../x" is the file x directly in the home folder.
  EXPECT_FALSE(fs::exists(home.Path() + "/x"));
  const std::string log = ReadFile(logPath);
  EXPECT_NE(log.find("<!> Refused the file name \"../x\": the name holds a \"..\" component\n"),
            std::string::npos)
      << log;
  // The NUL is logged as a backslash and a zero, so it does not cut the line short.
  EXPECT_NE(log.find("Refused the file name \"a\\0b\": the name holds a NUL character"),
            std::string::npos);
  delete vemo::CLog::GetSingletonPtr();
}

TEST(UserFolders, UniqueFileNameTakesSmallestFreeNumber) {
  CTempHome home;
  const std::string base = home.Path() + "/s/a";
  // The result carries no extension; the caller adds it. The plain base is tried first, then 1, 2
  // and so on, and the folder s does not exist yet at this point.
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base);
  WriteFile(base + ".xml", "");
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base + "1");
  WriteFile(base + "1.xml", "");
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base + "2");
  // Other extensions and gaps further up do not matter.
  WriteFile(base + "3.xml", "");
  WriteFile(base + "2.png", "");
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base + "2");
  EXPECT_EQ(vemo::GetUniqueFileName(base, "png"), base);
}

TEST(UserFolders, FileNamePartsFollowLastSeparatorAndDot) {
  struct PartsCase {
    const char* path;
    const char* folder;
    const char* fileName;
    const char* withoutExtension;
    const char* extension;
  };
  // Without a "/" only the extension is filled; a backslash does not separate. The extension is
  // whatever follows the last dot of the whole path, in lower case, so "a.old/file" gives
  // "old/file". "/c.txt" has an empty folder because nothing stands before its slash.
  const PartsCase kCases[] = {
      {"file.txt", "", "", "", "txt"},     {"a/b/c.txt", "a/b", "c.txt", "c", "txt"},
      {"/c.txt", "", "c.txt", "c", "txt"}, {"a/b.tar.gz", "a", "b.tar.gz", "b.tar", "gz"},
      {"b.png", "", "", "", "png"},        {"a/Level.PNG", "a", "Level.PNG", "Level", "png"},
      {"a/b.", "a", "b.", "b", ""},        {"a.old/file", "a.old", "file", "file", "old/file"},
      {"a\\b.txt", "", "", "", "txt"},     {"", "", "", "", ""},
  };
  for (const PartsCase& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(vemo::GetFolderFromPath(c.path), c.folder);
    EXPECT_EQ(vemo::GetFileNameFromPath(c.path), c.fileName);
    EXPECT_EQ(vemo::GetFileNameWithoutExtension(c.path), c.withoutExtension);
    EXPECT_EQ(vemo::GetFileExtension(c.path), c.extension);
  }
}

TEST(UserFolders, CreateFolderMakesEveryMissingParent) {
  CTempHome home;
  vemo::CreateFolder("");
  const std::string deep = home.Path() + "/a/b/c";
  vemo::CreateFolder(deep);
  EXPECT_TRUE(fs::is_directory(deep));
  vemo::CreateFolder(deep);  // already there: nothing happens
  EXPECT_TRUE(fs::is_directory(deep));
  // A file in the way is left alone and no folder appears.
  WriteFile(home.Path() + "/f", "x");
  vemo::CreateFolder(home.Path() + "/f/g");
  EXPECT_TRUE(fs::is_regular_file(home.Path() + "/f"));
}

TEST(UserFolders, FileExistsForFilesAndFoldersOnly) {
  CTempHome home;
  EXPECT_TRUE(vemo::FileExists(home.Path()));
  EXPECT_FALSE(vemo::FileExists(home.Path() + "/none"));
  WriteFile(home.Path() + "/f", "");
  EXPECT_TRUE(vemo::FileExists(home.Path() + "/f"));
}

TEST(UserFolders, FileTimeTextGivesLocalModificationMinute) {
  CTempHome home;
  setenv("TZ", "UTC", 1);
  // localtime_r need not look at TZ again by itself; tzset makes the C library take up the new
  // value.
  tzset();
  const std::string path = home.Path() + "/f";
  WriteFile(path, "");
  // 2011-08-23 09:34:48 UTC
  const std::time_t when = 1314092088;
  // The file clock may count from another epoch than the system clock, so the time is carried over
  // as a distance from now. The two clocks are read a moment apart, which does no harm: 09:34:48
  // is 12 seconds away from the next minute.
  fs::last_write_time(
      path, fs::file_time_type::clock::now() +
                (std::chrono::system_clock::from_time_t(when) - std::chrono::system_clock::now()));
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  std::tm local{};
  localtime_r(&status.st_mtime, &local);
  char expected[16];
  std::strftime(expected, sizeof expected, "%y%m%d%H%M", &local);
  EXPECT_EQ(vemo::GetFileTimeText(path), expected);
  EXPECT_EQ(vemo::GetFileTimeText(path), "1108230934");
  EXPECT_EQ(vemo::GetFileTimeText(home.Path() + "/none"), "");
}

TEST(UserFolders, CastToStringWritesAsAStreamDoes) {
  EXPECT_EQ(vemo::CastToString<int>(-42), "-42");
  EXPECT_EQ(vemo::CastToString<int>(0), "0");
  EXPECT_EQ(vemo::CastToString(1234567.0), "1.23457e+06");
  EXPECT_EQ(vemo::CastToString(true), "1");
}

// The direct forms of numbers and flags give exactly what a stream gives,
// also when the C library's locale has another decimal point.
TEST(UserFolders, CastToStringOfNumbersEqualsTheStreamsText) {
  // The reference text. A stream uses the C++ locale, which setlocale leaves alone, so it writes a
  // point under the German locale too.
  auto stream = [](const auto& value) {
    std::ostringstream text;
    text << value;
    return text.str();
  };
  // Several values sit where six significant digits change the notation: 123456 stays plain,
  // 1234567 becomes 1.23457e+06 and 999999.5 rounds up to 1e+06. Others cover the sign of zero, a
  // denormal, infinities and NaN.
  const float floats[] = {0.0f,
                          -0.0f,
                          0.1f,
                          1.0f / 3.0f,
                          123456.0f,
                          1234567.0f,
                          999999.5f,
                          1e-5f,
                          1.5e-4f,
                          -3.25e-12f,
                          1e-45f,
                          3.4028235e38f,
                          65535.99f,
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN()};
  const char* saved = std::setlocale(LC_NUMERIC, nullptr);
  // A copy is needed, as the next setlocale call may overwrite the text behind the pointer.
  const std::string savedLocale = saved != nullptr ? saved : "C";
  for (const char* cLocale : {"C", "de_DE.UTF-8"}) {
    // If the German locale is not installed, setlocale changes nothing and the second pass repeats
    // the first.
    std::setlocale(LC_NUMERIC, cLocale);
    for (float value : floats) {
      SCOPED_TRACE(stream(value));
      EXPECT_EQ(vemo::CastToString(value), stream(value));
      EXPECT_EQ(vemo::CastToString(static_cast<double>(value) * 3.0), stream(value * 3.0));
    }
  }
  std::setlocale(LC_NUMERIC, savedLocale.c_str());
  // The magnitude of the smallest int does not fit an int, so a conversion that negates first
  // would overflow.
  EXPECT_EQ(vemo::CastToString(std::numeric_limits<int>::min()),
            stream(std::numeric_limits<int>::min()));
  EXPECT_EQ(vemo::CastToString(std::numeric_limits<unsigned long>::max()),
            stream(std::numeric_limits<unsigned long>::max()));
  EXPECT_EQ(vemo::CastToString(static_cast<short>(-7)), "-7");
  EXPECT_EQ(vemo::CastToString(false), "0");
  EXPECT_EQ(vemo::CastToString('x'), "x");
  EXPECT_EQ(vemo::CastToString(std::string("text")), "text");
}
