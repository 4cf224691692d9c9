/*
 * Copies one file byte for byte to a second name; a source that cannot be opened leaves an
 * existing thumbnail untouched, because the target is truncated afterwards.
 */
#include "tazzle_full/utils/prepareuploadpng.h"

#include <fstream>

namespace tazzle {

void PrepareUploadPng(const std::string& levelPngFile, const std::string&,
                      const std::string& thumbnailFile, const std::string&, const std::string&) {
  std::ifstream source(levelPngFile, std::ios::binary);
  if (!source) return;
  std::ofstream thumbnail(thumbnailFile, std::ios::binary | std::ios::trunc);
  thumbnail << source.rdbuf();
}

}  // namespace tazzle
