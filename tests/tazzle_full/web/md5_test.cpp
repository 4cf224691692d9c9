#include "tazzle_full/web/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DigestCase {
  std::string text;
  const char* hex;
};

TEST(MD5, HexMatchesRfc1321Vectors) {
  const DigestCase kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      // 80 bytes: more than one block, the padding in a block of its own.
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Exactly 64 bytes, and 56 (the padding spills into a second block).
      {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
      {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
      // Bytes above 127 are hashed as they are (UTF-8 of "ä", and a lone 0xff).
      {"\xc3\xa4", "8419b71c87a225a2c70b50486fbee545"},
      {"\xff", "00594fd4f42ba43fc1ca0427a0576295"},
      // A zero byte inside the text counts.
      {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.hex);
    EXPECT_EQ(tazzle::MD5Hex(c.text), c.hex);
  }
}

TEST(MD5, PiecewiseUpdatesGiveTheDigestOfTheWhole) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text.push_back(static_cast<char>(i * 7));
  const std::string whole = tazzle::MD5Hex(text);
  for (size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
    SCOPED_TRACE(piece);
    tazzle::CMD5Context context;
    tazzle::MD5Init(&context);
    for (size_t at = 0; at < text.size(); at += piece) {
      const size_t length = std::min(piece, text.size() - at);
      tazzle::MD5Update(&context, reinterpret_cast<const unsigned char*>(text.data()) + at, length);
    }
    unsigned char digest[16];
    tazzle::MD5Final(digest, &context);
    char hex[33];
    for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(std::string(hex), whole);
  }
}

}  // namespace
