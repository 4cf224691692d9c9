/*
 * Scrambles text by XORing it with entries of a 256-byte permutation made from the key, and writes
 * the result as hexadecimal digits. Each input byte becomes two output bytes, a random mask and
 * the byte itself, both XORed with the entry that a running counter selects. The counter grows by
 * the plain values of both, so unscrambling rebuilds it pair by pair and has to start at the first
 * one.
 */
#include "vemo/utils/scrambler/scrambler.h"

#include <cstdint>
#include <sstream>

#include "vemo/utils/random/random.h"

namespace vemo {

namespace {

constexpr size_t kLeadBytes = 2;

unsigned char TableAt(const std::vector<unsigned char>& table, std::uint32_t counter) {
  return table[counter % 256];
}

}  // namespace

std::vector<unsigned char> MakeScrambleTable(const std::string& key) {
  // The modulo below needs a key of at least one byte.
  const std::string usedKey = key.empty() ? std::string(1, '\0') : key;
  std::vector<unsigned char> table(256);
  for (int i = 0; i < 256; ++i) table[i] = static_cast<unsigned char>(i);
  for (unsigned j = 0; j < 256; ++j) {
    const unsigned keyByte = static_cast<unsigned char>(usedKey[j % usedKey.size()]);
    // With the key "A" (65), j = 0 gives (0 + 0 + 1885 + 83) % 256 = 176, so entries 0 and 176
    // change places first.
    const unsigned other = (j * 131u + table[j] * 7u + keyByte * 29u + 83u) % 256u;
    // A swap keeps the table a permutation whatever the index. Later rounds read entries already
    // moved, so the order of j shapes the result.
    std::swap(table[j], table[other]);
  }
  return table;
}

std::string ScrambleBytes(const std::vector<unsigned char>& input,
                          const std::vector<unsigned char>& table) {
  std::vector<unsigned char> output;
  output.reserve(input.size() * 2);
  std::uint32_t counter = 0;
  for (unsigned char x : input) {
    const unsigned char mask = static_cast<unsigned char>(RandomInt(0, 255));
    output.push_back(mask ^ TableAt(table, counter));
    // The mask counts before x is encoded: the reader recovers the mask first and needs it to find
    // the entry for x.
    counter += mask;
    output.push_back(x ^ TableAt(table, counter));
    counter += x;
  }
  return BytesToHexText(output);
}

std::string ScrambleText(const std::string& text, const std::string& key) {
  const std::vector<unsigned char> table = MakeScrambleTable(key);
  const unsigned char firstDrawn = static_cast<unsigned char>(RandomInt(0, 255));
  const unsigned char secondDrawn = static_cast<unsigned char>(RandomInt(0, 255));
  std::vector<unsigned char> input;
  input.reserve(text.size() + kLeadBytes);
  // The random bytes lead so that they shift the counter for all the text behind them.
  input.push_back(secondDrawn);
  input.push_back(firstDrawn);
  input.insert(input.end(), text.begin(), text.end());
  return ScrambleBytes(input, table);
}

std::string UnscrambleBytes(const std::string& scrambled, const std::vector<unsigned char>& table) {
  const std::vector<unsigned char> bytes = HexTextToBytes(scrambled);
  if (bytes.size() < 2) return std::string();
  std::string kept;
  std::uint32_t counter = 0;
  // A last byte without a partner is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const unsigned char mask = bytes[i] ^ TableAt(table, counter);
    counter += mask;
    const unsigned char x = bytes[i + 1] ^ TableAt(table, counter);
    counter += x;
    kept += static_cast<char>(x);
  }
  // An empty text scrambles to 8 digits, which decode to the lead bytes alone and so come back as
  // an empty string.
  return kept.size() <= kLeadBytes ? std::string() : kept.substr(kLeadBytes);
}

std::string UnscrambleText(const std::string& scrambled, const std::string& key) {
  return UnscrambleBytes(scrambled, MakeScrambleTable(key));
}

std::string BytesToHexText(const std::vector<unsigned char>& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (unsigned char byte : bytes) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::vector<unsigned char> HexTextToBytes(const std::string& text) {
  std::vector<unsigned char> bytes;
  if (text.size() < 2) return bytes;
  // Rounded up for an odd last digit: 3 digits give 2 bytes.
  bytes.reserve((text.size() + 1) / 2);
  for (size_t at = 0; at < text.size(); at += 2) {
    // Read as a stream reads a hexadecimal number, so " f" and "f?" still give
    // 15, and "zz" gives 0.
    std::istringstream pair(text.substr(at, 2));
    unsigned int value = 0;
    if (!(pair >> std::hex >> value)) value = 0;
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
  }
  return bytes;
}

}  // namespace vemo
