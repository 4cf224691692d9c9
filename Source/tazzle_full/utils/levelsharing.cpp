/*
 * Passes the two sharing requests on to singletons: the user name comes from CWebApiData, the
 * picture goes to CWebInterface.
 */
#include "tazzle_full/utils/levelsharing.h"

#include "tazzle_full/cwebinterface.h"
#include "tazzle_full/utils/web_api.h"

namespace tazzle {

std::string GetSharingUserName() {
  return CWebApiData::GetSingletonPtr()->GetUserData().userName;
}

void UploadLevelPicture(const std::string& pictureFile) {
  CWebInterface::GetSingletonPtr()->UploadLevel(pictureFile);
}

}  // namespace tazzle
