/*
 * Splits two version texts at their dots into numbers and compares them from the left; the first
 * differing part decides.
 */
#include "tazzle_full/utils/versiontext.h"

#include <cctype>
#include <vector>

namespace tazzle {

namespace {

std::vector<unsigned long> VersionParts(const std::string& text) {
  constexpr unsigned long kCap = 1000000000ul;
  std::vector<unsigned long> parts;
  size_t start = 0;
  // The "<=" lets an empty text, or the end after a trailing dot, still yield one part of 0.
  while (start <= text.size()) {
    size_t end = text.find('.', start);
    if (end == std::string::npos) end = text.size();
    unsigned long value = 0;
    // Reading stops at the first non-digit, so "3b7" counts as 3.
    for (size_t i = start; i < end && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
      value = value >= kCap ? kCap : value * 10 + static_cast<unsigned long>(text[i] - '0');
    parts.push_back(value);
    start = end + 1;
  }
  return parts;
}

}  // namespace

int CompareVersionTexts(const std::string& a, const std::string& b) {
  const std::vector<unsigned long> pa = VersionParts(a);
  const std::vector<unsigned long> pb = VersionParts(b);
  const size_t count = pa.size() > pb.size() ? pa.size() : pb.size();
  for (size_t i = 0; i < count; ++i) {
    // The shorter version is padded with zeros: "1.3" equals "1.3.0", and against "1.3.1" the last
    // pair is 0 and 1, giving -1.
    const unsigned long x = i < pa.size() ? pa[i] : 0;
    const unsigned long y = i < pb.size() ? pb[i] : 0;
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace tazzle
