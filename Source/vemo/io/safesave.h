// The one way the program replaces a file it saves (XML data, PNG pictures,
// private files): the bytes go to a temporary file beside the target, the
// write is synced, and the temporary file is renamed over the target, so a
// save that fails or is killed leaves the earlier file whole.
//
// Before anything is opened, the target is checked (CheckSaveTarget):
// - a name that is not a symbolic link is saved as it stands, unless it names
//   something other than a regular file or a folder (a FIFO, a device, a
//   socket), which is refused; a folder is left to fail at the rename;
// - a symbolic link is followed to the end of its chain and saved through (the
//   link stays, its target is replaced), but only when that target is a
//   regular file or a name that does not exist yet, and its folder lies inside
//   the game's folders: the home folder that holds the hidden and the visible
//   per-user folders (a player's own links among their files stay usable),
//   and the working folder (the installed data the editor saves into),
//   compared by their real paths.
// A refusal logs one error line naming the file and replaces nothing. Only
// lstat, stat and realpath look at the target; it is never opened, so a link
// to a device or a FIFO cannot block or be written.
//
// The temporary name is fixed per target (TemporaryFileNameFor): a leftover of
// a killed save is removed by the next save of the same file, and never more
// than one lasts. It is made with O_CREAT | O_EXCL | O_NOFOLLOW, so it is always
// a new regular file and never a link. The saved file gets the program's own
// mode: the usual one (0666 less the umask), or 0600 for private files. Of the
// file it replaces, only a narrowing of the usual mode is kept (a file the
// player made 0600 stays so), and only while its owner may read and write it:
// a file of mode 000 is replaced by one of the usual mode.
//
// SaveFileSafely serialises the saves of one process, which share a target's
// temporary name; the lower-level steps leave that to their caller.
//
// Files that are read, or written in place (the log, a recording), go through
// OpenUserFile under the same rules: only a regular file is opened (or, for a
// write, a name that does not exist yet, which is made), a link is followed
// only to a file whose folder lies inside the game's folders, and nothing is
// opened in a way that can block: the end of the link chain is opened with
// O_NOFOLLOW | O_NONBLOCK, looked at with fstat, and only then made blocking
// again. A FIFO, a device, a socket or a folder is refused, and so is a link
// that leads to one, out of the game's folders, or nowhere (for a read). For a
// write, a regular file with more than one hard link is refused like a link out
// of the game's folders: its other name may lie anywhere on the file system.
// (The safe save replaces the name and leaves the other names' file as it is.)
// A file that could not be read nor kept aside (vemo/io/keptaside.h) is
// refused for any save or write in the rest of the run.
// Links of folders on the way are followed as they stand: a per-user folder
// the player moved elsewhere and linked back stays usable.
//
// A home or working folder that is the root folder "/" counts as no game
// folder: with it every path would lie inside.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace vemo {

// Who may read a saved file.
enum class SavedFileAccess {
  kUsual,    // 0666 less the umask
  kPrivate,  // 0600: the player alone
};

// Whether a save may replace `fileName` (the rules above); the entry the save
// then replaces goes to `target` when given: the end of the link chain, or
// the name itself. False with an error line when refused.
bool CheckSaveTarget(const std::string& fileName, std::string* target = nullptr);

// How OpenUserFile opens a file.
enum class UserFileOpening {
  kRead,      // read only
  kAppend,    // written at its end; made when missing
  kTruncate,  // written from nothing; made when missing, emptied when there
};

// What came of an opening.
enum class UserFileOpened {
  kOpened,
  kMissing,      // no such file, for a read (or an empty name)
  kUnopenable,   // there (or its folder), but the system refused it
  kNotRegular,   // refused: not a regular file, or a link to none (for a read)
  kLinkOutside,  // refused: a link out of the game's folders, or (for a write)
                 // a file of more than one hard link
  kNoLinkEnd,    // refused: a chain of links that does not end
};

// A descriptor on `fileName` opened as asked (close-on-exec, blocking), or -1.
// Quiet: `result` says why not, `why` (when given) the words of a refusal
// (null when it was none), and the caller speaks.
int OpenUserFileQuietly(const std::string& fileName, UserFileOpening opening,
                        UserFileOpened* result, const char** why = nullptr);
// The same, with one error line "Refused to open <name>: <why>" when the file
// is refused (kNotRegular, kLinkOutside or kNoLinkEnd); a missing or
// unopenable file is left to the caller.
int OpenUserFile(const std::string& fileName, UserFileOpening opening,
                 UserFileOpened* result = nullptr);
// Why a file was not opened, for a log line: "it is not a regular file"...
const char* DescribeUserFileOpened(UserFileOpened result);
// Whether the opening was refused by the rules above (not merely missing or
// unopenable).
bool IsRefusal(UserFileOpened result);
// Writes all the bytes to the descriptor; false when the system refuses.
bool WriteAllBytes(int fd, const char* data, std::size_t size);
// Opens `fileName` with OpenUserFile (kAppend or kTruncate), writes the bytes
// and closes it: for files written in place, such as reports and the lines of
// a recording. True when all of them were written.
bool WriteUserFile(const std::string& fileName, const std::string& bytes,
                   UserFileOpening opening = UserFileOpening::kTruncate);

// The temporary file of saves of `target`: the target's name plus ".tmp".
std::string TemporaryFileNameFor(const std::string& target);

// Removes the entries beside `target` named after it plus `mark` plus a rest
// for which `isLeftover(rest)` holds: temporary files that earlier forms of a
// save gave other names.
void RemoveOldTemporaryFiles(const std::string& target,
                             const std::function<bool(const std::string& rest)>& isLeftover,
                             const std::string& mark = ".tmp");
// Whether `rest` is what mkstemp puts in place of "XXXXXX": six letters or
// digits.
bool IsMkstempRest(const std::string& rest);

// Writes and syncs `bytes` to TemporaryFileNameFor(target), made afresh with
// the access's mode after a leftover of that name is removed. The name on
// success; an empty text on failure, with nothing left behind. The target is
// not checked here.
std::string WriteTemporaryFile(const std::string& target, const std::string& bytes,
                               SavedFileAccess access);
// Renames the temporary file over the target and syncs the folder; on failure
// the temporary file is removed. True when the target now holds the bytes.
bool RenameTemporaryFile(const std::string& temporaryName, const std::string& target);

// The whole save: CheckSaveTarget, RemoveOldTemporaryFiles (with
// `isOldLeftover`, when given), WriteTemporaryFile and RenameTemporaryFile.
// True when the file now holds the bytes. A refusal is logged here; other
// failures are left to the caller's own line.
bool SaveFileSafely(const std::string& fileName, const std::string& bytes,
                    SavedFileAccess access = SavedFileAccess::kUsual,
                    const std::function<bool(const std::string& rest)>& isOldLeftover = nullptr);

}  // namespace vemo
