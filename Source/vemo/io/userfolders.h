// Where the program keeps its per-user files, and the small file-name
// functions that take paths apart.
//
// Two roots lie below the home folder: the hidden "$HOME/.Tazzle/" for the
// program's own files (log, options, caches, downloads, per-user copies of data
// files) and the visible "$HOME/Tazzle/" for the player's folders. A relative
// name is appended to a root unchanged; only "/" separates folders here.
// Nothing is cached: every call reads HOME and asks the file system again.
// When HOME is unset or empty the account's home folder from the password
// database is used, and failing that the working folder (with one error line).
//
// The plain per-user functions trust their name; use them only for names the
// program makes itself. A name that comes from outside (a server reply, a
// dropped or downloaded file, a level file) goes through the checked forms,
// which refuse absolute names, ".." components and NULs, log why, and give an
// empty text instead of a path.
//
// Safe on any thread: no mutable state is shared.
#pragma once

#include <string>

namespace vemo {

// The hidden-folder path of the name when an entry (file or folder) exists
// there, else the name unchanged, so that the installed file is read.
std::string GetReadPath(const std::string& relativeName);
// The same in the visible folder.
std::string GetVisibleReadPath(const std::string& relativeName);
// The hidden and the visible per-user roots themselves, "$HOME/.Tazzle" and
// "$HOME/Tazzle", without a "/" at the end; nothing is made.
std::string GetHiddenRoot();
std::string GetVisibleRoot();
// Whether the path lies below the hidden or the visible per-user root (as the
// functions here make paths: no "..", "/" only).
bool IsInUserFolders(const std::string& path);
// The hidden-folder path of the name. The folders of that path are made first;
// the file itself is not touched.
std::string GetWritePath(const std::string& relativeName);
// The same in the visible folder.
std::string GetVisibleWritePath(const std::string& relativeName);
// GetWritePath of "temp/" followed by the name.
std::string GetTempPath(const std::string& relativeName);

// Whether a name from outside the program may be placed below a per-user root:
// not empty, not absolute, no ".." component and no NUL character. When it may
// not, `why` (if given) receives the reason.
bool IsSafeRelativeName(const std::string& relativeName, std::string* why = nullptr);
// Checked forms of the five functions above, for names from outside: they give
// the same path for a safe name, and an empty text plus an error line for any
// other.
std::string GetCheckedReadPath(const std::string& relativeName);
std::string GetCheckedVisibleReadPath(const std::string& relativeName);
std::string GetCheckedWritePath(const std::string& relativeName);
std::string GetCheckedVisibleWritePath(const std::string& relativeName);
std::string GetCheckedTempPath(const std::string& relativeName);

// The base itself, or the base with the smallest number appended, such that no
// entry base + "." + extension exists (a link that leads nowhere is an entry
// too). The extension comes without its ".", and the result without the
// extension.
std::string GetUniqueFileName(const std::string& base, const std::string& extension);

// True when stat succeeds on the path: any kind of entry, a folder too.
bool FileExists(const std::string& path);
// Last modification in local time as "yyMMddhhmm" (hours 00 to 23); an empty
// text when the entry does not exist.
std::string GetFileTimeText(const std::string& path);
// Makes the folder and each missing parent before it. Failures are silent: the
// later file operations in the folder fail on their own.
void CreateFolder(const std::string& path);

// The text before the last "/"; empty when there is none.
std::string GetFolderFromPath(const std::string& path);
// The text after the last "/"; empty when there is none, so a bare name such as
// "file.txt" gives an empty text. Callers rely on that.
std::string GetFileNameFromPath(const std::string& path);
// The file-name part up to its last "."; the whole part when it holds no ".".
std::string GetFileNameWithoutExtension(const std::string& path);
// The text after the last "." of the whole path, in lower case; empty when the
// path holds no "." or ends with it.
std::string GetFileExtension(const std::string& path);

// Whether the home folder had to be guessed and the guess has not been logged
// yet; clears the flag. `isError` tells a warning (password database used) from
// an error (working folder used). The log asks this once it can write, since
// the log file itself is placed through these functions before the log exists.
bool TakeUnreportedHomeProblem(std::string* message, bool* isError);

}  // namespace vemo
