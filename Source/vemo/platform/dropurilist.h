// CDropUriList: what a drop onto the window delivers, a list of URIs one per
// line ("text/uri-list", lines ending in CR LF), turned into the one path the
// program opens. Pure (libcurl only for the percent-decoding), so the rules
// are checked without a display.
//
// The rule: the first entry that starts with "file:///" and whose decoded
// path is a real path (more than the bare "/", no NUL byte) is the answer;
// "file://" is cut so that the path keeps its leading "/", trailing white
// space (the CR LF) is trimmed and "%" with two hexadecimal digits is decoded.
// A list without such an entry (a web address, a short text) gives no path.
#pragma once

#include <string>

namespace vemo {

class CDropUriList {
 public:
  // The path of the first usable "file:///" entry, or empty when there is
  // none.
  static std::string FirstFilePath(const std::string& text);
  // Every "%" followed by two hexadecimal digits becomes the byte they give;
  // anything else is copied unchanged.
  static std::string PercentDecode(const std::string& text);
};

}  // namespace vemo
