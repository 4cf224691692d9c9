/*
 * Finds the file to open in dropped text by testing each line in turn: trim, match the prefix,
 * decode, check the path. The first line to pass every test wins.
 */
#include "vemo/platform/dropurilist.h"

#include <curl/curl.h>

#include <cctype>
#include <sstream>

namespace vemo {

namespace {

const char kFilePrefix[] = "file:///";

std::string TrimTrailingSpace(std::string text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}

}  // namespace

std::string CDropUriList::FirstFilePath(const std::string& text) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line = TrimTrailingSpace(line);
    if (line.compare(0, sizeof kFilePrefix - 1, kFilePrefix) != 0) continue;
    // Keep the leading "/" of the path.
    const std::string path = PercentDecode(line.substr(sizeof kFilePrefix - 2));
    // Checked after decoding, since "%00" becomes a NUL byte only then.
    if (path.size() <= 1 || path.find('\0') != std::string::npos) continue;
    return path;
  }
  return std::string();
}

std::string CDropUriList::PercentDecode(const std::string& text) {
  CURL* handle = curl_easy_init();
  if (handle == nullptr) return text;
  int length = 0;
  char* decoded = curl_easy_unescape(handle, text.c_str(), static_cast<int>(text.size()), &length);
  // Built with the length, so that a decoded NUL stays visible to the caller's check.
  std::string result = decoded != nullptr ? std::string(decoded, length) : text;
  curl_free(decoded);
  curl_easy_cleanup(handle);
  return result;
}

}  // namespace vemo
