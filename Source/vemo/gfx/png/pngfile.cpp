#include "vemo/gfx/png/pngfile.h"

#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace vemo {

namespace {

// Encodes into an open file; false on any libpng error.
bool Encode(std::FILE* file, int width, int height, const unsigned char* rgba,
            const PngTexts& texts) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  // Made before setjmp, which a libpng error jumps back to.
  std::vector<png_text> chunks(texts.size());
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  // A 2048-byte LZ77 window.
  png_set_compression_window_bits(png, 11);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  for (size_t i = 0; i < texts.size(); ++i) {
    chunks[i].compression = PNG_TEXT_COMPRESSION_NONE;
    chunks[i].key = const_cast<char*>(texts[i].first.c_str());
    chunks[i].text = const_cast<char*>(texts[i].second.c_str());
    chunks[i].text_length = texts[i].second.size();
  }
  if (!chunks.empty()) png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
  for (int y = 0; y < height; ++y)
    rows[static_cast<std::size_t>(y)] =
        const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * 4);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const std::string& comment) {
  return WritePngFile(fileName, width, height, rgba, PngTexts{{"Comment", comment}});
}

bool WritePngFile(const std::string& fileName, int width, int height, const unsigned char* rgba,
                  const PngTexts& texts) {
  if (fileName.empty() || width <= 0 || height <= 0 || rgba == nullptr) return false;
  std::string pattern = fileName + ".tmp-XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    close(fd);
    unlink(temporary.data());
    return false;
  }
  bool written = Encode(file, width, height, rgba, texts);
  written = std::fflush(file) == 0 && written;
  written = fsync(fileno(file)) == 0 && written;
  written = std::fclose(file) == 0 && written;
  if (written) {
    // mkstemp makes the file readable by its owner only; a saved picture is
    // an ordinary file.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(temporary.data(), 0666 & ~mask);
    written = std::rename(temporary.data(), fileName.c_str()) == 0;
  }
  if (!written) unlink(temporary.data());
  return written;
}

}  // namespace vemo
