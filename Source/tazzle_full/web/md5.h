// The MD5 message digest of RFC 1321, and its printed form: the only form in
// which a player's password reaches the sharing service or the user-info file.
// MD5 is long broken as a cryptographic hash; it is kept because the service
// compares these texts, not for any strength of its own.
//
// MD5Hex hashes every byte of the text as it is (no character-set conversion,
// no terminating zero, no salt) and writes the 16 digest bytes in order as 32
// lower-case hexadecimal digits. The context functions are the RFC's steps for
// callers that feed bytes in pieces. Stateless apart from the context; any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tazzle {

struct CMD5Context {
  uint32_t state[4];
  uint32_t count[2];  // bits taken so far, low word first
  unsigned char buffer[64];
};

void MD5Init(CMD5Context* context);
void MD5Update(CMD5Context* context, const unsigned char* bytes, size_t length);
void MD5Final(unsigned char digest[16], CMD5Context* context);
// Compresses one 64-byte block into the context's four state words.
void MD5Transform(CMD5Context* context, const unsigned char block[64]);

std::string MD5Hex(const std::string& text);

}  // namespace tazzle
