/*
 * Turns bytes into printable text by adding them into a ring of 32-bit slots, one slot per
 * character asked for. Each byte's value goes into the slot at the current position, and its mix
 * with the next slot decides how far the position then jumps. Texts and files are first brought
 * into a buffer, so they all take the one path through DigestBuffer.
 */
#include "vemo/utils/digest/digest.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "vemo/io/filereading.h"

namespace vemo {

namespace {

// Fixed for good: every digest kept in a file, and those the sharing and
// update services send, were made with them.
constexpr std::int32_t kSeed1 = 72349;
constexpr std::int32_t kSeed2 = 325;
// Keeps a byte's value at 1 or more, so that a zero byte still changes its slot.
constexpr std::int32_t kByteAddend = 1;

// Two's-complement wrapping on 32 bits, without signed overflow.
std::int32_t WrapAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

std::string DigestBuffer(const CByteBuffer& buffer, int length) {
  if (buffer.data == nullptr || buffer.size <= 0 || length <= 0) return std::string();

  std::vector<std::int32_t> slots(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) slots[i] = WrapAdd(i, -kSeed1) ^ WrapAdd(i, kSeed2);

  long long position = 0;
  for (int at = 0; at < buffer.size; ++at) {
    const int x = static_cast<signed char>(buffer.data[at]);
    const std::int32_t value = x * x + kByteAddend;
    slots[position] = WrapAdd(slots[position], value);
    long long step = value ^ slots[(position + 1) % length];
    if (at + 1 == buffer.size) break;
    // Makes the step at least 1, so the position never turns negative: 0 becomes 1 and -7 becomes
    // 8.
    if (step <= 0) step = 1 - step;
    position = (position + step) % length;
  }

  std::string digest(static_cast<size_t>(length), ' ');
  for (int i = 0; i < length; ++i) {
    // Widened first, as the magnitude of the lowest 32-bit value does not fit in 32 bits. For "A"
    // at length 1 the slot goes from -72666 to -68440, and 68440 % 94 = 8 gives character 40, "(".
    const long long magnitude = std::llabs(static_cast<long long>(slots[i]));
    digest[i] = static_cast<char>(32 + magnitude % 94);
  }
  return digest;
}

std::string DigestString(const std::string& text, int length) {
  CByteBuffer buffer;
  buffer.Allocate(static_cast<int>(text.size()));
  if (!text.empty()) std::memcpy(buffer.data, text.data(), text.size());
  return DigestBuffer(buffer, length);
}

std::string DigestFile(const std::string& fileName, int length) {
  CByteBuffer buffer;
  ReadFileToBuffer(fileName, buffer, READ_LF_TO_CRLF);
  return DigestBuffer(buffer, length);
}

}  // namespace vemo
