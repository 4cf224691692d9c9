// What the level editor needs of the level-sharing service while the service
// is not part of the game: the account's user name (empty while no account
// exists) and the hand-over of a level picture to upload, which logs that
// sharing is not available. The editor reaches the service only through
// these two functions.
// Main thread only.
#pragma once

#include <string>

namespace tazzle {

// The user name of the level-sharing account; empty without an account.
std::string GetSharingUserName();
// Hands the level picture to the level sharing for upload.
void UploadLevelPicture(const std::string& pictureFile);

}  // namespace tazzle
