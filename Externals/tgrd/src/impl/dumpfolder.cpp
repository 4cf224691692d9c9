#include "impl/dumpfolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tgrd.h"

namespace {

std::string& DumpFolder() {
  static std::string folder;
  return folder;
}

std::string DefaultDumpPath(const std::string& fileName) {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = "/tmp";
  return (folder / fileName).string();
}

}  // namespace

void SetTriangulationDumpFolder(const std::string& folder) { DumpFolder() = folder; }

std::string GetTriangulationDumpPath(const std::string& fileName) {
  const std::string& folder = DumpFolder();
  if (folder.empty()) return DefaultDumpPath(fileName);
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
