// The string utilities that the quote fuzzer does not reach, each against a
// plain model: StringReplace with a count, PackIntegers and UnpackIntegers,
// MakeAlphanumeric, IsNumber, FindBytes and ContainsBytes, and the escaping
// of control characters for the log.
//
// Input: one byte of options, one byte for the length of the first text (the
// needle or the search text), that text, then the second text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "vemo/utils/string/stringutils.h"

using fuzzsupport::Check;

namespace {

std::string ModelReplace(const std::string& what, const std::string& with, std::string text,
                         int count) {
  if (what.empty() || count < 0) return text;
  std::string::size_type pos = text.find(what);
  for (int done = 0; done < count && pos != std::string::npos; ++done) {
    text.replace(pos, what.size(), with);
    pos = text.find(what, pos);
  }
  return text;
}

bool IsAlphanumeric(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  const uint8_t options = data[0];
  const size_t firstLength = std::min<size_t>(data[1] % 8, size - 2);
  const std::string first(reinterpret_cast<const char*>(data + 2), firstLength);
  const std::string second(reinterpret_cast<const char*>(data + 2 + firstLength),
                           size - 2 - firstLength);
  const std::string with = second.substr(0, options % 4);

  // Replacing a bounded number of times re-searches the inserted text.
  const int count = options / 16;
  Check(vemo::StringReplace(first, with, second, count) == ModelReplace(first, with, second, count),
        "StringReplace with a count");
  // Replacing every match ends, whatever the texts.
  vemo::StringReplace(first, with, second, -1);

  // Packing: k numbers unpack to themselves and one extra 0; any text unpacks
  // without overflow.
  std::vector<int> numbers;
  for (unsigned char c : second) numbers.push_back(static_cast<int>(c) * (1 + options % 97));
  std::vector<int> unpacked = vemo::UnpackIntegers(vemo::PackIntegers(numbers));
  Check(unpacked.size() == numbers.size() + 1 && unpacked.back() == 0, "one extra 0");
  unpacked.pop_back();
  Check(unpacked == numbers, "packed integers unpack to themselves");
  const std::vector<int> fromText = vemo::UnpackIntegers(second);
  size_t ends = 1;
  for (char c : second) ends += c != '~';
  Check(fromText.size() == ends, "one value per non-'~' character, and one more");

  const std::string alphanumeric = vemo::MakeAlphanumeric(second);
  Check(alphanumeric.size() == second.size(), "MakeAlphanumeric keeps the length");
  for (size_t i = 0; i < second.size(); ++i) {
    Check(IsAlphanumeric(alphanumeric[i]), "MakeAlphanumeric leaves only 0-9, A-Z, a-z");
    if (IsAlphanumeric(second[i])) Check(alphanumeric[i] == second[i], "and keeps those");
  }

  Check(vemo::IsNumber(second) ==
            (!second.empty() && second.find_first_not_of("0123456789.+-") == std::string::npos),
        "IsNumber");

  const int found = vemo::FindBytes(first, second.data(), static_cast<int>(second.size()));
  const std::string::size_type expected = first.empty() ? std::string::npos : second.find(first);
  Check(found == (expected == std::string::npos ? -1 : static_cast<int>(expected)), "FindBytes");
  Check(vemo::ContainsBytes(first, second.data(), static_cast<int>(second.size())) ==
            (first.empty() ? second.empty() : expected != std::string::npos),
        "ContainsBytes");

  const std::string escaped = vemo::EscapeControlCharacters(second);
  for (char c : escaped)
    Check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f, "no control byte is left");
  if (second.find_first_of(std::string("\0\r\n\t\x7f", 5)) == std::string::npos &&
      std::all_of(second.begin(), second.end(),
                  [](char c) { return static_cast<unsigned char>(c) >= 0x20; }))
    Check(escaped == second, "text without control bytes is unchanged");
  return 0;
}
