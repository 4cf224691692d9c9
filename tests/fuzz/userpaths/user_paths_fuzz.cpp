// Names from outside through the checked per-user path forms: a name they
// accept gives a path inside its base folder (the hidden or the visible root,
// or, for the read forms, the working folder the installed data lies in),
// and IsSafeRelativeName accepts exactly the names the forms accept.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "../fuzzsupport.h"
#include "vemo/io/userfolders.h"

namespace fs = std::filesystem;

namespace {

// Whether the lexically normal form of `path` is `base` or lies below it.
bool LiesBelow(const std::string& path, const std::string& base) {
  const fs::path relative =
      fs::path(path).lexically_normal().lexically_relative(fs::path(base).lexically_normal());
  if (relative.empty()) return false;
  return *relative.begin() != "..";
}

// A read form's answer: inside the root, or the name itself relative to the
// working folder, never climbing out of it.
bool ReadPathIsInside(const std::string& path, const std::string& name, const std::string& root) {
  if (path == name) return !fs::path(name).is_absolute() && LiesBelow("./" + name, ".");
  return LiesBelow(path, root);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  const std::string& home = fuzzsupport::Home();
  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string hidden = home + "/.Tazzle";
  const std::string visible = home + "/Tazzle";

  const bool safe = vemo::IsSafeRelativeName(name);
  const std::string readPath = vemo::GetCheckedReadPath(name);
  const std::string visibleReadPath = vemo::GetCheckedVisibleReadPath(name);
  fuzzsupport::Check(safe == !readPath.empty(), "the read form agrees with the check");
  fuzzsupport::Check(safe == !visibleReadPath.empty(), "the visible read form agrees");
  if (!safe) {
    fuzzsupport::Check(vemo::GetCheckedWritePath(name).empty(), "a refused name writes nowhere");
    fuzzsupport::Check(vemo::GetCheckedVisibleWritePath(name).empty(), "refused: no visible path");
    fuzzsupport::Check(vemo::GetCheckedTempPath(name).empty(), "refused: no temporary path");
    return 0;
  }
  fuzzsupport::Check(ReadPathIsInside(readPath, name, hidden), "read path inside its base");
  fuzzsupport::Check(ReadPathIsInside(visibleReadPath, name, visible),
                     "visible read path inside its base");
  // The write forms make the folders of the path; they are cleared after.
  fuzzsupport::Check(LiesBelow(vemo::GetCheckedWritePath(name), hidden), "write path inside");
  fuzzsupport::Check(LiesBelow(vemo::GetCheckedVisibleWritePath(name), visible),
                     "visible write path inside");
  fuzzsupport::Check(LiesBelow(vemo::GetCheckedTempPath(name), hidden + "/temp"),
                     "temporary path inside");
  std::error_code ignored;
  fs::remove_all(visible, ignored);
  for (const fs::directory_entry& entry : fs::directory_iterator(hidden, ignored))
    if (entry.path().filename() != "log.txt") fs::remove_all(entry.path(), ignored);
  return 0;
}
