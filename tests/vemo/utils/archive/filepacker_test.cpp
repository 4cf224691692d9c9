/*
 * Exercises an archive packer and its folder listing on real files. An archive is a text header
 * holding the entry count and the entries' names and sizes, followed by the files' bytes in the
 * same order. Tests pack a folder or add entries by hand, write the archive, unpack it below a
 * destination folder and compare the files. Problems are checked by three routes: the returned
 * result, the packer's collected error text and the log file under the temporary HOME. A bad entry
 * is skipped while the others are still unpacked, but a bad header stops the whole archive.
 */
#include "vemo/utils/archive/filepacker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/utils/archive/filepackerlistener.h"
#include "vemo/utils/archive/filepackerlisting.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

namespace {

// Works in a fresh temporary folder that is also HOME (the log goes there)
// and the working folder, so that relative names stay inside it. The log is
// made afresh inside that HOME, and the log, HOME and the working folder are
// put back afterwards, so the tests of one process do not see each other's.
class FilePackerTest : public ::testing::Test {
 protected:
  // Read before m_home points HOME at the temporary folder.
  const bool m_hadHome = std::getenv("HOME") != nullptr;
  // Members are initialised in the order they are declared, so this one may rely on m_hadHome. The
  // test is needed because a std::string must not be built from the null pointer that getenv
  // returns for an unset variable.
  const std::string m_savedHome = m_hadHome ? std::getenv("HOME") : "";
  vemo_test::CTempHome m_home;
  void SetUp() override {
    m_savedFolder = std::filesystem::current_path();
    // A log made by an earlier test belongs to that test's HOME. Deleting the instance lets the
    // next use create one under the new HOME.
    if (vemo::CLog::HasInstance()) delete vemo::CLog::GetSingletonPtr();
    m_root = m_home.Path();
    // A fatal failure in SetUp keeps the test body from running, so relative names are not written
    // into the real working folder.
    ASSERT_EQ(chdir(m_root.c_str()), 0);
  }
  // m_home is a member and is destroyed after this has run, so by then the process has left the
  // temporary folder.
  void TearDown() override {
    if (vemo::CLog::HasInstance()) delete vemo::CLog::GetSingletonPtr();
    // An unset HOME is not the same as an empty one, so it is removed again rather than set to an
    // empty string.
    if (m_hadHome)
      setenv("HOME", m_savedHome.c_str(), 1);
    else
      unsetenv("HOME");
    std::filesystem::current_path(m_savedFolder);
  }

  static void Write(const std::string& path, const std::string& bytes) {
    vemo_test::WriteFile(path, bytes);
  }
  static std::string Read(const std::string& path) { return vemo_test::ReadFile(path); }
  // True for folders as well as files; some tests use it to show that the destination folder was
  // not even created.
  static bool Exists(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0;
  }
  std::string Log() const { return Read(m_root + "/.Tazzle/log.txt"); }

  // An archive of the given (name, data) entries, written by hand.
  static std::string Archive(const std::vector<std::pair<std::string, std::string>>& entries) {
    // Header and data are gathered apart because the bytes come after the last entry's header. One
    // entry ok.txt holding "fine" gives 0001, 0006, ok.txt, 000000000004 and then fine.
    std::string header = vemo::CFilePacker::FormatNumber(entries.size(), 4), data;
    for (const auto& [name, bytes] : entries) {
      header += vemo::CFilePacker::FormatNumber(name.size(), 4) + name +
                vemo::CFilePacker::FormatNumber(bytes.size(), 12);
      data += bytes;
    }
    return header + data;
  }

  std::string m_root;
  std::filesystem::path m_savedFolder;
};

class CProgress : public vemo::IFilePackerListener {
 public:
  void OnProgress(float fraction) override { fractions.push_back(fraction); }
  std::vector<float> fractions;
};

}  // namespace

TEST_F(FilePackerTest, PacksOneFileInTheDocumentedLayout) {
  Write("x/a.txt", "abc");
  vemo::CFilePacker packer;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(packer.Pack("out.pak", "x/*.*", false));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "x/a.txt\n");
  // Read in fields: 0001 entry, a name of 0007 characters, x/a.txt, a size of 000000000003 in
  // twelve digits, then the three bytes abc.
  EXPECT_EQ(Read("out.pak"), "00010007x/a.txt000000000003abc");
  EXPECT_EQ(packer.GetErrorText(), "");
}

TEST_F(FilePackerTest, FolderTreeRoundTrips) {
  Write("tree/f", "top");
  Write("tree/s/g", "deep\0er");
  // The length is passed because the data begins with a zero byte, where a plain C string would
  // end. The zero and the line-ending bytes must come back unchanged.
  Write("tree/s/t/h.bin", std::string("\0\1\2\r\n", 5));
  Write("tree/empty.txt", "");
  vemo::CFilePacker packer;
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(packer.Pack("tree.pak", "tree/*.*", true));
  ::testing::internal::GetCapturedStdout();

  // Sub-folders first, deepest first along each branch.
  std::vector<std::string> names;
  // The names are copied now, since the entry list is empty once Unpack has finished.
  for (const auto& entry : packer.GetEntries()) names.push_back(entry.name);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[0], "tree/s/t/h.bin");
  EXPECT_EQ(names[1], "tree/s/g");

  CProgress progress;
  packer.SetListener(&progress);
  ASSERT_TRUE(packer.Unpack("tree.pak", "dest"));
  EXPECT_EQ(Read("dest/tree/f"), "top");
  EXPECT_EQ(Read("dest/tree/s/g"), Read("tree/s/g"));
  EXPECT_EQ(Read("dest/tree/s/t/h.bin"), std::string("\0\1\2\r\n", 5));
  EXPECT_TRUE(Exists("dest/tree/empty.txt"));
  // One report per entry, the empty file included: 1/4, 2/4, 3/4, 4/4. These quarters are exact in
  // a float, so they can be compared for equality.
  EXPECT_EQ(progress.fractions, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
  EXPECT_TRUE(packer.GetEntries().empty());
  EXPECT_NE(Log().find("tree/f, 3"), std::string::npos);
}

TEST_F(FilePackerTest, BasePathIsCutFromStoredNames) {
  Write("base/x/a.txt", "abc");
  vemo::CFilePacker packer;
  // Without a trailing slash the last folder of the base path stays in the name: base/x/a.txt is
  // stored as x/a.txt. A path that does not start with the base is returned unchanged.
  packer.SetBasePath("base/x");
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(packer.Pack("out.pak", "base/x/*.*", false));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Read("out.pak"), "00010007x/a.txt000000000003abc");
  EXPECT_EQ(packer.StripBasePath("other/a"), "other/a");
}

TEST_F(FilePackerTest, ABasePathWithItsTrailingSlashPacksWhatUnpacks) {
  Write("base/x/a.txt", "abc");
  vemo::CFilePacker packer;
  // With the trailing slash the folder itself is cut too, leaving a.txt with length 0005. No slash
  // may remain in front, as Unpack refuses absolute names.
  packer.SetBasePath("base/x/");
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(packer.Pack("out.pak", "base/x/*.*", false));
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Read("out.pak"), "00010005a.txt000000000003abc");
  vemo::CFilePacker reader;
  EXPECT_TRUE(reader.Unpack("out.pak", "dest"));
  EXPECT_EQ(Read("dest/a.txt"), "abc");
}

TEST_F(FilePackerTest, EmptyArchiveWritesNothing) {
  // A count of zero is a valid archive: unpacking succeeds and does not create the destination. A
  // missing archive fails instead.
  Write("empty.pak", "0000");
  vemo::CFilePacker packer;
  EXPECT_TRUE(packer.Unpack("empty.pak", "dest"));
  EXPECT_FALSE(Exists("dest"));
  EXPECT_FALSE(packer.Unpack("missing.pak", "dest"));
  EXPECT_EQ(packer.GetErrorText(), "Error! Could not open missing.pak\n");
}

TEST_F(FilePackerTest, NamesAtTheLengthLimit) {
  // 1024 characters is the longest name accepted when reading, and 1025 is the first one refused.
  // The entries are added by hand with size zero, so no files with such names are needed.
  const std::string longest(1024, 'n');
  const std::string tooLong(1025, 'm');
  vemo::CFilePacker packer;
  packer.AddEntry({longest, 0});
  ASSERT_TRUE(packer.WriteArchive("ok.pak"));
  // No such file exists, which only adds the failed open.
  EXPECT_EQ(packer.GetErrorText(), "Error! Could not open " + longest + " for reading\n");
  ASSERT_TRUE(packer.ReadHeader(*std::make_unique<std::ifstream>("ok.pak", std::ios::binary)));
  EXPECT_EQ(packer.GetEntries().front().name, longest);
  EXPECT_EQ(packer.GetErrorText().find("Buffer overflow"), std::string::npos);

  vemo::CFilePacker writer;
  writer.AddEntry({tooLong, 0});
  writer.AddEntry({"after.txt", 0});
  // Writing still returns true for the overlong name and for files that cannot be opened; only the
  // error text tells of them.
  ASSERT_TRUE(writer.WriteArchive("long.pak"));
  // rfind with position 0 can match only at the start, so this checks how the text begins and
  // ignores what follows.
  EXPECT_EQ(writer.GetErrorText().rfind("error - filename too long\n\rError! Could not open", 0),
            0u);
  vemo::CFilePacker reader;
  EXPECT_FALSE(reader.Unpack("long.pak", "dest"));  // the nameless entry was refused
  EXPECT_EQ(reader.GetErrorText().rfind("Buffer overflow!\n", 0), 0u);
  // The long name was consumed whole: the entry after it is still in step.
  EXPECT_TRUE(Exists("dest/after.txt"));
}

TEST_F(FilePackerTest, UnsafeEntriesAreRefused) {
  struct Case {
    const char* name;
    const char* refusal;
  };
  // The dots are tried as the first, a middle and the last part of a name, beside an absolute and
  // an empty name.
  const Case kCases[] = {
      {"/abs.txt", "the name is absolute"},
      {"../up.txt", "\"..\""},
      {"a/../../up.txt", "\"..\""},
      {"a/..", "\"..\""},
      {"", "empty"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Write("bad.pak", Archive({{c.name, "evil"}, {"ok.txt", "fine"}}));
    vemo::CFilePacker packer;
    // The destination is two folders deep so that a climbing name would show up inside the test
    // folder: both ../up.txt and a/../../up.txt would end at dest/up.txt. One refused entry makes
    // the result false.
    EXPECT_FALSE(packer.Unpack("bad.pak", "dest/inner"));
    EXPECT_NE(packer.GetErrorText().find(c.refusal), std::string::npos) << packer.GetErrorText();
    EXPECT_NE(Log().find("<!> Archive entry refused"), std::string::npos);
    // The refused entry's bytes are skipped and the next entry is intact.
    EXPECT_EQ(Read("dest/inner/ok.txt"), "fine");
  }
  EXPECT_FALSE(Exists("up.txt"));
  EXPECT_FALSE(Exists("dest/up.txt"));
  EXPECT_FALSE(Exists("/abs.txt"));
}

TEST_F(FilePackerTest, SizesBeyondTheBytesLeftAreRefused) {
  std::string archive = Archive({{"first.txt", "12345"}, {"second.txt", "67"}});
  // After first.txt has taken its 5 bytes, 1 byte is left for an entry that claims 2. The first
  // file is therefore already written when the second is refused.
  archive.resize(archive.size() - 1);  // the second entry is one byte short
  Write("short.pak", archive);
  vemo::CFilePacker packer;
  EXPECT_FALSE(packer.Unpack("short.pak", "dest"));
  EXPECT_EQ(Read("dest/first.txt"), "12345");
  EXPECT_FALSE(Exists("dest/second.txt"));
  EXPECT_NE(packer.GetErrorText().find("larger than the bytes left: second.txt"),
            std::string::npos);
  EXPECT_NE(Log().find("<!> Archive entry refused, its size is larger"), std::string::npos);

  // A header that ends early is refused whole.
  Write("cut.pak", "00020003abc000000000001");
  // The count promises 2 entries, but the text ends after the first one, abc with size 1. Nothing
  // is unpacked, not even the folder is made.
  vemo::CFilePacker cut;
  EXPECT_FALSE(cut.Unpack("cut.pak", "dest2"));
  EXPECT_FALSE(Exists("dest2"));
}

TEST_F(FilePackerTest, NumbersThatDoNotFitAreRefusedOnPacking) {
  Write("old.pak", "previous");
  vemo::CFilePacker longName;
  // The length field has four digits, so 9999 is the most it can hold and 10000 needs a fifth.
  // Unlike the 1025-character name, which is written and then refused on reading, this stops the
  // packing. The entry count has the same limit.
  longName.AddEntry({std::string(10000, 'x'), 0});
  EXPECT_FALSE(longName.WriteArchive("old.pak"));
  EXPECT_NE(longName.GetErrorText().find("does not fit its length field"), std::string::npos);

  vemo::CFilePacker many;
  for (int i = 0; i < 10000; ++i) many.AddEntry({"f", 0});
  EXPECT_FALSE(many.WriteArchive("old.pak"));
  EXPECT_NE(many.GetErrorText().find("too many entries"), std::string::npos);

  vemo::CFilePacker negative;
  negative.AddEntry({"f", -1});
  EXPECT_FALSE(negative.WriteArchive("old.pak"));
  // Refused before the file was opened.
  EXPECT_EQ(Read("old.pak"), "previous");
}

TEST_F(FilePackerTest, MissingFileIsEnteredWithSizeZero) {
  vemo::CFilePacker packer;
  // A file that cannot be opened still gets its entry; the failure appears only in the error text.
  packer.AddFile("nothere.txt");
  ASSERT_EQ(packer.GetEntries().size(), 1u);
  EXPECT_EQ(packer.GetEntries().front().size, 0);
  EXPECT_EQ(packer.GetErrorText(), "Error! Could not open nothere.txt\n");
}

TEST(FilePacker, NumbersAndSlashes) {
  EXPECT_EQ(vemo::CFilePacker::FormatNumber(7, 4), "0007");
  EXPECT_EQ(vemo::CFilePacker::FormatNumber(3, 12), "000000000003");
  struct NumberCase {
    const char* text;
    long long value;
  };
  // Digits are read as decimal even after leading zeros, so 0010 is 10 and not octal 8. Leading
  // blanks are skipped, reading stops at the first character that is not a digit, and text without
  // digits gives 0.
  const NumberCase kNumbers[] = {
      {"0010", 10}, {"  12", 12}, {"12ab", 12}, {"abcd", 0}, {"", 0}, {"000000000999", 999},
  };
  for (const NumberCase& c : kNumbers) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::CFilePacker::ParseNumber(c.text), c.value);
  }
  struct SlashCase {
    const char* in;
    const char* out;
  };
  // Backslashes become slashes and one trailing slash is cut, except from a path of just two
  // characters: ab/ loses it, a/ keeps it.
  const SlashCase kSlashes[] = {{"a\\b\\", "a/b"}, {"ab/", "ab"}, {"a/", "a/"}, {"a\\b", "a/b"}};
  for (const SlashCase& c : kSlashes) {
    std::string path = c.in;
    vemo::CFilePacker::NormalizeSlashes(path);
    EXPECT_EQ(path, c.out);
  }
}

TEST_F(FilePackerTest, ListingFindsFoldersAndFiles) {
  Write("data/levels/one.xml", "1");
  Write("data/file", "2");
  // This file's name begins with the folder's name, so a lookup that compared only the beginning
  // would take it for a folder.
  Write("data/levelsfile", "");
  vemo::CFilePackerListing listing;
  EXPECT_TRUE(listing.FolderExists("data/levels"));
  EXPECT_FALSE(listing.FolderExists("data/levelsfile"));
  EXPECT_FALSE(listing.FolderExists("data/file"));
  EXPECT_TRUE(listing.FolderExists("data"));

  listing.ListFiles("data", true);
  std::vector<std::string> files;
  while (!listing.IsAtEnd()) files.push_back(listing.GetNext());
  // Sorted because a directory's order is up to the file system. Names come without their folder,
  // and neither levels nor the file inside it is among them.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"file", "levelsfile"}));
  listing.ListAll("data/*.*", false);
  const std::string first = listing.GetCurrent();
  // GetCurrent leaves the cursor where it is, while GetNext returns the current name and then
  // steps on. That is why the first GetNext still equals the name read before it.
  EXPECT_EQ(listing.GetNext(), first);
  // FolderExists keeps the names and the cursor.
  const std::string current = listing.GetCurrent();
  EXPECT_NE(current, first);
  listing.FolderExists("data/levels");
  EXPECT_EQ(listing.GetCurrent(), current);

  // Built with a path, the listing starts out with the folders only, so levels is the single name.
  vemo::CFilePackerListing folders("data");
  EXPECT_EQ(folders.GetNext(), "levels");
  EXPECT_TRUE(folders.IsAtEnd());

  ::testing::internal::CaptureStdout();
  // A folder that cannot be opened prints the path as it was given and leaves the list empty; the
  // names of the previous listing are gone.
  listing.ListAll("nowhere/*.*", false);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Error opening directory 'nowhere/*.*': No such file or directory\n");
  EXPECT_TRUE(listing.IsAtEnd());
}

TEST(FilePackerListing, FolderPrefixOfListingPaths) {
  struct Case {
    const char* path;
    const char* prefix;
  };
  const Case kCases[] = {
      {"dir/*.*", "dir/"}, {"dir", "dir/"}, {"dir/", "dir/"},
      {"*.*", "./"},       {"", "./"},      {"/*.*", "/"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(vemo::CFilePackerListing::FolderPrefix(c.path), c.prefix);
  }
}
