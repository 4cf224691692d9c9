/*
 * Stores a level inside a PNG picture of itself and gets it back out. Saving renders the drawing,
 * turns the level's XML into text and writes that text beside the pixels as text keys, with a
 * digest of it. Loading walks the file's chunks for those keys and returns the text only when the
 * digest still matches. SaveLevelImageToPng shares the drawing and writing steps but adds no keys,
 * so its pictures load as an empty text.
 */
#include "tazzle_full/utils/levelpicture.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "tazzle_full/cphysicstask.h"
#include "tazzle_full/ctazzledrawingdata.h"
#include "tazzle_full/drawingrenderer.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

using TextKeys = vemo::PngTexts;

// Saving and loading both pass this to DigestString and the results are compared as whole strings,
// so the two sides must use the same value.
constexpr int kChecksumLength = 32;
const unsigned char kPngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

vemo::CLog* Log() {
  return vemo::CLog::GetSingletonPtr();
}

// Used on file names and on the version text taken from a picture before they go into the log.
std::string Escaped(const std::string& text) {
  return vemo::EscapeControlCharacters(text);
}

// ---------------------------------------------------------------------------
// Drawing the level

// The level's drawing sampled onto width x height RGBA bytes: the drawing,
// scaled about (0, 0), is rendered into a sprite whose rectangle is spread
// over the picture. Without a sprite or pixels the picture stays
// transparent.
std::vector<unsigned char> DrawLevel(CPhysicsTask* physicsTask, int width, int height,
                                     float scaleX, float scaleY) {
  // The cast comes first so that the product is formed in size_t and not in int. Zero bytes mean
  // alpha 0, which is what every early return below hands back.
  std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4, 0);
  vemo::CSmartPtr<CTazzleDrawingDataCollection> drawing = physicsTask->CreateLevelDrawingData();
  if (!drawing) return rgba;
  if (scaleX != 1.0f || scaleY != 1.0f)
    drawing->Scale(vemo::CVector2<float>(scaleX, scaleY), vemo::CVector2<float>(0.0f, 0.0f));
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(drawing.Get(), 0, 1.0f);
  if (!sprite) return rgba;
  const vemo::CRect<int> rect = sprite->GetRect();
  vemo::IPixel* image = sprite->GetImage(sprite.Get());
  const vemo::CPixelData* pixels = image != nullptr ? image->GetPixelBuffer(false) : nullptr;
  if (pixels == nullptr || pixels->pixels == nullptr) return rgba;

  // Source pixels per picture pixel. A sprite 300 wide on a picture 100 wide gives 3, so column 10
  // takes source column 30; one pixel is picked, nothing is blended.
  const float fx = static_cast<float>(rect.w) / static_cast<float>(width);
  const float fy = static_cast<float>(rect.h) / static_cast<float>(height);
  const long long words = static_cast<long long>(pixels->width) * pixels->height;
  for (int y = 0; y < height; ++y) {
    const long long sy = static_cast<long long>(static_cast<float>(y) * fy);
    for (int x = 0; x < width; ++x) {
      const long long sx = static_cast<long long>(static_cast<float>(x) * fx);
      // The sprite can be a part of a larger buffer, so its offsets are added and rows are pitch
      // words apart. Pitch 512, offsets 4 and 2, sx 10 and sy 3 give 5 * 512 + 4 + 10 = 2574.
      const long long k = (sy + pixels->offsetY) * pixels->pitch + pixels->offsetX + sx;
      // A sample outside the buffer is skipped, and its picture pixel stays transparent.
      if (k < 0 || k >= words) continue;
      const uint32_t word = pixels->pixels[k];
      unsigned char* out = &rgba[4 * (static_cast<size_t>(y) * width + x)];
      // The word holds alpha in its top byte, then red, green and blue, while the PNG writer gets
      // RGBA bytes: 0x80FF4020 becomes 255, 64, 32, 128.
      out[0] = static_cast<unsigned char>((word >> 16) & 0xff);
      out[1] = static_cast<unsigned char>((word >> 8) & 0xff);
      out[2] = static_cast<unsigned char>(word & 0xff);
      out[3] = static_cast<unsigned char>((word >> 24) & 0xff);
    }
  }
  return rgba;
}

// ---------------------------------------------------------------------------
// Writing

bool WriteOrSay(const std::string& fileName, int width, int height,
                const std::vector<unsigned char>& rgba, const TextKeys& keys) {
  if (fileName.empty() || width <= 0 || height <= 0) {
    Log()->Error() << "Level picture - nothing to write for: " << Escaped(fileName) << std::endl;
    return false;
  }
  // A level saved into a folder of its own ("My Levels/") makes the folder.
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  // The error code is taken only to keep the call from throwing. A folder that could not be made
  // shows up as a failed write below, which is logged.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (vemo::WritePngFile(fileName, width, height, rgba.data(), keys)) return true;
  Log()->Error() << "Level picture - couldn't write: " << Escaped(fileName) << std::endl;
  return false;
}

// ---------------------------------------------------------------------------
// Reading

uint32_t BigEndian(const unsigned char* p) {
  // PNG stores its numbers with the highest byte first: 0, 0, 1, 4 is 260. Each byte is widened
  // before the shift, so a high first byte cannot overflow a signed int.
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// The uncompressed text keys of a PNG file in file order, found by walking
// its chunks; the pixels are never decoded. False for a file that cannot be
// read, is too large or is no PNG (a chunk cut short, a CRC that does not
// match).
bool ReadTextKeys(const std::string& fileName, TextKeys* keys) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // Checked before the buffer is allocated, so an oversized file costs no memory. A failed tellg
  // gives -1 and ends here too.
  if (size < 0 || size > kMaxLevelPictureBytes) return false;
  in.seekg(0, std::ios::beg);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  if (bytes.size() < sizeof kPngSignature ||
      !std::equal(kPngSignature, kPngSignature + sizeof kPngSignature, bytes.begin()))
    return false;
  size_t at = sizeof kPngSignature;
  // A chunk has 12 bytes around its data: length, type and CRC, 4 each. The loop therefore needs
  // at least that much left.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian(&bytes[at]);
    // The loop condition guarantees that the subtraction cannot wrap, whereas adding a huge length
    // to the position could. In a file of 100 bytes, a chunk at 33 may hold at most 55 bytes.
    if (length > bytes.size() - at - 12) return false;
    const unsigned char* type = &bytes[at + 4];
    const unsigned char* data = type + 4;
    const uint32_t stored = BigEndian(data + length);
    // The CRC covers the type and the data but not the length field, hence length + 4 bytes from
    // the type on.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), type, length + 4);
    if (crc != stored) return false;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (name == "tEXt") {
      const char* text = reinterpret_cast<const char*>(data);
      size_t zero = 0;
      while (zero < length && text[zero] != '\0') ++zero;
      // The first zero byte parts key from text: "Checksum", a zero and "abc" make length 12 and
      // zero 8, leaving 3 bytes of text. A chunk with an empty key or without the zero is passed
      // over.
      if (zero > 0 && zero < length)
        keys->emplace_back(std::string(text, zero), std::string(text + zero + 1, length - zero - 1));
    }
    at += 12 + length;
    // Only the end chunk makes the file complete. Without it the result is false even if keys were
    // found, and the caller drops them.
    if (name == "IEND") return true;
  }
  return false;
}

}  // namespace

bool SaveLevelToPng(CPhysicsTask* physicsTask, const std::string& fileName) {
  if (physicsTask == nullptr) return false;
  const std::vector<unsigned char> rgba =
      DrawLevel(physicsTask, kLevelPictureWidth, kLevelPictureHeight, 0.5f, 0.5f);
  // The node tree belongs to this function and is needed only until its text exists.
  vemo::CXmlNode* level = physicsTask->SaveLevelToNode();
  const std::string text = vemo::XmlTreeToString(level, true);
  vemo::CXmlNode::DeleteNode(level);
  // The digest is taken from the very string that is stored, so any later change to the XML form
  // has to happen before this point.
  const TextKeys keys = {{"TazzleLevel", text},
                         {"Checksum", vemo::DigestString(text, kChecksumLength)},
                         {"Version", kLevelPictureVersion},
                         {"TazzleVersion", kTazzleVersion}};
  return WriteOrSay(fileName, kLevelPictureWidth, kLevelPictureHeight, rgba, keys);
}

bool SaveLevelImageToPng(CPhysicsTask* physicsTask, const std::string& fileName, int width,
                         int height, float scaleX, float scaleY) {
  if (physicsTask == nullptr || width <= 0 || height <= 0) return false;
  return WriteOrSay(fileName, width, height,
                    DrawLevel(physicsTask, width, height, scaleX, scaleY), TextKeys());
}

// A repeated key counts with its last value. A newer game version is only logged, and the level is
// still returned if its digest matches.
std::string LoadLevelTextFromPng(const std::string& fileName) {
  TextKeys keys;
  if (!ReadTextKeys(fileName, &keys)) {
    Log()->Error() << "error: the file is no level picture: " << Escaped(fileName) << std::endl;
    return std::string();
  }
  std::string level;
  std::string checksum;
  std::string version;
  for (const auto& key : keys) {
    if (key.first == "TazzleLevel") level = key.second;
    if (key.first == "Checksum") checksum = key.second;
    if (key.first == "TazzleVersion") version = key.second;
  }
  // Byte by byte; the longer of two texts that start alike is the greater.
  if (version.compare(kTazzleVersion) > 0)
    Log()->Error() << "error: The level requires newer version of the game: " << Escaped(version)
                   << std::endl;
  // Without a level the expected digest is empty, so a picture with neither key returns an empty
  // text and logs no mismatch. A checksum without a level does not match.
  const std::string digest = level.empty() ? std::string() : vemo::DigestString(level, kChecksumLength);
  if (checksum == digest) return level;
  Log()->Error() << "error: checksum didn't match!" << std::endl;
  return std::string();
}

vemo::CXmlNode* LoadLevelXmlFromPng(CPhysicsTask*, const std::string& fileName) {
  const std::string text = LoadLevelTextFromPng(fileName);
  // Null stands for an unreadable picture, a wrong checksum and a picture without a level alike;
  // the log tells the first two apart.
  if (text.empty()) return nullptr;
  return vemo::XmlParseStringToTree(text);
}

}  // namespace tazzle
