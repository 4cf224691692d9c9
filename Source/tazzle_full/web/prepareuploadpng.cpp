/*
 * Turns one level PNG into the two files an upload sends: the level with fresh text keys and a
 * small subsampled thumbnail. The source is decoded once and both outputs come from that buffer,
 * so the order of the two writes does not affect the pixels. The first failure ends the call.
 */
#include "tazzle_full/web/prepareuploadpng.h"

#include <ostream>
#include <vector>

#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

// Keys dropped from the source before the new values are appended, so a level uploaded twice
// carries one "WebId", not two.
bool IsUploadKey(const std::string& key) {
  return key == "LodePNG" || key == "WebId" || key == "LevelName" || key == "LevelDesc";
}

}  // namespace

bool PrepareUploadPng(const std::string& levelPngFile, const std::string& webId,
                      const std::string& thumbnailFile, const std::string& levelName,
                      const std::string& levelDescription) {
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  vemo::PngImage source;
  const int error = vemo::DecodePngFile(levelPngFile, &source);
  if (error != 0) {
    log->Error() << "error: " << error << std::endl;
    return false;
  }
  vemo::PngTexts keys;
  for (const auto& key : source.texts)
    if (!IsUploadKey(key.first)) keys.push_back(key);
  keys.emplace_back("WebId", webId);
  keys.emplace_back("LevelName", levelName);
  keys.emplace_back("LevelDesc", levelDescription);
  if (!vemo::WritePngFile(levelPngFile, source.width, source.height, source.rgba.data(), keys)) {
    log->Error() << "Upload - couldn't rewrite: " << vemo::EscapeControlCharacters(levelPngFile)
                 << std::endl;
    return false;
  }

  // The source byte offset runs on into the following rows for a source
  // narrower than twice the thumbnail.
  std::vector<unsigned char> thumbnail(static_cast<size_t>(kThumbnailWidth) * kThumbnailHeight * 4, 0);
  const size_t width = static_cast<size_t>(source.width);
  for (size_t ty = 0; ty < static_cast<size_t>(kThumbnailHeight); ++ty) {
    for (size_t tx = 0; tx < static_cast<size_t>(kThumbnailWidth); ++tx) {
      // Two pixels are 8 bytes and two rows are 8 * width. With width 256, tx = 1 and ty = 1 give
      // 8 + 2048 = 2056, which is pixel 2 of row 2.
      const size_t o = 8 * tx + 8 * width * ty;
      // A 256 x 100 source has 102400 bytes; ty = 50 starts just there, so thumbnail rows from 50
      // on keep their zeros.
      if (o + 3 >= source.rgba.size()) continue;
      for (size_t b = 0; b < 4; ++b)
        thumbnail[4 * (kThumbnailWidth * ty + tx) + b] = source.rgba[o + b];
    }
  }
  if (!vemo::WritePngFile(thumbnailFile, kThumbnailWidth, kThumbnailHeight, thumbnail.data(),
                          vemo::PngTexts{{"WebId", webId}})) {
    log->Error() << "Upload - couldn't write the thumbnail: "
                 << vemo::EscapeControlCharacters(thumbnailFile) << std::endl;
    return false;
  }
  return true;
}

}  // namespace tazzle
