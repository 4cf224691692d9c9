#include "tazzle_full/utils/levelsharing.h"

#include <ostream>

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

std::string GetSharingUserName() {
  return std::string();
}

void UploadLevelPicture(const std::string& pictureFile) {
  vemo::CLog::GetSingletonPtr()->Warning()
      << "CWebInterface - level sharing is not available; not uploaded: "
      << vemo::EscapeControlCharacters(pictureFile) << std::endl;
}

}  // namespace tazzle
