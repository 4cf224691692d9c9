// Any text makes a path whose absolute form has one of the normalised shapes
// ("/a/b", "C:/a/b", or "/.." groups alone), normalising that form again
// changes nothing, and the star-mask test agrees with plain comparison.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vemo/io/directorylisting.h"
#include "vemo/io/path.h"

namespace {

// Aborts rather than asserts, so a failed condition still ends the run in a build with NDEBUG.
void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsDrive(const std::string& part) {
  // The size test comes first, so a part of one character never has its second one read.
  return part.size() >= 2 &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z')) &&
         part[1] == ':';
}

void CheckShape(const std::string& absolute) {
  Check(!absolute.empty());
  if (absolute == "/") return;
  Check(absolute.back() != '/');
  // Splitting keeps empty parts: "/a/b" gives "", "a", "b", and "C:/a" gives "C:", "a". An empty
  // first part therefore means a leading "/".
  std::vector<std::string> parts;
  std::string::size_type start = 0;
  while (true) {
    const std::string::size_type slash = absolute.find('/', start);
    parts.push_back(
        absolute.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::size_t first = 1;
  if (!parts[0].empty()) {
    Check(IsDrive(parts[0]));  // no leading "/": a drive
    first = 1;
  }
  // Starts false for a drive, so "C:/.." fails below, while "/../.." returns early. A mix such as
  // "/../a" clears the flag and aborts on its "..".
  bool allParents = parts[0].empty();
  for (std::size_t i = first; i < parts.size(); ++i) allParents = allParents && parts[i] == "..";
  if (allParents) return;
  for (std::size_t i = first; i < parts.size(); ++i)
    Check(!parts[i].empty() && parts[i] != "." && parts[i] != "..");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Only the first newline cuts: the name never holds one, the mask may.
  const std::string::size_type cut = text.find('\n');
  if (cut == std::string::npos) {
    const vemo::CPath path(text);
    const std::string absolute = path.GetAbsolutePath();
    CheckShape(absolute);
    Check(vemo::CPath(absolute).GetAbsolutePath() == absolute);
    Check(path.GetRelativePathTo(path) == ".");
    return 0;
  }
  const std::string name = text.substr(0, cut), mask = text.substr(cut + 1);
  const bool matches = vemo::CDirectoryListing::MatchesMask(name, mask);
  // Without a star the mask must equal the whole name; the result for an empty mask is left
  // unchecked.
  if (mask.find('*') == std::string::npos && !mask.empty()) Check(matches == (name == mask));
  // The name may hold stars itself, which then act as mask characters and must still match.
  Check(vemo::CDirectoryListing::MatchesMask(name, "*" + name + "*"));
  Check(vemo::CDirectoryListing::MatchesMask(name, name.empty() ? "*" : name));
  return 0;
}
