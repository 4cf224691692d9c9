/*
 * Checks how a path with a mask becomes a list of names, from the pure text rules up to reads of
 * real folders. A path is normalized, then split into a folder and a mask, and the entries of that
 * folder are kept when they pass the mask. A read fills the listing, which is then walked with
 * GetNext until IsAtEnd. The order within one kind is left open, so results with several names are
 * compared as sets. The working folder is shared by the whole process, so the disk fixture saves
 * and restores it.
 */
#include "vemo/io/directorylisting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>
#include "vemo/io/temphome.h"

namespace {

// A fresh folder under the system's temporary folder, removed with its
// contents at the end of the test. A test that enters it has the working
// folder put back, so the tests after it in the program find theirs.
class DirectoryListingOnDisk : public ::testing::Test {
 protected:
  vemo_test::CTempFolder m_folder;
  void SetUp() override {
    m_root = m_folder.Path();
    m_workingFolder = std::filesystem::current_path();
  }
  // Runs before m_folder is destroyed, so the process has left the temporary folder by the time it
  // is removed.
  void TearDown() override { std::filesystem::current_path(m_workingFolder); }

  // The temporary stream is closed at the end of the statement, so the file is complete when a
  // reader looks for it.
  void File(const std::string& name) { std::ofstream(m_root + "/" + name) << "x"; }
  void Folder(const std::string& name) { mkdir((m_root + "/" + name).c_str(), 0755); }

  // Reads from the current position and leaves the listing at its end. IsAtEnd has to stop the
  // loop, since GetNext answers past the end with an empty string.
  static std::vector<std::string> Drain(vemo::CDirectoryListing& listing) {
    std::vector<std::string> names;
    while (!listing.IsAtEnd()) names.push_back(listing.GetNext());
    return names;
  }
  static std::set<std::string> AsSet(const std::vector<std::string>& names) {
    return std::set<std::string>(names.begin(), names.end());
  }

  std::string m_root;
  std::filesystem::path m_workingFolder;
};

}  // namespace

TEST(DirectoryListing, MaskMatchingFollowsTheStarRules) {
  struct Case {
    const char* name;
    const char* mask;
    bool matches;
  };
  // A star may stand for nothing, so "ab" fits "a*b" and "c." fits "*.*", but README has no dot to
  // match. The text before and after a star may not share a character: "a" fails "a*a". A match
  // must reach the end of the name, so in "abcb" the star runs past the first b. An empty mask
  // takes any name.
  const Case kCases[] = {
      {"a.xml", "*.xml", true},     {"b.xml.xml", "*.xml", true}, {"a.xml.bak", "*.xml", false},
      {"A.XML", "*.xml", false},    {"a.xml.", "*.xml", false},   {"README", "*.*", false},
      {"c.", "*.*", true},          {"ab", "a*b", true},          {"axb", "a*b", true},
      {"abcb", "a*b", true},        {"ba", "a*b", false},         {"abc", "a*b", false},
      {"abc", "abc", true},         {"abcabc", "abc", false},     {"a", "a*a", false},
      {"aa", "a**a", true},         {"anything", "", true},       {"anything", "***", true},
      {"x.tar.gz", "*.tar*", true}, {"xyz", "*y*", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " against " + c.mask);
    EXPECT_EQ(vemo::CDirectoryListing::MatchesMask(c.name, c.mask), c.matches);
  }
}

TEST(DirectoryListing, PathSplitsIntoFolderAndMask) {
  struct Case {
    const char* path;
    const char* folder;
    const char* mask;
  };
  // Without a closing slash the last part of "data/levels" is dropped and "data" is listed with
  // "*.*"; "data/levels/" lists the folder itself. A path directly under the root leaves an empty
  // folder name.
  const Case kCases[] = {
      {"data/levels/*.xml", "data/levels", "*.xml"},
      {"data\\levels\\*.xml", "data/levels", "*.xml"},
      {" \tdata/levels/*.xml \t", "data/levels", "*.xml"},
      {".", ".", "*.*"},
      {"*.xml", ".", "*.xml"},
      {"data/levels", "data", "*.*"},
      {"data/levels/", "data/levels", "*.*"},
      {"data//x.xml", "data", "x.xml"},
      {"/*.xml", "", "*.xml"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.path);
    const std::string normalized = vemo::CDirectoryListing::NormalizePath(c.path);
    EXPECT_EQ(vemo::CDirectoryListing::GetFolder(normalized), c.folder);
    EXPECT_EQ(vemo::CDirectoryListing::GetMask(normalized), c.mask);
  }
}

TEST_F(DirectoryListingOnDisk, ReadAllPutsFoldersBeforeFiles) {
  File("b.xml");
  File("a.xml");
  File("README");
  Folder("c");
  Folder("d.e");
  vemo::CDirectoryListing listing;
  listing.ReadAll(m_root + "/*.*");
  const std::vector<std::string> names = Drain(listing);
  // README fails the mask, and neither "." nor ".." is listed. This has to be an ASSERT because
  // the lines below index four names.
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(AsSet({names[0], names[1]}), (std::set<std::string>{"c", "d.e"}));
  EXPECT_EQ(AsSet({names[2], names[3]}), (std::set<std::string>{"a.xml", "b.xml"}));
  EXPECT_TRUE(listing.IsAtEnd());
  EXPECT_EQ(listing.GetNext(), "");
}

TEST_F(DirectoryListingOnDisk, ReadersKeepToTheirKindAndMask) {
  File("a.xml");
  File("b.xml.xml");
  File("a.xml.bak");
  File("A.XML");
  Folder("f.xml");
  vemo::CDirectoryListing listing;
  listing.ReadFiles(m_root + "/*.xml");
  EXPECT_EQ(AsSet(Drain(listing)), (std::set<std::string>{"a.xml", "b.xml.xml"}));
  // The folder f.xml is tested as "f.xml." and fails "*.xml"; "*.*" takes it.
  listing.ReadFolders(m_root + "/*.xml");
  EXPECT_TRUE(Drain(listing).empty());
  listing.ReadFolders(m_root + "\\*.*");
  EXPECT_EQ(Drain(listing), (std::vector<std::string>{"f.xml"}));
  // A path that ends in a slash gets the mask "*.*". The files here would pass it too, so the
  // single result shows that this constructor reads folders only.
  vemo::CDirectoryListing constructed(m_root + "/");
  EXPECT_EQ(Drain(constructed), (std::vector<std::string>{"f.xml"}));
}

TEST_F(DirectoryListingOnDisk, DotListsTheWorkingFolder) {
  File("only.txt");
  // A failed change would leave the reads below listing some other folder, so the test stops here.
  ASSERT_EQ(chdir(m_root.c_str()), 0);
  vemo::CDirectoryListing listing;
  listing.ReadFiles("  .  ");  // trimmed afterwards: not the "." shorthand, the mask " ."
  EXPECT_TRUE(listing.IsAtEnd());
  listing.ReadFiles(".");
  EXPECT_EQ(listing.GetFirst(), "only.txt");
  // GetFirst steps past the name it returns; with a single entry the listing is then at its end
  // until Rewind.
  EXPECT_TRUE(listing.IsAtEnd());
  listing.Rewind();
  EXPECT_FALSE(listing.IsAtEnd());
}

TEST_F(DirectoryListingOnDisk, SecondReadReplacesTheFirst) {
  File("a.txt");
  Folder("sub");
  vemo::CDirectoryListing listing;
  listing.ReadFiles(m_root + "/*.*");
  listing.ReadFolders(m_root + "/*.*");
  // a.txt passes the same mask, so its absence shows that the second read started from an empty
  // list.
  EXPECT_EQ(Drain(listing), (std::vector<std::string>{"sub"}));
  listing.Clear();
  EXPECT_TRUE(listing.IsAtEnd());
  EXPECT_EQ(listing.GetFirst(), "");
}

TEST(DirectoryListing, UnopenableFolderWarnsAndGivesNothing) {
  vemo::CDirectoryListing listing;
  ::testing::internal::CaptureStderr();
  // The folder part of this path is the empty string and not the root, and an empty name cannot be
  // opened.
  listing.ReadAll("/*.xml");
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(listing.IsAtEnd());
  // Both scans of ReadAll warn.
  const std::string warning = "warning: failed to open directory ''\n";
  EXPECT_EQ(err, warning + warning);
}
