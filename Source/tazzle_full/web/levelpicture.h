// Level pictures: a level travels inside an ordinary PNG picture of itself.
// The picture (256 x 192, 8-bit RGBA, the level drawn at half size) carries
// the level as uncompressed text keys, in this order: "TazzleLevel" (the
// level's "Level" node as compact XML), "Checksum" (its 32-character digest),
// "Version" ("1.0.0") and "TazzleVersion" (the game version that wrote it).
// The level editor saves its levels so and opens them again; the level file
// reader opens ".png" levels through LoadLevelXmlFromPng.
//
// What a caller must know:
// - Writing goes through a temporary file beside the target and a rename: a
//   save that fails leaves an earlier file whole (and says so in the log).
// - The readers read the text chunks only, never the pixels, and refuse a
//   file over kMaxLevelPictureBytes or an image over 4096 x 4096, so a huge
//   picture costs no memory.
// - A reader that finds no level, a wrong checksum or a file that is no PNG
//   logs an error line and gives the empty result; the optional error record
//   is set on failure ("File read error: " and the decoder's number, "File
//   corrupted", "The level requires newer version of the game: ") and left
//   alone on success.
// - A text chunk the decoder cannot read (a key without its zero) sends the
//   text reader to ExtractLevelText, which cuts the level out of the bytes.
// Main thread only (the writers make sprites).
#pragma once

#include <string>

namespace vemo {
class CXmlNode;
}

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/web/cerrorinfo.h"

namespace tazzle {

class CPhysicsTask;

inline constexpr const char* kLevelPictureVersion = "1.0.0";
inline constexpr const char* kTazzleVersion = kGameVersion;
inline constexpr int kLevelPictureWidth = 256;
inline constexpr int kLevelPictureHeight = 192;
inline constexpr long long kMaxLevelPictureBytes = 16LL * 1024 * 1024;

// Writes the level picture with the level inside. False, with an error line,
// when nothing was written; a level whose text is longer than the readers
// take (vemo::kMaxPngTextBytes) is not written, and an earlier file is kept.
bool SaveLevelToPng(CPhysicsTask* physicsTask, const std::string& fileName);
// The readers' message for a level saved by a newer game; the version follows.
inline constexpr char kNewerGameMessage[] = "The level requires newer version of the game: ";
// The level's XML text carried by the picture, after the version and
// checksum tests ("error: checksum didn't match!" gives the empty text; a
// newer game's level is logged and still given). Empty when there is none.
std::string LoadLevelTextFromPng(const std::string& fileName, CErrorInfo* error);
std::string LoadLevelTextFromPng(const std::string& fileName);
// The level's XML tree carried by the picture, owned by the caller, or null;
// null too when the record is given and ends up failed.
vemo::CXmlNode* LoadLevelXmlFromPng(const std::string& fileName, CErrorInfo* error);
// The same without a record; the physics task is not used.
vemo::CXmlNode* LoadLevelXmlFromPng(CPhysicsTask* physicsTask, const std::string& fileName);
// The first "WebId" key's value; empty when there is none or the file cannot
// be decoded (logged as "error: " and the number).
std::string ReadWebIdFromPng(const std::string& fileName);
// True when a "TazzleVersion" value names a newer game than this one.
bool IsNewerGameVersion(const std::string& version);
// The picture's "TazzleVersion" when it names a newer game, whatever else is
// wrong with the file; empty otherwise (also when it cannot be decoded).
std::string NewerGameVersionOfPng(const std::string& fileName);
// The rescue reader: the bytes from the first "<Level version=\"" up to the
// first "</Level>" after it, with "</Level>"; empty when either is missing.
std::string ExtractLevelText(const std::string& fileName);
// A plain picture of the level at the size and scales asked (the level's
// 1024 x 768 scene scaled by the factors, sampled onto width x height),
// without keys. False, with an error line, when nothing was written.
bool SaveLevelImageToPng(CPhysicsTask* physicsTask, const std::string& fileName, int width,
                         int height, float scaleX, float scaleY);

// Whether a shared-level id may be passed on: [A-Za-z0-9_-]{1,64}.
bool IsValidWebId(const std::string& id);

}  // namespace tazzle
