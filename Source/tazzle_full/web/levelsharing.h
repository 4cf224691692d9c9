// What the level editor needs of the level-sharing service: the account's
// user name (empty while nobody is logged in) and the hand-over of a level
// picture to the web interface for upload (which asks for a login first
// when there is none). The editor reaches the service only through these
// two functions.
// Main thread only.
#pragma once

#include <string>

namespace tazzle {

// The user name of the level-sharing account; empty without an account.
std::string GetSharingUserName();
// Hands the level picture to the level sharing for upload.
void UploadLevelPicture(const std::string& pictureFile);

}  // namespace tazzle
