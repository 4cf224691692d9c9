/*
 * Renames unreadable files to a side name and collects what the player must be told in one
 * process-wide state behind a mutex. KeepFileAside picks a name, renames and queues a notice;
 * NoteFileNotSaved adds one for a refused save. TakeFileNotices drains the queue, and
 * PutBackFileNotices returns what was not shown. At the end of a run the remaining notices become
 * tab-separated lines in a note file, which the next start parses back into the queue. The mutex
 * is not recursive, so code that holds it must not call another function here that locks it.
 */
#include "vemo/io/keptaside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <mutex>
#include <set>

#include "vemo/io/filereading.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The most of a note file that is read back: a few notices, never a whole disk.
constexpr std::size_t kMaxNoteBytes = 64 * 1024;

// Draining the queue leaves both sets alone: a name in toldNotSaved or held stays there until
// ResetFileNotices.
struct SNoticeState {
  std::mutex lock;
  std::deque<SFileNotice> notices;
  std::set<std::string> toldNotSaved;
  std::set<std::string> held;
};

SNoticeState& State() {
  static SNoticeState state;
  return state;
}

// Copy 0 of "a.txt" is "a.txt.broken", copy 3 is "a.txt.broken.3".
std::string AsideName(const std::string& fileName, int copy) {
  return copy == 0 ? fileName + ".broken" : fileName + ".broken." + std::to_string(copy);
}

// Uses lstat, so a link counts as present even when it leads nowhere.
bool Exists(const std::string& path, struct stat* status) {
  return ::lstat(path.c_str(), status) == 0;
}

// Renames without replacing what is at `to`; false when something is there.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  // The kernel tests for an existing target and renames in one step.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  // These two errors mean the flag or the call is not supported; after another error, such as
  // EEXIST, the fallback must not run.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: looked at first, then renamed.
  struct stat status;
  if (Exists(to, &status)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

// The name the next copy of `fileName` is kept as: the first free one, else
// the oldest copy's, which is removed first. Empty when none can be had (every
// name is taken by something that is no file or link of the game's).
std::string FreeAsideName(const std::string& fileName) {
  std::string oldest;
  struct timespec oldestTime {};
  for (int copy = 0; copy < kKeptAsideCopies; ++copy) {
    const std::string name = AsideName(fileName, copy);
    struct stat status;
    if (!Exists(name, &status)) return name;
    // A folder or device under one of these names is passed over, so it is never chosen for
    // removal.
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode)) continue;
    // The modification time belongs to the content and survives a rename, so it does not tell when
    // the copy was set aside.
    const struct timespec changed = status.st_mtim;
    // The comparison is strict, so on equal times the lower number wins: with times 50, 20 and 20
    // for copies 0, 1 and 2, copy 1 is chosen.
    if (oldest.empty() || changed.tv_sec < oldestTime.tv_sec ||
        (changed.tv_sec == oldestTime.tv_sec && changed.tv_nsec < oldestTime.tv_nsec)) {
      oldest = name;
      oldestTime = changed;
    }
  }
  if (oldest.empty()) return std::string();
  // The entry itself: an old copy that is a link is removed, not followed.
  if (::unlink(oldest.c_str()) != 0) return std::string();
  CLog::GetSingletonPtr()->Warning() << "Oldest copy kept aside dropped: "
                                     << EscapeControlCharacters(oldest) << std::endl;
  return oldest;
}

// Takes the lock itself, so the caller must not hold it.
void Queue(const SFileNotice& notice) {
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.notices.push_back(notice);
}

// The letters are the note file's format and must match KindOfLetter, or notices written by one
// run are skipped by the next.
char KindLetter(FileNoticeKind kind) {
  switch (kind) {
    case FileNoticeKind::kKeptAside:
      return 'k';
    case FileNoticeKind::kNotMovedAside:
      return 'h';
    case FileNoticeKind::kNotSaved:
      return 's';
  }
  return 's';
}

// Leaves the kind untouched when the letter is unknown.
bool KindOfLetter(char letter, FileNoticeKind* kind) {
  if (letter == 'k') *kind = FileNoticeKind::kKeptAside;
  else if (letter == 'h') *kind = FileNoticeKind::kNotMovedAside;
  else if (letter == 's') *kind = FileNoticeKind::kNotSaved;
  else return false;
  return true;
}

// A field of a note line: "\" "\t" and "\n" written as "\\", "\t", "\n".
std::string EscapeField(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    // Without this case a name holding a backslash followed by the letter t would be read back
    // with a tab in it.
    if (c == '\\') escaped += "\\\\";
    else if (c == '\t') escaped += "\\t";
    else if (c == '\n') escaped += "\\n";
    else escaped += c;
  }
  return escaped;
}

// On false the field may hold the part decoded so far, so the caller has to drop it.
bool UnescapeField(const std::string& text, std::string* field) {
  field->clear();
  for (std::string::size_type i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      *field += text[i];
      continue;
    }
    // A backslash as the last character has nothing to escape and makes the field invalid.
    if (++i == text.size()) return false;
    if (text[i] == '\\') *field += '\\';
    else if (text[i] == 't') *field += '\t';
    else if (text[i] == 'n') *field += '\n';
    else return false;
  }
  return true;
}

// Empty fields are kept, so n tabs give n + 1 fields. A line for a file that was not moved ends in
// a tab and still yields three fields, the last one empty.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string::size_type from = 0;
  for (;;) {
    const std::string::size_type tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

}  // namespace

bool KeepFileAside(const std::string& fileName) {
  // A file outside the folders is neither queued nor held, so false alone does not mean that saves
  // to it are refused.
  if (!IsInUserFolders(fileName)) return false;
  // The link itself, not what it names, when the file is a symbolic link.
  const std::string aside = FreeAsideName(fileName);
  const bool moved = !aside.empty() && RenameNoReplace(fileName, aside);
  SFileNotice notice;
  notice.fileName = fileName;
  if (moved) {
    CLog::GetSingletonPtr()->Warning()
        << "Unreadable file moved aside: " << EscapeControlCharacters(fileName) << " -> "
        << EscapeControlCharacters(aside) << std::endl;
    notice.kind = FileNoticeKind::kKeptAside;
    notice.keptAs = aside;
  } else {
    CLog::GetSingletonPtr()->Error()
        << "Unreadable file could not be moved aside, left as it is and not saved over: "
        << EscapeControlCharacters(fileName) << std::endl;
    notice.kind = FileNoticeKind::kNotMovedAside;
    SNoticeState& state = State();
    // The lock ends with this branch; Queue below locks the same mutex and would deadlock if it
    // were still held.
    std::lock_guard<std::mutex> hold(state.lock);
    state.held.insert(fileName);
    // Its refused saves were told by this notice.
    state.toldNotSaved.insert(fileName);
  }
  Queue(notice);
  return moved;
}

// Names are compared as text, so another spelling of the same file does not match; the safe save
// asks for both the given name and the end of its links.
bool IsHeldUnreadable(const std::string& fileName) {
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  return state.held.count(fileName) != 0;
}

void NoteFileNotSaved(const std::string& fileName) {
  if (fileName.empty()) return;
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // The insert tests and records the name in one step under the lock, so two threads cannot both
  // leave a notice.
  if (!state.toldNotSaved.insert(fileName).second) return;
  SFileNotice notice;
  notice.kind = FileNoticeKind::kNotSaved;
  notice.fileName = fileName;
  // Pushed directly, since Queue would lock the mutex again.
  state.notices.push_back(notice);
}

std::vector<SFileNotice> TakeFileNotices() {
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  std::vector<SFileNotice> taken(state.notices.begin(), state.notices.end());
  state.notices.clear();
  return taken;
}

void PutBackFileNotices(const std::vector<SFileNotice>& notices) {
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  // Inserted as one block to keep their order: A and B put back before a waiting C give A, B, C.
  state.notices.insert(state.notices.begin(), notices.begin(), notices.end());
}

void KeepFileNoticesForNextStart(const std::string& noteFile) {
  // Taken out first so that no lock is held during the save, which itself calls IsHeldUnreadable
  // and locks the state.
  const std::vector<SFileNotice> notices = TakeFileNotices();
  if (notices.empty()) {
    struct stat status;
    // Removes a regular file only; a link or folder under this name stays.
    if (::lstat(noteFile.c_str(), &status) == 0 && S_ISREG(status.st_mode))
      ::unlink(noteFile.c_str());
    return;
  }
  std::string text;
  // One line per notice: kind letter, tab, file name, tab, kept name. Escaping keeps tabs and line
  // ends inside names from splitting it.
  for (const SFileNotice& notice : notices)
    text += std::string(1, KindLetter(notice.kind)) + '\t' + EscapeField(notice.fileName) + '\t' +
            EscapeField(notice.keptAs) + '\n';
  if (!SaveFileSafely(noteFile, text))
    CLog::GetSingletonPtr()->Error() << "Unable to keep the file notices for the next start: "
                                     << EscapeControlCharacters(noteFile) << std::endl;
}

void TakeFileNoticesOfLastRun(const std::string& noteFile) {
  std::string bytes;
  const EOutsideRead result = ReadOutsideFile(noteFile, kMaxNoteBytes, &bytes);
  if (result == EOutsideRead::kMissing) return;
  if (result != EOutsideRead::kRead) {
    CLog::GetSingletonPtr()->Warning() << "File notices of the last run refused, "
                                       << DescribeOutsideRead(result) << ": "
                                       << EscapeControlCharacters(noteFile) << std::endl;
    // A refused note stays on disk and nothing from it is queued.
    return;
  }
  std::string::size_type from = 0;
  while (from < bytes.size()) {
    std::string::size_type end = bytes.find('\n', from);
    // A last line without a line end is still read.
    if (end == std::string::npos) end = bytes.size();
    const std::vector<std::string> fields = SplitTabs(bytes.substr(from, end - from));
    // Moved on before the checks, so that skipping a bad line cannot loop on it.
    from = end + 1;
    SFileNotice notice;
    // The two size tests must come first, as the later ones index into the fields.
    if (fields.size() != 3 || fields[0].size() != 1 || !KindOfLetter(fields[0][0], &notice.kind) ||
        !UnescapeField(fields[1], &notice.fileName) || !UnescapeField(fields[2], &notice.keptAs) ||
        notice.fileName.empty())
      continue;
    if (notice.kind == FileNoticeKind::kNotSaved) {
      // Told now; a refusal of the same file in this run is not told again.
      NoteFileNotSaved(notice.fileName);
    } else {
      // Shown again but not held again: a file that could not be moved in the last run does not
      // enter the held set here.
      Queue(notice);
    }
  }
  struct stat status;
  // Removed once its notices are queued, so that the following start does not tell them again.
  if (::lstat(noteFile.c_str(), &status) == 0 && S_ISREG(status.st_mode)) ::unlink(noteFile.c_str());
}

void ResetFileNotices() {
  SNoticeState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.notices.clear();
  state.toldNotSaved.clear();
  state.held.clear();
}

}  // namespace vemo
