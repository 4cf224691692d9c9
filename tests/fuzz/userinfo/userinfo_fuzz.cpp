// Feeds arbitrary bytes as the remembered login, "updates/userinfo.xml" of
// the per-user folder, to the reader the web interface uses at start, then
// saves the login as the login box does and reads it again. A crash, leak,
// hang or sanitizer report is a finding; so is a file that leaves its place
// without landing whole in "userinfo.xml.broken", a saved file that is not
// the player's alone (mode 0600), and a saved login that reads back with
// another address, flag or (when remembered) password digest.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/web/cwebuserinfo.h"
#include "vemo/io/userfolders.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  static const bool inHome = chdir(fuzzsupport::Home().c_str()) == 0;
  fuzzsupport::Check(inHome, "the temporary home is the working folder");
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::string path = vemo::GetWritePath("updates/userinfo.xml");
  const std::string aside = path + ".broken";
  std::remove(aside.c_str());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << file;

  tazzle::CWebUserInfo info;
  tazzle::LoadUserInfoFile(&info);
  if (!vemo::FileExists(path))
    fuzzsupport::Check(ReadAll(aside) == file, "a remembered login was lost");
  else
    fuzzsupport::Check(ReadAll(path) == file, "reading changed the remembered login");

  fuzzsupport::Check(tazzle::SaveUserInfoFile(&info), "the login could not be saved");
  struct stat status;
  fuzzsupport::Check(::stat(path.c_str(), &status) == 0 && (status.st_mode & 0777) == 0600,
                     "the saved login is the player's alone");
  tazzle::CWebUserInfo again;
  tazzle::LoadUserInfoFile(&again);
  fuzzsupport::Check(again.email == info.email, "the address read back differently");
  fuzzsupport::Check(again.rememberMe == info.rememberMe, "remember me read back differently");
  if (info.rememberMe)
    fuzzsupport::Check(again.passwordHash == info.passwordHash, "the digest read back differently");
  return 0;
}
