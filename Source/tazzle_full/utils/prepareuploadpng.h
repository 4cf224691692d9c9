// PrepareUploadPng: readies a level PNG and its thumbnail for the second part
// of an upload, on the upload worker's thread. This form copies the level PNG
// as it is to the thumbnail's name and leaves the level PNG unchanged; the web
// id, level name and description are not written into the files. Nothing
// looks at its result.
#pragma once

#include <string>

namespace tazzle {

void PrepareUploadPng(const std::string& levelPngFile, const std::string& webId,
                      const std::string& thumbnailFile, const std::string& levelName,
                      const std::string& levelDescription);

}  // namespace tazzle
