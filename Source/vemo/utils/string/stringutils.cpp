#include "vemo/utils/string/stringutils.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace vemo {

namespace {

using size_type = std::string::size_type;
constexpr size_type kNotFound = std::string::npos;

bool IsAlphanumericByte(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The first double quote in [from, limit), or kNotFound.
size_type FindQuoteBefore(const std::string& text, size_type from, size_type limit) {
  if (from >= limit) return kNotFound;
  const void* quote = std::memchr(text.data() + from, '"', limit - from);
  return quote == nullptr ? kNotFound
                          : static_cast<size_type>(static_cast<const char*>(quote) - text.data());
}

// Pairs double quotes from `start` on and skips matches that fall inside a
// pair. `findFrom(pos)` gives the next candidate match at or after pos. Each
// byte is looked at a bounded number of times, so a walk that calls this from
// one match to the next over a whole text stays linear.
template <class FindFrom>
size_type FindSkippingQuoted(const std::string& text, size_type start, FindFrom findFrom) {
  size_type from = start;
  for (;;) {
    const size_type match = findFrom(from);
    if (match == kNotFound) return kNotFound;
    // Opening quotes between here and the match; a closed pair is skipped
    // whole, an open one hides the match. The search for an opening quote
    // stops at the match, so text without quotes is not scanned to its end
    // at every call.
    size_type open = FindQuoteBefore(text, from, match);
    while (open != kNotFound) {
      const size_type close = text.find('"', open + 1);
      // An unclosed quote hides everything after it.
      if (close == kNotFound) return kNotFound;
      if (close >= match) break;
      open = FindQuoteBefore(text, close + 1, match);
    }
    if (open == kNotFound) return match;
    // Inside the pair: a match starting on the closing quote itself counts as
    // inside, so the search goes on behind it.
    from = text.find('"', match) + 1;
  }
}

// Cuts `text` at the separators `findSeparator(text, from)` finds, working on
// positions of the one text. With `limited`, at most `limit` - 1 separators cut.
template <class FindSeparator>
std::vector<std::string> SplitWith(const std::string& separator, const std::string& text, int limit,
                                   bool limited, FindSeparator findSeparator) {
  std::vector<std::string> parts;
  if (limited && limit < 2) {
    parts.push_back(text);
    return parts;
  }
  if (separator.empty()) {
    if (!text.empty()) parts.push_back(text);
    return parts;
  }
  size_type rest = 0;
  int consumed = 0;
  while (!limited || consumed < limit - 1) {
    const size_type pos = findSeparator(text, rest);
    if (pos == kNotFound) break;
    if (pos != rest) parts.push_back(text.substr(rest, pos - rest));
    rest = pos + separator.size();
    ++consumed;
  }
  if (rest < text.size()) parts.push_back(text.substr(rest));
  return parts;
}

int FindBytesIn(const std::string& needle, const unsigned char* buffer, int length) {
  if (needle.empty() || buffer == nullptr || length <= 0) return -1;
  const int needleLength = static_cast<int>(needle.size());
  if (needleLength > length) return -1;
  for (int start = 0; start + needleLength <= length; ++start) {
    int matched = 0;
    while (matched < needleLength &&
           buffer[start + matched] == static_cast<unsigned char>(needle[matched]))
      ++matched;
    if (matched == needleLength) return start;
  }
  return -1;
}

}  // namespace

size_type FindOutsideQuotes(const std::string& needle, const std::string& text, size_type start) {
  return FindSkippingQuoted(text, start, [&](size_type from) { return text.find(needle, from); });
}

size_type FindFirstOfOutsideQuotes(const std::string& characters, const std::string& text,
                                   size_type start) {
  return FindSkippingQuoted(text, start,
                            [&](size_type from) { return text.find_first_of(characters, from); });
}

std::string StringReplace(std::string what, std::string with, std::string text, int count) {
  if (what.empty() || count == 0 || count < -1) return text;
  // With no count to stop it, re-searching a `with` that holds `what` would
  // never end; such a call then skips over what it inserted.
  const bool skipInserted = count == -1 && with.find(what) != kNotFound;
  int done = 0;
  size_type pos = text.find(what, 0);
  while (pos != kNotFound && (count == -1 || done < count)) {
    text.replace(pos, what.size(), with);
    ++done;
    pos = text.find(what, skipInserted ? pos + with.size() : pos);
  }
  return text;
}

std::string TrimWhiteSpace(std::string& text) {
  const size_type first = text.find_first_not_of(" \t");
  if (first == kNotFound) {
    text.clear();
    return text;
  }
  const size_type last = text.find_last_not_of(" \t\r");
  if (last == kNotFound || last < first) {
    text.clear();  // only blanks and carriage returns
    return text;
  }
  text = text.substr(first, last - first + 1);
  return text;
}

std::string RemoveQuotes(std::string& text) {
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (!text.empty() && isQuote(text.front())) text.erase(0, 1);
  if (!text.empty() && isQuote(text.back())) text.pop_back();
  return text;
}

std::string StringToUpper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string StringToLower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ContainsString(std::string needle, std::string text) {
  return text.find(needle) != kNotFound;
}

bool ContainsBytes(std::string needle, const char* buffer, int length) {
  return ContainsBytes(needle, reinterpret_cast<const unsigned char*>(buffer), length);
}

bool ContainsBytes(std::string needle, const unsigned char* buffer, int length) {
  if (needle.empty()) return length == 0;
  return FindBytesIn(needle, buffer, length) >= 0;
}

int FindBytes(std::string needle, const char* buffer, int length) {
  return FindBytesIn(needle, reinterpret_cast<const unsigned char*>(buffer), length);
}

int FindBytes(std::string needle, const unsigned char* buffer, int length) {
  return FindBytesIn(needle, buffer, length);
}

bool IsNumber(std::string text) {
  return !text.empty() && text.find_first_not_of("0123456789.+-") == kNotFound;
}

bool StartsWith(std::string prefix, std::string text) {
  return prefix.size() <= text.size() && text.compare(0, prefix.size(), prefix) == 0;
}

std::string RemovePrefix(std::string prefix, std::string text) {
  if (prefix.size() >= text.size()) return std::string();
  return text.substr(prefix.size());
}

std::string KeepAlphanumerics(std::string text) {
  std::string kept;
  for (char c : text)
    if (IsAlphanumericByte(static_cast<unsigned char>(c))) kept.push_back(c);
  return kept;
}

std::string MakeAlphanumeric(std::string text) {
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (IsAlphanumericByte(byte)) continue;
    const int r = byte % 61;
    if (r < 10)
      c = static_cast<char>('0' + r);
    else if (r < 36)
      c = static_cast<char>('A' + (r - 10));
    else
      c = static_cast<char>('a' + (r - 36));
  }
  return text;
}

std::string EscapeControlCharacters(const std::string& text) {
  static const char kHexDigits[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      shown.push_back(c);
    } else if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else if (c == '\t') {
      shown += "\\t";
    } else {
      shown += "\\x";
      shown.push_back(kHexDigits[byte >> 4]);
      shown.push_back(kHexDigits[byte & 0x0f]);
    }
  }
  return shown;
}

std::string PackInteger(int n) {
  if (n < 0) n = 0;
  std::string packed(static_cast<size_type>(n / 94), '~');
  packed.push_back(static_cast<char>(32 + n % 94));
  return packed;
}

std::string PackIntegers(const std::vector<int>& numbers) {
  std::string packed;
  for (int n : numbers) packed += PackInteger(n);
  return packed;
}

std::vector<int> UnpackIntegers(const std::string& text) {
  // Summed wide and held within int: a long run of '~' (or bytes below the
  // space, which count negative) must not overflow.
  std::vector<int> numbers;
  long long sum = 0;
  for (char c : text) {
    sum += static_cast<long long>(static_cast<unsigned char>(c)) - 32;
    sum = std::min<long long>(std::max<long long>(sum, std::numeric_limits<int>::min()),
                              std::numeric_limits<int>::max());
    if (c != '~') {
      numbers.push_back(static_cast<int>(sum));
      sum = 0;
    }
  }
  numbers.push_back(static_cast<int>(sum));
  return numbers;
}

std::vector<std::string> Split(const std::string& separator, const std::string& text) {
  return SplitWith(separator, text, 0, false, [&](const std::string& whole, size_type from) {
    return whole.find(separator, from);
  });
}

std::vector<std::string> SplitLimited(const std::string& separator, const std::string& text,
                                      int limit) {
  return SplitWith(separator, text, limit, true, [&](const std::string& whole, size_type from) {
    return whole.find(separator, from);
  });
}

// Quotes pair from where the search starts, that is from the start of what is
// left after the last cut.
std::vector<std::string> SplitOutsideQuotes(const std::string& separator, const std::string& text) {
  return SplitWith(separator, text, 0, false, [&](const std::string& whole, size_type from) {
    return FindOutsideQuotes(separator, whole, from);
  });
}

std::vector<std::string> SplitOutsideQuotesLimited(const std::string& separator,
                                                   const std::string& text, int limit) {
  return SplitWith(separator, text, limit, true, [&](const std::string& whole, size_type from) {
    return FindOutsideQuotes(separator, whole, from);
  });
}

}  // namespace vemo
