/*
 * Checks how CPath turns written text into an absolute form, compares, relates and joins paths,
 * and how CFileName cuts a name and extension out of such a path. Most checks are tables of inputs
 * and exact expected strings. The working directory is shared by the whole process, and the
 * expected relative forms count on it being "/" except where one test changes it.
 */
#include "vemo/io/path.h"

#include <gtest/gtest.h>

#include "vemo/io/filename.h"

TEST(Path, TextsNormaliseToTheirAbsoluteForm) {
  struct Case {
    const char* text;
    const char* absolute;
  };
  // A ".." with nothing before it stays when the text ends in it, but is dropped once a name
  // follows: "../.." gives "/../..", "../../x" gives "/x". Blanks around a part are trimmed, and a
  // part of blanks alone vanishes.
  const Case kCases[] = {
      {"", "/"},
      {"/", "/"},
      {"/a/./b/../c", "/a/c"},
      {"a//b", "/a/b"},
      {"a", "/a"},
      {"..", "/.."},
      {"../..", "/../.."},
      {"../../x", "/x"},
      {"/a/b/", "/a/b"},
      {"C:/..", "/"},
      {"C:\\games\\data", "C:/games/data"},
      {"z:file", "z:file"},
      {" / a / b ", "/a/b"},
      {"/a/ \t/b\r", "/a/b"},
      {"/1/2/3/4/5/6/7/8/9/10/11/12", "/1/2/3/4/5/6/7/8/9/10/11/12"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(vemo::CPath(c.text).GetAbsolutePath(), c.absolute);
    EXPECT_EQ(vemo::CPath(std::string(c.text)).GetAbsolutePath(), c.absolute);
  }
  EXPECT_EQ(vemo::CPath().GetAbsolutePath(), "/");
}

TEST(Path, EqualityIsByteExactOnTheAbsoluteForm) {
  EXPECT_TRUE(vemo::CPath("/a/b/") == vemo::CPath("/a/b"));
  EXPECT_TRUE(vemo::CPath("/A") != vemo::CPath("/a"));
  EXPECT_TRUE(std::string("a/b") == vemo::CPath("/a/./b"));
  EXPECT_TRUE(std::string("/a") != vemo::CPath("/b"));
  EXPECT_FALSE(vemo::CPath("/a") == vemo::CPath("/a/b"));
}

TEST(Path, RelativeFormsClimbWithParentSteps) {
  struct Case {
    const char* path;
    const char* base;
    const char* relative;
  };
  // The shared start is dropped, each base part left over gives one "../", then the rest of the
  // path follows: "/a/b/c" from "/a/x/y" shares "a", climbs over "x" and "y", and adds "b/c".
  const Case kCases[] = {
      {"/a/b/c", "/a/x/y", "../../b/c"},
      {"/a", "/a/b", "../"},  // a parent keeps a trailing "/"
      {"/a/b", "/a", "b"},
      {"/a/b", "/a/b", "."},
      {"/", "/x/y", "../../"},
      {"/a/b", "/", "a/b"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.path) + " to " + c.base);
    EXPECT_EQ(vemo::CPath(c.path).GetRelativePathTo(vemo::CPath(c.base)), c.relative);
  }
  EXPECT_EQ(vemo::CPath("/").GetRelativePath(), ".");
  EXPECT_EQ(vemo::CPath("/a/b").GetRelativePath(), "a/b");
}

TEST(Path, AppendingJoinsTheWrittenTextOfTheOther) {
  vemo::CPath base("/a");
  base += vemo::CPath("/x");
  EXPECT_EQ(base.GetAbsolutePath(), "/a/x");
  // Joining the absolute form of "../b", which is "/b", would give "/a/b"; the written text still
  // climbs out of "/a".
  EXPECT_EQ((vemo::CPath("/a") + vemo::CPath("../b")).GetAbsolutePath(), "/b");
  EXPECT_EQ(("/p" + vemo::CPath("q")).GetAbsolutePath(), "/p/q");
  EXPECT_EQ((std::string("p") + vemo::CPath("q/..")).GetAbsolutePath(), "/p");
  // The sum keeps the left side's written text.
  vemo::CPath copy(base);
  EXPECT_EQ(copy, vemo::CPath("/a/x"));
}

TEST(Path, KeepsTheWorkingDirectoryItWasMadeUnder) {
  // The working directory is the process's: the tests after this one in the
  // program get the default "/" back.
  struct CRestoreWorkingDirectory {
    ~CRestoreWorkingDirectory() { vemo::CPath::SetWorkingDirectory("/"); }
  } restore;
  vemo::CPath before("x");
  vemo::CPath::SetWorkingDirectory("\\work\\dir");
  vemo::CPath after("x");
  EXPECT_EQ(before.GetAbsolutePath(), "/x");
  EXPECT_EQ(after.GetAbsolutePath(), "/work/dir/x");
  EXPECT_EQ(before.GetRelativePath(), "x");
  EXPECT_EQ(after.GetRelativePath(), "x");
  EXPECT_EQ(vemo::CPath("/work/other").GetRelativePath(), "../other");
  // Appending never consults the working directory.
  before += vemo::CPath("y");
  EXPECT_EQ(before.GetAbsolutePath(), "/x/y");
  // Assignment takes the other's working directory with it.
  after = before;
  // Measured from "/work/dir" this would be "../../x/y".
  EXPECT_EQ(after.GetRelativePath(), "x/y");
}

TEST(FileName, NameAndExtensionComeFromTheWholeRelativeText) {
  struct Case {
    const char* text;
    const char* fileName;
    const char* extension;
  };
  // The name is what follows the last "/" of the relative text, so "file.txt", having none, gives
  // an empty name. The extension follows the last "." even across a "/", hence "d/file".
  const Case kCases[] = {
      {"/dir/file.tar.gz", "file.tar.gz", "gz"},
      {"/file.txt", "", "txt"},
      {"/dir.d/file", "file", "d/file"},
      {"/", "", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    const vemo::CFileName name(c.text);
    EXPECT_EQ(name.GetFileName(), c.fileName);
    EXPECT_EQ(name.GetExtension(), c.extension);
  }
  const vemo::CFileName fromPath(vemo::CPath("/a/b.c"));
  EXPECT_EQ(fromPath.GetExtension(), "c");
  const vemo::CFileName copied(fromPath);
  EXPECT_EQ(copied.GetFileName(), "b.c");
}
