// The notices of the player's files: copies of an unreadable file kept aside
// never replace one another, a file that cannot be moved aside is told as such
// and left as it is, a refused save is told once a run, and what a run could
// not tell comes back at the next start.
#include "vemo/io/keptaside.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vemo/io/safesave.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"

namespace {

namespace fs = std::filesystem;
using vemo_test::ReadFile;
using vemo_test::WriteFile;

class KeptAside : public ::testing::Test {
 protected:
  void SetUp() override {
    vemo::ResetFileNotices();
    fs::create_directories(m_home.Path() + "/.Tazzle/data");
  }
  void TearDown() override { vemo::ResetFileNotices(); }
  std::string Hidden(const std::string& name) const { return m_home.Path() + "/.Tazzle/" + name; }

  vemo_test::CTempHome m_home;
};

// Breaking the same file again and again: each copy gets a name of its own,
// ".broken" first, then ".broken.1" ...; once all the names are taken, the
// oldest copy goes and its name holds the newest.
TEST_F(KeptAside, EachBreakageKeepsACopyOfItsOwnAndTheOldestGoesLast) {
  const std::string file = Hidden("data/player_level_list.xml");
  const std::vector<std::string> names = {file + ".broken", file + ".broken.1", file + ".broken.2",
                                          file + ".broken.3", file + ".broken.4"};
  ASSERT_EQ(static_cast<int>(names.size()), vemo::kKeptAsideCopies);
  for (std::size_t time = 0; time <= names.size(); ++time) {
    SCOPED_TRACE(time);
    WriteFile(file, "broken " + std::to_string(time));
    EXPECT_TRUE(vemo::KeepFileAside(file));
    const std::string& kept = time < names.size() ? names[time] : names[0];
    // Times of change a second apart, oldest first, whatever the clock's grain.
    const struct timespec stamps[2] = {{static_cast<time_t>(1000 + time), 0},
                                       {static_cast<time_t>(1000 + time), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, kept.c_str(), stamps, AT_SYMLINK_NOFOLLOW), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
    EXPECT_EQ(ReadFile(kept), "broken " + std::to_string(time));
    const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kKeptAside);
    EXPECT_EQ(notices[0].fileName, file);
    EXPECT_EQ(notices[0].keptAs, kept);
  }
  // The first copy was dropped for the sixth; the others are as they were.
  for (std::size_t copy = 1; copy < names.size(); ++copy)
    EXPECT_EQ(ReadFile(names[copy]), "broken " + std::to_string(copy));
  EXPECT_EQ(ReadFile(names[0]), "broken 5");
}

// Every name taken by something that is no copy of the game's (a folder): the
// file is not moved, the notice says so, and no save replaces the file in
// this run, so the defaults never overwrite it.
TEST_F(KeptAside, AFileThatCannotBeMovedIsToldSoAndNotSavedOver) {
  const std::string file = Hidden("data/dev/gameoptions.xml");
  WriteFile(file, "<Broken");
  fs::create_directories(file + ".broken/inside");
  for (int copy = 1; copy < vemo::kKeptAsideCopies; ++copy)
    fs::create_directories(file + ".broken." + std::to_string(copy) + "/inside");
  EXPECT_FALSE(vemo::KeepFileAside(file));
  const std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kNotMovedAside);
  EXPECT_EQ(notices[0].fileName, file);
  EXPECT_TRUE(vemo::IsHeldUnreadable(file));
  EXPECT_FALSE(vemo::SaveFileSafely(file, "<Defaults/>\n"));
  EXPECT_LT(vemo::OpenUserFile(file, vemo::UserFileOpening::kTruncate), 0);
  EXPECT_EQ(ReadFile(file), "<Broken");
  EXPECT_TRUE(fs::is_directory(file + ".broken/inside"));
  // Its refused saves were told by that notice.
  vemo::NoteFileNotSaved(file);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());
}

// A refused save is told once a run, however often it is tried; the notices
// no box showed are written down at the end and told at the next start,
// names with tabs, new lines and backslashes included, and a file whose save
// the note told is not told again in that run.
TEST_F(KeptAside, ARefusedSaveIsToldOnceAndWhatARunCouldNotTellComesBackAtTheNextStart) {
  const std::string options = Hidden("data/dev/gameoptions.xml");
  const std::string odd = Hidden("data/a\tb\nc\\d.xml");
  for (int i = 0; i < 3; ++i) vemo::NoteFileNotSaved(options);
  std::vector<vemo::SFileNotice> notices = vemo::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kNotSaved);
  EXPECT_EQ(notices[0].fileName, options);
  vemo::NoteFileNotSaved(options);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());

  // Taken but not shown, then given back before the end.
  vemo::NoteFileNotSaved(odd);
  vemo::PutBackFileNotices(vemo::TakeFileNotices());
  WriteFile(Hidden("data/kept.xml"), "<Broken");
  vemo::KeepFileAside(Hidden("data/kept.xml"));
  const std::string note = Hidden(vemo::kFileNoticesNote);
  vemo::KeepFileNoticesForNextStart(note);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());
  // One line a notice: its kind, the name and the name it was kept as.
  EXPECT_EQ(ReadFile(note), "s\t" + m_home.Path() + "/.Tazzle/data/a\\tb\\nc\\\\d.xml\t\n" + "k\t" +
                                Hidden("data/kept.xml") + "\t" + Hidden("data/kept.xml.broken") +
                                "\n");

  // The next start.
  vemo::ResetFileNotices();
  vemo::TakeFileNoticesOfLastRun(note);
  EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
  notices = vemo::TakeFileNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].kind, vemo::FileNoticeKind::kNotSaved);
  EXPECT_EQ(notices[0].fileName, odd);
  EXPECT_EQ(notices[1].kind, vemo::FileNoticeKind::kKeptAside);
  EXPECT_EQ(notices[1].keptAs, Hidden("data/kept.xml.broken"));
  vemo::NoteFileNotSaved(odd);
  EXPECT_TRUE(vemo::TakeFileNotices().empty());
  // Nothing left to tell: no note, and an old one goes.
  WriteFile(note, "s\tx\t\n");
  vemo::KeepFileNoticesForNextStart(note);
  EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
  // Lines that are no notices are skipped.
  WriteFile(note, "x\ty\t\ns\tonly two\nk\t\t\ns\tbad\\q\t\n\ns\tgood\t\n");
  vemo::TakeFileNoticesOfLastRun(note);
  notices = vemo::TakeFileNotices();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].fileName, "good");
}

// A name a link that leads nowhere holds is taken: a save through it would be
// refused, and what was to be saved lost.
TEST_F(KeptAside, ADanglingLinkIsATakenName) {
  vemo_test::CTempFolder outside;
  const std::string base = Hidden("data/solution");
  ASSERT_EQ(::symlink((outside.Path() + "/nothing.xml").c_str(), (base + ".xml").c_str()), 0);
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base + "1");
  ASSERT_EQ(::symlink((outside.Path() + "/nothing.xml").c_str(), (base + "1.xml").c_str()), 0);
  EXPECT_EQ(vemo::GetUniqueFileName(base, "xml"), base + "2");
}

// A second hard link of a file: the writers in place refuse it like a link
// out, and the other name's file stays as it was; a read is no harm; the safe
// save replaces the name alone.
TEST_F(KeptAside, AFileOfMoreThanOneHardLinkIsNotWrittenInPlace) {
  const std::string theirs = Hidden("theirs.txt");
  const std::string recording = Hidden("data/current_recording.tmp");
  WriteFile(theirs, "theirs");
  ASSERT_EQ(::link(theirs.c_str(), recording.c_str()), 0);
  for (const vemo::UserFileOpening opening :
       {vemo::UserFileOpening::kAppend, vemo::UserFileOpening::kTruncate}) {
    vemo::UserFileOpened result = vemo::UserFileOpened::kOpened;
    EXPECT_LT(vemo::OpenUserFile(recording, opening, &result), 0);
    EXPECT_EQ(result, vemo::UserFileOpened::kLinkOutside);
    EXPECT_FALSE(vemo::WriteUserFile(recording, "mine", opening));
    EXPECT_EQ(ReadFile(theirs), "theirs");
  }
  const int fd = vemo::OpenUserFile(recording, vemo::UserFileOpening::kRead);
  EXPECT_GE(fd, 0);
  if (fd >= 0) ::close(fd);
  EXPECT_TRUE(vemo::SaveFileSafely(recording, "mine"));
  EXPECT_EQ(ReadFile(theirs), "theirs");
  EXPECT_EQ(ReadFile(recording), "mine");
}

}  // namespace
