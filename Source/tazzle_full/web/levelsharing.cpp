/*
 * Both functions forward straight to a singleton of the web layer, keeping its headers out of
 * their callers' includes.
 */
#include "tazzle_full/web/levelsharing.h"

#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/web_api.h"

namespace tazzle {

std::string GetSharingUserName() {
  return CWebApiData::GetSingletonPtr()->GetUserData().userName;
}

void UploadLevelPicture(const std::string& pictureFile) {
  CWebInterface::GetSingletonPtr()->UploadLevel(pictureFile);
}

}  // namespace tazzle
