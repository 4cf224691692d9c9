#include "tazzle_full/web/privatefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace tazzle {

namespace {

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool WritePrivateFile(const std::string& path, const std::string& text) {
  std::string temporaryName = path + ".tmpXXXXXX";
  const int fd = ::mkostemp(&temporaryName[0], O_CLOEXEC);  // mode 0600
  if (fd < 0) return false;
  bool written = WriteAll(fd, text);
  written = ::fchmod(fd, 0600) == 0 && written;
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written || std::rename(temporaryName.c_str(), path.c_str()) != 0) {
    std::remove(temporaryName.c_str());
    return false;
  }
  return true;
}

}  // namespace tazzle
