// The quote-aware search and split cut every console line and XML tag the
// program reads, so any bytes must give an answer, and the right one. Each
// result is checked against a plain model: a match lies outside quotes when an
// even number of double quotes stands between the search start and the match;
// a split is the repeated search, from the start of what is left each time.
//
// Input: one byte for the split limit and the search start, one byte for the
// needle's length (0 to 3), the needle, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "vemo/utils/string/stringutils.h"

namespace {

using size_type = std::string::size_type;
using Parts = std::vector<std::string>;

template <class MatchesAt>
size_type ModelFind(const std::string& text, size_type start, MatchesAt matchesAt) {
  size_type quotes = 0;
  for (size_type pos = start; pos <= text.size(); ++pos) {
    if (quotes % 2 == 0 && matchesAt(pos)) return pos;
    if (pos < text.size() && text[pos] == '"') ++quotes;
  }
  return std::string::npos;
}

size_type ModelFindOutsideQuotes(const std::string& needle, const std::string& text,
                                 size_type start) {
  return ModelFind(text, start, [&](size_type pos) {
    return pos + needle.size() <= text.size() && text.compare(pos, needle.size(), needle) == 0;
  });
}

size_type ModelFindFirstOf(const std::string& characters, const std::string& text,
                           size_type start) {
  return ModelFind(text, start, [&](size_type pos) {
    return pos < text.size() && characters.find(text[pos]) != std::string::npos;
  });
}

// limit 0 means no limit.
Parts ModelSplit(const std::string& separator, std::string rest, int limit, bool quoteAware) {
  Parts parts;
  int consumed = 0;
  while (limit == 0 || consumed < limit - 1) {
    const size_type pos =
        quoteAware ? ModelFindOutsideQuotes(separator, rest, 0) : rest.find(separator);
    if (pos == std::string::npos) break;
    if (pos != 0) parts.push_back(rest.substr(0, pos));
    rest.erase(0, pos + separator.size());
    ++consumed;
  }
  if (!rest.empty()) parts.push_back(rest);
  return parts;
}

void Expect(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const int limit = static_cast<int>(data[0] % 8) - 1;  // -1 to 6
  const size_type start = data[0] / 8;                  // 0 to 31, past the end included
  const size_t needleLength = data[1] % 4;
  if (size < 2 + needleLength) return 0;
  const std::string needle(reinterpret_cast<const char*>(data + 2), needleLength);
  const std::string text(reinterpret_cast<const char*>(data + 2 + needleLength),
                         size - 2 - needleLength);

  Expect(vemo::FindOutsideQuotes(needle, text, start) ==
         ModelFindOutsideQuotes(needle, text, start));
  Expect(vemo::FindFirstOfOutsideQuotes(needle, text, start) ==
         ModelFindFirstOf(needle, text, start));

  if (needle.empty()) {
    // Beyond what callers pass; it only has to end.
    vemo::SplitOutsideQuotes(needle, text);
    vemo::SplitOutsideQuotesLimited(needle, text, limit);
    return 0;
  }

  const Parts whole = vemo::SplitOutsideQuotes(needle, text);
  Expect(whole == ModelSplit(needle, text, 0, true));
  for (const std::string& part : whole) Expect(!part.empty());
  if (text.find('"') == std::string::npos) Expect(whole == vemo::Split(needle, text));

  const Parts limited = vemo::SplitOutsideQuotesLimited(needle, text, limit);
  if (limit < 2) {
    Expect(limited == Parts{text});
  } else {
    Expect(limited == ModelSplit(needle, text, limit, true));
    Expect(limited.size() <= static_cast<size_t>(limit));
    Expect(vemo::SplitLimited(needle, text, limit) == ModelSplit(needle, text, limit, false));
  }
  return 0;
}
