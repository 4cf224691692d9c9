// Archives of any bytes unpacked into a fresh folder: whatever the stored names
// say ("..", absolute names, NULs, names that climb through folders made by
// earlier entries), nothing is written outside the destination, nothing but
// folders and regular files appears in it, and Unpack is false whenever the
// archive was refused whole or in part.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "../fuzzsupport.h"
#include "vemo/utils/archive/filepacker.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const fs::path sandbox = fs::path(fuzzsupport::Home()) / "sandbox";
  const fs::path destination = sandbox / "dest";
  const fs::path archive = sandbox / "in.pak";
  std::error_code ignored;
  fs::remove_all(sandbox, ignored);
  fs::create_directories(destination);
  {
    std::ofstream out(archive, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  vemo::CFilePacker packer;
  const bool unpacked = packer.Unpack(archive.string(), destination.string());
  const bool refusedSomething = packer.GetErrorText().find("refused") != std::string::npos ||
                                packer.GetErrorText().find("Buffer overflow") != std::string::npos;
  fuzzsupport::Check(!(unpacked && refusedSomething), "Unpack is false when it refused");

  // Beside the destination only the archive itself.
  for (const fs::directory_entry& entry : fs::directory_iterator(sandbox))
    fuzzsupport::Check(entry.path() == destination || entry.path() == archive,
                       "nothing is written beside the destination");
  // Nothing escapes HOME either (the log folder is the only other entry).
  for (const fs::directory_entry& entry : fs::directory_iterator(fuzzsupport::Home()))
    fuzzsupport::Check(entry.path() == sandbox || entry.path().filename() == ".Tazzle",
                       "nothing is written outside the sandbox");
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(destination)) {
    const fs::file_status status = entry.symlink_status();
    fuzzsupport::Check(fs::is_regular_file(status) || fs::is_directory(status),
                       "only files and folders are made");
    const fs::path inside = entry.path().lexically_relative(destination);
    fuzzsupport::Check(!inside.empty() && *inside.begin() != "..",
                       "every entry lies inside the destination");
  }
  return 0;
}
