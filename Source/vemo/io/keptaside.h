// What the player is told of their files: one queue of notices that the game
// takes and shows in its message box once it can. Safe on any thread.
//
// A file the program keeps for the player (options, progress, solutions, the
// remembered login, the identity) that is there but cannot be read is kept
// aside: renamed to "<name>.broken", or, when that name is taken by an older
// copy, to the first free one of "<name>.broken.1" .. "<name>.broken.<N-1>"
// (N = kKeptAsideCopies); when all are taken, the oldest copy (a regular file
// or a link, by its time of change) is dropped and its name reused. An older
// copy is never replaced by rename. Only files inside the per-user folders are
// moved; an installed file never.
//
// A file that cannot be moved aside stays where it is, untouched: the safe
// save refuses to write over it for the rest of the run (IsHeldUnreadable), so
// the defaults never replace what the player may still recover.
//
// A save of one of the player's files that is refused or fails is noted
// (NoteFileNotSaved) by its writer, once per file and run. Notices the game
// could not show before it ended (a save at exit) are written to a note file
// (KeepFileNoticesForNextStart) and told at the next start
// (TakeFileNoticesOfLastRun).
#pragma once

#include <string>
#include <vector>

namespace vemo {

// The note of the notices left at the end of a run, below the hidden root.
inline constexpr const char* kFileNoticesNote = "file_notices.txt";

// How many copies of one unreadable file are kept aside at most.
inline constexpr int kKeptAsideCopies = 5;

enum class FileNoticeKind {
  kKeptAside,      // unreadable; moved aside as `keptAs`
  kNotMovedAside,  // unreadable; could not be moved aside, left as it is
  kNotSaved,       // a save of it was refused or failed
};

struct SFileNotice {
  FileNoticeKind kind = FileNoticeKind::kNotSaved;
  std::string fileName;
  std::string keptAs;  // the name it was moved to (kKeptAside only)
};

// Moves the unreadable file aside with a warning line (an error line when it
// cannot be moved) and leaves a notice of what happened. Nothing happens to a
// file outside the per-user folders. True when the file was moved.
bool KeepFileAside(const std::string& fileName);

// Whether the file could not be read nor moved aside in this run: it is left
// as it stands and no save replaces it.
bool IsHeldUnreadable(const std::string& fileName);

// Leaves a notice that the file could not be saved, unless one was left for
// it already in this run (or it is held unreadable, which was told).
void NoteFileNotSaved(const std::string& fileName);

// The notices left since the last call, in the order they came.
std::vector<SFileNotice> TakeFileNotices();
// Puts notices taken but not yet shown back at the front of the queue.
void PutBackFileNotices(const std::vector<SFileNotice>& notices);

// Writes the notices still queued to `noteFile` (by the safe save), for the
// next start; removes an old note when none is queued.
void KeepFileNoticesForNextStart(const std::string& noteFile);
// Queues the notices of the note file left by the last run, and removes it.
// A line that is no notice is skipped.
void TakeFileNoticesOfLastRun(const std::string& noteFile);

// Forgets every notice, the files told of and the files held: for tests.
void ResetFileNotices();

}  // namespace vemo
