#include "vemo/gfx/png/pngfile.h"

#include <png.h>

#include <string>
#include <vector>

#include "vemo/io/safesave.h"

namespace vemo {

namespace {

// libpng's output: the bytes are gathered in a text. No exception may cross
// libpng's frames, so a failed allocation becomes a libpng error.
void AppendToText(png_structp png, png_bytep data, png_size_t length) {
  try {
    static_cast<std::string*>(png_get_io_ptr(png))
        ->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void FlushNothing(png_structp) {}

// Temporary files that earlier versions of the save made with mkstemp,
// "<name>.tmp-XXXXXX", left behind when the save was killed.
bool IsOldTemporaryRest(const std::string& rest) {
  return !rest.empty() && rest[0] == '-' && IsMkstempRest(rest.substr(1));
}

// The libpng calls, behind setjmp. Only plain values live in this frame, so
// nothing here can be clobbered by the jump back, and nothing that owns memory
// is skipped by it: the rows and text chunks belong to the caller.
bool WriteImage(std::string* file, int width, int height, png_bytep* rows, png_text* chunks,
                int chunkCount) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, file, &AppendToText, &FlushNothing);
  // A 2048-byte LZ77 window.
  png_set_compression_window_bits(png, 11);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (chunkCount > 0) png_set_text(png, info, chunks, chunkCount);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Encodes into the bytes of a whole file; false on any libpng error.
bool Encode(std::string* file, int width, int height, const unsigned char* rgba,
            const PngTexts& texts) {
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
  std::vector<png_text> chunks(texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(texts[i].first.c_str());
    chunks[i].text = const_cast<char*>(texts[i].second.c_str());
    chunks[i].text_length = texts[i].second.size();
  }
  return WriteImage(file, width, height, rows.data(), chunks.data(),
                    static_cast<int>(chunks.size()));
}

}  // namespace

bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const std::string& comment) {
  return WritePngFile(fileName, width, height, rgba, PngTexts{{"Comment", comment}});
}

bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const PngTexts& texts) {
  if (fileName.empty() || width <= 0 || height <= 0 || rgba == nullptr) return false;
  // A refused target is known before the picture is encoded.
  if (!CheckSaveTarget(fileName)) return false;
  std::string bytes;
  if (!Encode(&bytes, width, height, rgba, texts)) return false;
  return SaveFileSafely(fileName, bytes, SavedFileAccess::kUsual, IsOldTemporaryRest);
}

}  // namespace vemo
