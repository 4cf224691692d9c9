/*
 * Carries a level inside a PNG's text keys and gets it back out. The writers have DrawLevel fill
 * an RGBA buffer and pass it to WriteOrSay; a level save adds the serialised XML and a digest of
 * those same bytes. On the way back the keys are picked by name, the digest is computed again over
 * the stored text, and only a match releases it to the XML parser. When a text chunk cannot be
 * decoded, the level is searched for in the raw file bytes instead.
 */
#include "tazzle_full/web/levelpicture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/level/cphysicstask.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

using TextKeys = vemo::PngTexts;

// Writing and checking both use this length; changing it would make pictures saved earlier fail
// the checksum comparison.
constexpr int kChecksumLength = 32;
// Stops inside the attribute's opening quote so that any version value matches; "version"
// therefore has to stay the first attribute of the written node.
const char kLevelStart[] = "<Level version=\"";
const char kLevelEnd[] = "</Level>";

vemo::CLog* Log() {
  return vemo::CLog::GetSingletonPtr();
}

// File names and version texts come from outside, and a line break in one would otherwise split a
// log line.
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
  // The early returns below hand back this full-sized zeroed buffer, so the writer still gets
  // width * height * 4 bytes. Both sizes must be positive here.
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

  // Source pixels per output pixel. A sprite 512 wide on a picture 256 wide gives fx = 2, so
  // output column 3 reads source column 6; fractions are cut off and neighbours are not averaged.
  const float fx = static_cast<float>(rect.w) / static_cast<float>(width);
  const float fy = static_cast<float>(rect.h) / static_cast<float>(height);
  const long long words = static_cast<long long>(pixels->width) * pixels->height;
  for (int y = 0; y < height; ++y) {
    const long long sy = static_cast<long long>(static_cast<float>(y) * fy);
    for (int x = 0; x < width; ++x) {
      const long long sx = static_cast<long long>(static_cast<float>(x) * fx);
      // An index in whole pixels, not bytes. With pitch 64, offsets (2, 1), sx = 5 and sy = 3 it
      // is (3 + 1) * 64 + 2 + 5 = 263.
      const long long k = (sy + pixels->offsetY) * pixels->pitch + pixels->offsetX + sx;
      // A sample that falls outside the buffer leaves its output pixel transparent.
      if (k < 0 || k >= words) continue;
      const uint32_t word = pixels->pixels[k];
      unsigned char* out = &rgba[4 * (static_cast<size_t>(y) * width + x)];
      // The word holds alpha in its top byte, then red, green and blue: 0x80FF4020 is written as
      // FF, 40, 20, 80.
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
  // With the error code given, a failure here does not throw; it shows up as the failed write
  // below. A bare file name has no folder to make.
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  if (vemo::WritePngFile(fileName, width, height, rgba.data(), keys)) return true;
  Log()->Error() << "Level picture - couldn't write: " << Escaped(fileName) << std::endl;
  return false;
}

// ---------------------------------------------------------------------------
// Reading

// Decodes a level picture's chunks (never its pixels: the readers use the
// text keys alone) and logs "error: " with the number when it fails.
int DecodeTexts(const std::string& fileName, vemo::PngImage* image) {
  const int error = vemo::DecodePngFile(fileName, image, false);
  if (error != 0) Log()->Error() << "error: " << error << std::endl;
  return error;
}

}  // namespace

bool SaveLevelToPng(CPhysicsTask* physicsTask, const std::string& fileName) {
  if (physicsTask == nullptr) return false;
  const std::vector<unsigned char> rgba =
      DrawLevel(physicsTask, kLevelPictureWidth, kLevelPictureHeight, 0.5f, 0.5f);
  vemo::CXmlNode* level = physicsTask->SaveLevelToNode();
  const std::string text = vemo::XmlTreeToString(level, true);
  // The tree is this function's to delete; the text is a copy of its own, so the tree can go
  // before the early return below.
  vemo::CXmlNode::DeleteNode(level);
  // The readers take no text key longer than the PNG reader's bound: a level
  // over it would be written but never opened again, so it is not written and
  // an earlier file stays as it was.
  if (text.size() > vemo::kMaxPngTextBytes) {
    Log()->Error() << "Level picture - the level is too large to carry (" << text.size()
                   << " bytes, at most " << vemo::kMaxPngTextBytes
                   << "), not written: " << Escaped(fileName) << std::endl;
    return false;
  }
  // The digest must cover exactly the text stored beside it, since the reader compares byte for
  // byte.
  const TextKeys keys = {{"TazzleLevel", text},
                         {"Checksum", vemo::DigestString(text, kChecksumLength)},
                         {"Version", kLevelPictureVersion},
                         {"TazzleVersion", kTazzleVersion}};
  return WriteOrSay(fileName, kLevelPictureWidth, kLevelPictureHeight, rgba, keys);
}

bool SaveLevelImageToPng(CPhysicsTask* physicsTask, const std::string& fileName, int width,
                         int height, float scaleX, float scaleY) {
  // Tested before DrawLevel runs, because a negative size would become a huge allocation there and
  // WriteOrSay's own test comes after the drawing.
  if (physicsTask == nullptr || width <= 0 || height <= 0) return false;
  return WriteOrSay(fileName, width, height,
                    DrawLevel(physicsTask, width, height, scaleX, scaleY), TextKeys());
}

std::string LoadLevelTextFromPng(const std::string& fileName, CErrorInfo* error) {
  vemo::PngImage image;
  const int n = DecodeTexts(fileName, &image);
  // The rescued text skips the version and checksum steps, and the error record stays as it was.
  if (n == vemo::kPngErrorTextChunk) return ExtractLevelText(fileName);
  if (n != 0) {
    if (error != nullptr) {
      error->message = "File read error: " + std::to_string(n);
      error->failed = true;
    }
    return std::string();
  }
  std::string level;
  std::string checksum;
  std::string version;
  // No break: when a key is repeated, its last value counts.
  for (const auto& key : image.texts) {
    if (key.first == "TazzleLevel") level = key.second;
    if (key.first == "Checksum") checksum = key.second;
    if (key.first == "TazzleVersion") version = key.second;
  }
  // Reading goes on, but the record is now failed, so LoadLevelXmlFromPng returns null with a
  // record and still parses the level without one. A checksum mismatch further down replaces this
  // message.
  if (IsNewerGameVersion(version)) {
    const std::string newer = kNewerGameMessage + version;
    Log()->Error() << "error: " << Escaped(newer) << std::endl;
    if (error != nullptr) {
      error->message = newer;
      error->failed = true;
    }
  }
  // An empty level pairs with an empty digest, so a picture with neither key gives the empty text
  // without failing, while a checksum without a level is a mismatch.
  const std::string digest = level.empty() ? std::string() : vemo::DigestString(level, kChecksumLength);
  if (checksum == digest) return level;
  Log()->Error() << "error: checksum didn't match!" << std::endl;
  if (error != nullptr) {
    error->message = "File corrupted";
    error->failed = true;
  }
  return std::string();
}

std::string LoadLevelTextFromPng(const std::string& fileName) {
  return LoadLevelTextFromPng(fileName, nullptr);
}

vemo::CXmlNode* LoadLevelXmlFromPng(const std::string& fileName, CErrorInfo* error) {
  const std::string text = LoadLevelTextFromPng(fileName, error);
  // The readers set the failed flag but never clear it, so the record must come in unfailed or a
  // good level is dropped.
  if (text.empty() || (error != nullptr && error->failed)) return nullptr;
  return vemo::XmlParseStringToTree(text);
}

vemo::CXmlNode* LoadLevelXmlFromPng(CPhysicsTask*, const std::string& fileName) {
  return LoadLevelXmlFromPng(fileName, nullptr);
}

// An empty version, as from a picture without the key, is never newer.
bool IsNewerGameVersion(const std::string& version) {
  // Byte by byte; the longer of two texts that start alike is the greater.
  return version.compare(kTazzleVersion) > 0;
}

std::string ReadWebIdFromPng(const std::string& fileName) {
  vemo::PngImage image;
  // Any decoding error ends the search, with no rescue from the raw bytes. The id is returned as
  // stored; IsValidWebId is a separate step.
  if (DecodeTexts(fileName, &image) != 0) return std::string();
  for (const auto& key : image.texts)
    if (key.first == "WebId") return key.second;
  return std::string();
}

std::string NewerGameVersionOfPng(const std::string& fileName) {
  std::string version;
  vemo::PngImage image;
  // The level reader has logged a file that does not decode.
  if (vemo::DecodePngFile(fileName, &image, false) != 0) return std::string();
  // As the level reader, the last value counts.
  for (const auto& key : image.texts)
    if (key.first == "TazzleVersion") version = key.second;
  return IsNewerGameVersion(version) ? version : std::string();
}

std::string ExtractLevelText(const std::string& fileName) {
  const std::vector<unsigned char> bytes = vemo::LoadPngFileBytes(fileName, kMaxLevelPictureBytes);
  // Built from a range, so zero bytes in the binary data don't cut the search short.
  const std::string buffer(bytes.begin(), bytes.end());
  const size_t start = buffer.find(kLevelStart);
  if (start == std::string::npos) return std::string();
  // The end is looked for after the start only: an end marker in front of
  // the level belongs to something else.
  const size_t end = buffer.find(kLevelEnd, start);
  if (end == std::string::npos) return std::string();
  // The cut ends before the end marker, which is added back: start 100 and end 500 give 400 bytes
  // plus the marker's 8.
  return buffer.substr(start, end - start) + kLevelEnd;
}

bool IsValidWebId(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    // Plain ASCII ranges don't depend on the locale; slashes, dots, spaces, percent signs and
    // bytes above 127 all fail.
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace tazzle
