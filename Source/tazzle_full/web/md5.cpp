/*
 * Computes the MD5 digest of a byte sequence fed in one or more portions, as 16 raw bytes or as
 * lower-case hex text. The context carries the running state, the message length in bits and the
 * bytes that do not yet fill a 64-byte block. MD5Init must come first, then MD5Update in message
 * order, then MD5Final, which pads through MD5Update and clears the context, so reuse needs a new
 * MD5Init. MD5Hex runs that sequence on a context of its own.
 */
#include "tazzle_full/web/md5.h"

#include <cstring>

namespace tazzle {

namespace {

// Per-round shift amounts and the sine-derived constants of RFC 1321.
const unsigned kShifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

const uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613,
    0xfd469501, 0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193,
    0xa679438e, 0x49b40821, 0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d,
    0x02441453, 0xd8a1e681, 0xe7d3fbc8, 0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed,
    0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a, 0xfffa3942, 0x8771f681, 0x6d9d6122,
    0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70, 0x289b7ec6, 0xeaa127fa,
    0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665, 0xf4292244,
    0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb,
    0xeb86d391};

// The count must stay within 1 to 31, since a shift by 32 is undefined; the table's shifts run
// from 4 to 23.
uint32_t RotateLeft(uint32_t value, unsigned count) {
  return (value << count) | (value >> (32 - count));
}

}  // namespace

void MD5Init(CMD5Context* context) {
  context->state[0] = 0x67452301;
  context->state[1] = 0xefcdab89;
  context->state[2] = 0x98badcfe;
  context->state[3] = 0x10325476;
  context->count[0] = 0;
  context->count[1] = 0;
  std::memset(context->buffer, 0, sizeof(context->buffer));
}

void MD5Transform(CMD5Context* context, const unsigned char block[64]) {
  uint32_t* state = context->state;
  uint32_t words[16];
  for (int i = 0; i < 16; ++i) {
    // Low byte first whatever the host's byte order: 01 02 03 04 gives 0x04030201. The casts keep
    // a high byte shifted by 24 out of signed int.
    words[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
               (static_cast<uint32_t>(block[i * 4 + 2]) << 16) |
               (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
  }
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int index;
    if (i < 16) {
      f = (b & c) | (~b & d);
      index = i;
    } else if (i < 32) {
      f = (b & d) | (c & ~d);
      // Each round visits all 16 words in its own order: here i = 16, 17, 18 picks words 1, 6, 11.
      index = (5 * i + 1) % 16;
    } else if (i < 48) {
      f = b ^ c ^ d;
      index = (3 * i + 5) % 16;
    } else {
      f = c ^ (b | ~d);
      index = (7 * i) % 16;
    }
    const uint32_t rotated = RotateLeft(a + f + kSines[i] + words[index], kShifts[i]);
    a = d;
    d = c;
    c = b;
    b = b + rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

void MD5Update(CMD5Context* context, const unsigned char* bytes, size_t length) {
  // Bytes already waiting in the buffer: after 70 bytes the count is 560 bits, and 70 & 63 leaves
  // 6.
  size_t index = (context->count[0] >> 3) & 0x3f;
  // The bit count is kept modulo 2^64, as the RFC's padding writes it.
  const uint64_t bits = (static_cast<uint64_t>(context->count[1]) << 32 | context->count[0]) +
                        (static_cast<uint64_t>(length) << 3);
  context->count[0] = static_cast<uint32_t>(bits);
  context->count[1] = static_cast<uint32_t>(bits >> 32);
  size_t taken = 0;
  const size_t room = 64 - index;
  if (length >= room) {
    std::memcpy(context->buffer + index, bytes, room);
    MD5Transform(context, context->buffer);
    // Whole blocks are hashed straight from the input. With 60 bytes waiting and 140 arriving, 4
    // complete the buffer, two blocks follow, and 8 are left for the buffer.
    for (taken = room; taken + 63 < length; taken += 64) MD5Transform(context, bytes + taken);
    index = 0;
  }
  if (length > taken) std::memcpy(context->buffer + index, bytes + taken, length - taken);
}

void MD5Final(unsigned char digest[16], CMD5Context* context) {
  unsigned char lengthBytes[8];
  // The length must be taken before padding, because MD5Update counts the padding too.
  for (int i = 0; i < 4; ++i) {
    lengthBytes[i] = static_cast<unsigned char>(context->count[0] >> (8 * i));
    lengthBytes[4 + i] = static_cast<unsigned char>(context->count[1] >> (8 * i));
  }
  static const unsigned char kPadding[64] = {0x80};
  const size_t index = (context->count[0] >> 3) & 0x3f;
  // Pads to 56 modulo 64, so the 8 length bytes end a block exactly. At least one byte is added:
  // index 3 takes 53, index 56 takes the full 64.
  const size_t padLength = index < 56 ? 56 - index : 120 - index;
  MD5Update(context, kPadding, padLength);
  MD5Update(context, lengthBytes, 8);
  for (int i = 0; i < 16; ++i) digest[i] = static_cast<unsigned char>(context->state[i / 4] >> (8 * (i % 4)));
  std::memset(context, 0, sizeof(*context));
}

std::string MD5Hex(const std::string& text) {
  CMD5Context context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  unsigned char digest[16];
  MD5Final(digest, &context);
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(32);
  for (unsigned char byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

}  // namespace tazzle
