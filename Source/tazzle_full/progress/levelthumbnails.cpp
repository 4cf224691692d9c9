/*
 * Turns each listed level into a drawing-data file and two PNG pictures. CreateLevelThumbnails
 * walks the level list and CreateLevelThumbnail does one level: it loads it, saves its drawing
 * data, shrinks the drawing to a unit square and has RenderAndSave make each picture. Scaling
 * changes a drawing in place, so the order matters: data is saved before the first scaling, and
 * the copy for the big picture is taken before any rendering. PixelBufferToRgba supplies the bytes
 * for the composed pictures and for SavePixelBufferToPng.
 */
#include "tazzle_full/progress/levelthumbnails.h"

#include <cstdint>
#include <memory>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

const char kCacheFolder[] = "cache";
// The internal screen the level's drawing is scaled from, and the sizes of
// the two pictures.
constexpr float kScreenWidth = 1024.0f;
constexpr float kScreenHeight = 768.0f;
// Both pictures keep the screen's 4:3 shape, at a half and a quarter of its size, so nothing is
// stretched.
constexpr float kBigWidth = 512.0f;
constexpr float kBigHeight = 384.0f;
constexpr float kSmallWidth = 256.0f;
constexpr float kSmallHeight = 192.0f;

vemo::CLog* Log() {
  return vemo::CLog::GetSingletonPtr();
}

// After the last "/" (the whole name without one), up to the last ".".
std::string BaseName(const std::string& levelFile) {
  const size_t slash = levelFile.rfind('/');
  const std::string name = slash == std::string::npos ? levelFile : levelFile.substr(slash + 1);
  // The dot is sought only after the folder part is gone, so a dot in a folder name cuts nothing:
  // "maps.v2/bridge.xml" gives "bridge".
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string CacheName(const std::string& levelFile, const char* suffix) {
  return std::string(kCacheFolder) + "/" + BaseName(levelFile) + suffix;
}

// Renders the drawing, scaled to the picture's size, and saves it. The
// drawing's sprite covers only its strokes' box (and a margin): it is put at
// its place on a width x height picture of the whole screen.
void RenderAndSave(CTazzleDrawingData* drawing, float width, float height,
                   const std::string& fileName) {
  // Expects coordinates where the screen is 1 x 1 and leaves the drawing at picture size, so one
  // drawing cannot be passed twice. A point at screen x 512 arrives as 0.5 and lands at 256 on the
  // 512-wide picture.
  drawing->Scale(vemo::CVector2<float>(width, height), vemo::CVector2<float>(0.0f, 0.0f));
  SetSlowDrawing(false, 2000);
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateDrawing(drawing, 0, 1.0f);
  // Each link of this chain may be null, and all such cases end in the one warning below.
  vemo::IPixel* image = sprite ? sprite->GetImage(sprite.Get()) : nullptr;
  const vemo::CPixelData* pixels = image != nullptr ? image->GetPixelBuffer(false) : nullptr;
  if (pixels == nullptr) {
    Log()->Warning() << "Level thumbnails - the drawing made no picture for: "
                     << vemo::EscapeControlCharacters(fileName) << std::endl;
    return;
  }
  const std::vector<unsigned char> strokes = PixelBufferToRgba(*pixels);
  const int w = static_cast<int>(width);
  const int h = static_cast<int>(height);
  // Zero bytes are transparent black, so whatever the sprite does not cover stays see-through.
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 0);
  for (int y = 0; y < pixels->height; ++y) {
    const int ty = sprite->GetY() + y;
    // The sprite's box can reach over the picture's edge. With GetY() at -3, rows 0 to 2 are
    // dropped and row 3 becomes picture row 0.
    if (ty < 0 || ty >= h) continue;
    for (int x = 0; x < pixels->width; ++x) {
      const int tx = sprite->GetX() + x;
      if (tx < 0 || tx >= w) continue;
      // The source rows are already packed, so their stride is the sprite's width and not the
      // buffer's pitch. The target uses the picture's width: for a sprite at (10, 20) on the big
      // picture, its first pixel goes to byte (20 * 512 + 10) * 4 = 41000.
      const size_t from = (static_cast<size_t>(y) * pixels->width + x) * 4;
      const size_t to = (static_cast<size_t>(ty) * w + tx) * 4;
      // A plain copy, alpha included, is enough: each target pixel is written at most once, on an
      // empty picture.
      for (int c = 0; c < 4; ++c) rgba[to + c] = strokes[from + c];
    }
  }
  // A failed write is logged and not reported to the caller, so the other picture and the
  // remaining levels still go ahead.
  if (!vemo::WritePngFile(fileName, w, h, rgba.data(), vemo::PngTexts()))
    Log()->Error() << "Level thumbnails - couldn't write: "
                   << vemo::EscapeControlCharacters(fileName) << std::endl;
}

}  // namespace

std::string GetSmallThumbnailName(const std::string& levelFile) {
  return CacheName(levelFile, "_small_thumb.png");
}

std::string GetBigThumbnailName(const std::string& levelFile) {
  return CacheName(levelFile, "_big_thumb.png");
}

std::string GetDrawingDataCacheName(const std::string& levelFile) {
  return CacheName(levelFile, "_dd.xml");
}

std::vector<unsigned char> PixelBufferToRgba(const vemo::CPixelData& buffer) {
  // A negative size counts as zero, which gives an empty result instead of a huge allocation.
  const int64_t width = buffer.width > 0 ? buffer.width : 0;
  const int64_t height = buffer.height > 0 ? buffer.height : 0;
  std::vector<unsigned char> rgba(static_cast<size_t>(width * height * 4), 0);
  // Without pixels the result still has its full size, so callers may index it by width and
  // height.
  if (buffer.pixels == nullptr) return rgba;
  // The array holds its rows times its pitch words, however wide the window.
  const int64_t words = static_cast<int64_t>(buffer.height) * buffer.pitch;
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      // The window starts at (offsetX, offsetY) inside rows of pitch words. With offsets 2 and 1
      // and a pitch of 8, the window's first pixel is word 1 * 8 + 2 = 10.
      const int64_t index = (r + buffer.offsetY) * buffer.pitch + buffer.offsetX + c;
      if (index < 0 || index >= words) continue;
      const uint32_t v = buffer.pixels[index];
      unsigned char* out = &rgba[static_cast<size_t>((r * width + c) * 4)];
      // A word holds alpha in its top byte, then red, green and blue; the output order is red,
      // green, blue, alpha. 0x80FF2010 becomes 255, 32, 16, 128.
      out[0] = static_cast<unsigned char>((v >> 16) & 0xffu);
      out[1] = static_cast<unsigned char>((v >> 8) & 0xffu);
      out[2] = static_cast<unsigned char>(v & 0xffu);
      out[3] = static_cast<unsigned char>(v >> 24);
    }
  }
  return rgba;
}

bool SavePixelBufferToPng(const vemo::CPixelData& buffer, const std::string& fileName) {
  const std::vector<unsigned char> rgba = PixelBufferToRgba(buffer);
  return vemo::WritePngFile(fileName, buffer.width, buffer.height, rgba.data(), vemo::PngTexts());
}

bool SaveSpriteToPng(const vemo::CSmartPtr<vemo::CSprite>& sprite, const std::string& fileName) {
  if (!sprite) return false;
  vemo::IPixel* image = sprite->GetImage(sprite.Get());
  return image != nullptr && image->SaveTo(fileName);
}

void CreateLevelThumbnail(const std::string& levelFile, const std::string& drawingDataFile,
                          const std::string& bigFile, const std::string& smallFile) {
  if (levelFile.empty() || !vemo::FileExists(levelFile)) {
    Log()->Warning() << "Level thumbnails - no level file, skipped: "
                     << vemo::EscapeControlCharacters(levelFile) << std::endl;
    return;
  }
  std::unique_ptr<CPhysicsTask> physics(new CPhysicsTask);
  physics->LoadLevel(levelFile);
  vemo::CSmartPtr<CTazzleDrawingDataCollection> drawing = physics->CreateLevelDrawingData();
  if (!drawing) {
    Log()->Warning() << "Level thumbnails - the level has no drawing, skipped: "
                     << vemo::EscapeControlCharacters(levelFile) << std::endl;
    return;
  }
  // The three paths are separate arguments and may name different folders, so each folder is made
  // before its file is written.
  vemo::CreateFolder(vemo::GetFolderFromPath(drawingDataFile));
  vemo::CreateFolder(vemo::GetFolderFromPath(bigFile));
  vemo::CreateFolder(vemo::GetFolderFromPath(smallFile));
  // The writer replaces the file through a temporary one and logs a failure.
  vemo::XmlSaveToFile<CTazzleDrawingDataCollection>(drawing.Get(), drawingDataFile,
                                                    "DrawingData");
  // The whole screen spans 1 x 1; each picture is rendered once at its size.
  drawing->Scale(vemo::CVector2<float>(1.0f / kScreenWidth, 1.0f / kScreenHeight),
                 vemo::CVector2<float>(0.0f, 0.0f));
  // Copied while the drawing is still 1 x 1, because RenderAndSave rescales what it is given. If
  // the copy fails, only the big picture is left out; the small one uses the original, which is
  // not needed afterwards.
  std::unique_ptr<CTazzleDrawingData> big(CloneDrawingData(drawing.Get()));
  if (big) RenderAndSave(big.get(), kBigWidth, kBigHeight, bigFile);
  RenderAndSave(drawing.Get(), kSmallWidth, kSmallHeight, smallFile);
}

void CreateLevelThumbnails() {
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  int made = 0;
  for (int i = 0; i < list->GetLevelCount(); ++i) {
    const std::string level = list->GetLevelFilename(i);
    // A list entry without a file name has nothing to render and is not counted.
    if (level.empty()) continue;
    CreateLevelThumbnail(level, GetDrawingDataCacheName(level), GetBigThumbnailName(level),
                         GetSmallThumbnailName(level));
    // Counts the levels handed on, including any that CreateLevelThumbnail skipped with a warning,
    // since it returns no result.
    ++made;
  }
  Log()->Debug() << "Level thumbnails - done, " << made << " levels" << std::endl;
}

}  // namespace tazzle
