#include "tazzle_full/web/userid.h"

#include <fstream>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/scrambler/scrambler.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

constexpr char kUserIdFile[] = "userid.txt";
// The longest identity the game makes: 16 to 32 random characters behind the
// scrambler's two lead bytes, four hexadecimal digits each.
constexpr std::string::size_type kMaxUserIdLength = 4 * (32 + 2);

std::string& ProgramCache() {
  static std::string cache;
  return cache;
}

}  // namespace

bool IsValidUserId(const std::string& id) {
  if (id.empty() || id.size() > kMaxUserIdLength) return false;
  for (char c : id) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

std::string ReadUserIdFile() {
  {
    std::ifstream in(vemo::GetReadPath(kUserIdFile), std::ios::binary);
    std::string line;
    if (in && std::getline(in, line) && IsValidUserId(line)) return line;
  }
  const int length = vemo::RandomInt(16, 32);
  const std::string id =
      vemo::ScrambleText(RandomString(static_cast<unsigned>(length)), std::string(kUserIdKey));
  const std::string path = vemo::GetWritePath(kUserIdFile);
  const std::string temporary = vemo::xml_detail::WriteTemporaryFileBeside(path, id + "\n");
  if (!temporary.empty()) vemo::xml_detail::ReplaceWithTemporaryFile(temporary, path);
  return id;
}

std::string GetUserId(std::string& cache) {
  if (cache.empty()) cache = ReadUserIdFile();
  return cache;
}

std::string GetUserId() {
  return GetUserId(ProgramCache());
}

}  // namespace tazzle
