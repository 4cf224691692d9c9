/*
 * Packs a checksum text into four lines (random lead, text, game version, digest of the first
 * three) and scrambles them; decoding unscrambles and recomputes the digest.
 */
#include "tazzle_full/playback/playbackchecksum.h"

#include <vector>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/scrambler/scrambler.h"
#include "vemo/utils/string/stringutils.h"

namespace tazzle {

namespace {

constexpr int kRecordDigestLength = 24;

// Not all printable on purpose: the key is no text a player types in.
const unsigned char kKeyBytes[44] = {
    0x54, 0x61, 0x7a, 0x7a, 0x6c, 0x65, 0x01, 0x9c, 0x3e, 0xf2, 0x7b, 0x10, 0x88, 0x45, 0xd1,
    0x2a, 0x6f, 0x00, 0xb7, 0x53, 0xe9, 0x1f, 0x64, 0xc3, 0x8e, 0x27, 0x7f, 0x95, 0x0c, 0x4b,
    0xa6, 0x31, 0xde, 0x72, 0x19, 0xfb, 0x5d, 0x80, 0x36, 0xc8, 0x0e, 0x9a, 0x63, 0xb1};

}  // namespace

const std::string& GetPlaybackKey() {
  // The length is passed because the table contains a zero byte, at which a plain C string would
  // end.
  static const std::string key(reinterpret_cast<const char*>(kKeyBytes), sizeof kKeyBytes);
  return key;
}

std::string EncodePlaybackChecksum(const std::string& checksumText) {
  const std::string lead = RandomString(static_cast<unsigned>(vemo::RandomInt(16, 32)));
  // The text must not contain a line break: it would shift the lines, and decoding would return
  // the empty text.
  std::string plain = lead + "\n" + checksumText + "\n" + kGameVersion + "\n";
  plain += vemo::DigestString(plain, kRecordDigestLength);
  return vemo::ScrambleText(plain, GetPlaybackKey());
}

std::string DecodePlaybackChecksum(const std::string& content) {
  const std::string plain = vemo::UnscrambleText(content, GetPlaybackKey());
  const std::vector<std::string> parts = vemo::Split("\n", plain);
  if (parts.size() < 4) return std::string();
  // The version counts only through the digest; it is not compared with the running game's, so
  // other versions' files decode too.
  const std::string record = parts[0] + "\n" + parts[1] + "\n" + parts[2] + "\n";
  if (parts[3] != vemo::DigestString(record, kRecordDigestLength)) return std::string();
  return parts[1];
}

}  // namespace tazzle
