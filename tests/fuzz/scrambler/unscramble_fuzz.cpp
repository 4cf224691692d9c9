// Scrambled texts come back from files the player can edit: unscrambling any
// text must be safe, and every text must survive a round trip. The digest is
// run over the same bytes at a length taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vemo/utils/digest/digest.h"
#include "vemo/utils/scrambler/scrambler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t keyLength = data[0] % 16;
  if (size < 1 + keyLength) return 0;
  const std::string key(reinterpret_cast<const char*>(data + 1), keyLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + keyLength), size - 1 - keyLength);

  const std::string unscrambled = vemo::UnscrambleText(text, key);
  if (unscrambled.size() > text.size() / 4 + 1) std::abort();

  const std::string scrambled = vemo::ScrambleText(text, key);
  if (scrambled.size() != 4 * (text.size() + 2)) std::abort();
  if (vemo::UnscrambleText(scrambled, key) != text) std::abort();

  const int length = data[0] % 40;
  const std::string digest = vemo::DigestString(text, length);
  if (!text.empty() && digest.size() != static_cast<size_t>(length)) std::abort();
  for (char c : digest)
    if (c < 32 || c > 125) std::abort();
  return 0;
}
