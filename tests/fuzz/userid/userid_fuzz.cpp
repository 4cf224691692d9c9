// Feeds arbitrary bytes as the player identity, "userid.txt" of the per-user
// folder, to the reader the manager task uses at its start, then reads it a
// second time as the next run would. The first byte says how the file is
// planted (taken modulo 3): 0 the file itself, 1 a link to a file of the
// same bytes outside the game's folders (the home and the working folder),
// 2 a link to such a file in the per-user folder; the rest is the file. A
// crash, leak, hang or sanitizer report is a finding; so is an identity not
// of the form the game makes, a well-formed first line of a file the reader
// looks at (at most 4096 bytes) that is not taken as it stands, a planted
// file that holds no identity and is not kept aside whole as
// "userid.txt.broken", an identity that the next reading does not give
// again, and a file outside the game's folders that reading or writing the
// identity changed.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "../fuzzsupport.h"
#include "tazzle_full/web/userid.h"
#include "vemo/io/keptaside.h"
#include "vemo/io/userfolders.h"

namespace {

using fuzzsupport::Check;
using fuzzsupport::WriteAll;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsLink(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 16 * 1024) return 0;
  static const bool inHome = chdir(fuzzsupport::Home().c_str()) == 0;
  Check(inHome, "the temporary home is the working folder");
  const int planted = data[0] % 3;
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string path = vemo::GetWritePath("userid.txt");
  const std::string aside = path + ".broken";
  // The game's folders are the home folder and the working folder: the file
  // outside them lies in a folder beside the temporary home.
  static const std::string outsideFolder = [] {
    const std::string folder = fuzzsupport::Home() + "_outside";
    ::mkdir(folder.c_str(), 0700);
    return folder;
  }();
  const std::string outside = outsideFolder + "/outside.txt";
  const std::string inside = vemo::GetWritePath("data/userid_target.txt");
  std::remove(path.c_str());
  std::remove(aside.c_str());
  if (planted == 0) {
    WriteAll(path, file);
  } else {
    const std::string& target = planted == 1 ? outside : inside;
    WriteAll(target, file);
    Check(::symlink(target.c_str(), path.c_str()) == 0, "the link could not be made");
  }

  const std::string line = file.substr(0, file.find('\n'));
  const std::string id = tazzle::ReadUserIdFile();
  Check(tazzle::IsValidUserId(id), "an identity not of the form the game makes");
  if (planted == 1) {
    Check(ReadAll(outside) == file, "a file outside the game's folders was changed");
    Check(IsLink(path), "the link out of the game's folders was moved");
    vemo::TakeFileNotices();
    return 0;
  }
  // The reader looks at files of up to 4096 bytes only.
  if (tazzle::IsValidUserId(line) && file.size() <= 4096) {
    Check(id == line, "a well-formed identity was not taken");
    Check(ReadAll(path) == file, "reading a good identity changed its file");
  } else if (planted == 0 && !file.empty()) {
    Check(ReadAll(aside) == file, "a damaged identity file was not kept aside whole");
  }
  Check(tazzle::ReadUserIdFile() == id, "the next reading gave another identity");
  // The notices of files kept aside wait for the game's message box, which
  // would otherwise never take them.
  vemo::TakeFileNotices();
  return 0;
}
