// CWebUserInfo: the remembered login of the sharing service (the web
// interface's CUserInfo): the account's e-mail address as typed, the MD5 hex
// of its password, and the remember-me flag. It is kept between runs in
// "updates/userinfo.xml" of the hidden per-user folder: root "UserInfo" with
// the attribute "remember_me" ("1" or "0"), the child "EmailAddress" and, only
// with remember me set, the child "Password"; both texts scrambled under the
// build's user-info key, so each write differs in its bytes.
//
// Reading takes any root name, and the password element also under the names
// it had in files written by earlier versions: the current language's text of
// "LOL_PASSWORD_2", and that key itself.
//
// The file holds a secret: SaveUserInfoFile writes it with mode 0600 in a
// folder of mode 0700, through a temporary file and a rename. Main thread.
#pragma once

#include <string>

#include "vemo/xml/xmlserializer.h"

namespace tazzle {

class CWebUserInfo {
 public:
  std::string email;
  std::string passwordHash;
  bool rememberMe = false;

  // Two-way binding to the root element.
  void Serialize(vemo::CXmlSerializer* serializer);
};

// The per-user file's path ("updates/userinfo.xml" through the read path).
std::string UserInfoReadPath();
// Reads the file into the user info; a missing or unreadable file leaves it
// as it was. A per-user file that is there but gives no whole tree (garbage,
// cut short, not a regular file, too large) is renamed to
// "userinfo.xml.broken", so the next save does not write over it.
void LoadUserInfoFile(CWebUserInfo* info);
// Replaces the per-user file; false (and an error line) when it failed, the
// earlier file then unchanged.
bool SaveUserInfoFile(CWebUserInfo* info);
// Both with a path of the caller's (tests, tools).
void LoadUserInfoFile(CWebUserInfo* info, const std::string& path);
bool SaveUserInfoFile(CWebUserInfo* info, const std::string& path);

}  // namespace tazzle
