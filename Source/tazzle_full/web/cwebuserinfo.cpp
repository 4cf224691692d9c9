#include "tazzle_full/web/cwebuserinfo.h"

#include <sys/stat.h>

#include <cstdio>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/web/privatefile.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/scrambler/scrambler.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

const char kUserInfoFile[] = "updates/userinfo.xml";
const char kPasswordElement[] = "Password";

// The names the password element may have been written under.
std::string FindPasswordElement(vemo::CXmlSerializer* serializer) {
  if (serializer->HasChild(kPasswordElement)) return kPasswordElement;
  const std::string localised = GetLocalizedText("LOL_PASSWORD_2");
  if (!localised.empty() && serializer->HasChild(localised)) return localised;
  if (serializer->HasChild("LOL_PASSWORD_2")) return "LOL_PASSWORD_2";
  return std::string();
}

}  // namespace

void CWebUserInfo::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  if (serializer->IsWriting()) {
    vemo::XmlBindAttribute(serializer, "remember_me", &rememberMe);
    std::string scrambledEmail = vemo::ScrambleText(email, kUserInfoKey);
    std::string scrambledHash = vemo::ScrambleText(passwordHash, kUserInfoKey);
    vemo::XmlBindValue(serializer, "EmailAddress", &scrambledEmail);
    if (rememberMe) vemo::XmlBindValue(serializer, kPasswordElement, &scrambledHash);
    return;
  }
  if (!serializer->IsReading()) return;
  vemo::XmlBindAttribute(serializer, "remember_me", &rememberMe);
  std::string scrambledEmail, scrambledHash;
  const bool hasEmail = serializer->HasChild("EmailAddress");
  vemo::XmlBindValue(serializer, "EmailAddress", &scrambledEmail);
  const std::string passwordElement = rememberMe ? FindPasswordElement(serializer) : std::string();
  if (!passwordElement.empty()) vemo::XmlBindValue(serializer, passwordElement, &scrambledHash);
  if (hasEmail) email = vemo::UnscrambleText(scrambledEmail, kUserInfoKey);
  if (!passwordElement.empty()) passwordHash = vemo::UnscrambleText(scrambledHash, kUserInfoKey);
}

std::string UserInfoReadPath() { return vemo::GetReadPath(kUserInfoFile); }

void LoadUserInfoFile(CWebUserInfo* info) {
  // A player who never logged in has no file: no reason for a warning.
  const std::string path = UserInfoReadPath();
  if (vemo::FileExists(path)) LoadUserInfoFile(info, path);
}

void LoadUserInfoFile(CWebUserInfo* info, const std::string& path) {
  // A remembered login that cannot be read whole is kept aside, as the
  // options are, before the next login writes a new one over it.
  vemo::CXmlNode* root = vemo::XmlParseKeptFileToTree(path);
  vemo::XmlRead(root, info);
  vemo::CXmlNode::DeleteNode(root);
}

bool SaveUserInfoFile(CWebUserInfo* info) {
  const std::string path = vemo::GetWritePath(kUserInfoFile);
  // The folder holds nothing but the program's own files; only the player
  // may list or enter it.
  ::chmod(vemo::GetFolderFromPath(path).c_str(), 0700);
  return SaveUserInfoFile(info, path);
}

bool SaveUserInfoFile(CWebUserInfo* info, const std::string& path) {
  vemo::CXmlNode* root = vemo::XmlWriteNode(info, "UserInfo");
  const bool saved = WritePrivateFile(path, vemo::XmlTreeToString(root, false));
  vemo::CXmlNode::DeleteNode(root);
  if (!saved) {
    vemo::CLog::GetSingletonPtr()->Error() << "Unable to save the login file " << path << "\n";
    vemo::NoteFileNotSaved(path);
  }
  return saved;
}

}  // namespace tazzle
