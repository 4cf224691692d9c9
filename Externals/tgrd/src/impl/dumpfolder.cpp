#include "impl/dumpfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tgrd.h"
#include "vemo/io/userfolders.h"

namespace {

std::string& DumpFolder() {
  static std::string folder;
  return folder;
}

}  // namespace

void SetTriangulationDumpFolder(const std::string& folder) {
  DumpFolder() = folder;
}

std::string GetTriangulationDumpPath(const std::string& fileName) {
  const std::string& folder = DumpFolder();
  // The per-user temporary folder: the working folder of an installed game may
  // not be writable, and a shared one would mix up the files of two users.
  if (folder.empty()) return vemo::GetTempPath(fileName);
  return (std::filesystem::path(folder) / fileName).string();
}

std::FILE* OpenDumpFile(const char* fileName) {
  const std::string path = GetTriangulationDumpPath(fileName);
  // The dump names are fixed, so never follow a link planted under one of them.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "w");
  if (file == nullptr) ::close(fd);
  return file;
}
