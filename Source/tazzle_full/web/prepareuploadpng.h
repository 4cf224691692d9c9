// PrepareUploadPng: readies a level PNG and its thumbnail for the second part
// of an upload, on the upload worker's thread. The level PNG is rewritten in
// place with the source's text keys (other than the codec's own, "WebId",
// "LevelName" and "LevelDesc") in their order, then "WebId", "LevelName" and
// "LevelDesc" with the values given; its pixels stay as they are. The
// thumbnail is 128 x 96: every second pixel of every second row of the
// source, transparent where the source has no bytes, with "WebId" alone.
// A source that cannot be decoded logs "error: " and the decoder's number
// and writes neither file. Both files go in place through a temporary file
// and a rename. It touches nothing but its two files and the log.
#pragma once

#include <string>

namespace tazzle {

inline constexpr int kThumbnailWidth = 128;
inline constexpr int kThumbnailHeight = 96;

// False, with the log line, when either file was not written.
bool PrepareUploadPng(const std::string& levelPngFile, const std::string& webId,
                      const std::string& thumbnailFile, const std::string& levelName,
                      const std::string& levelDescription);

}  // namespace tazzle
