/*
 * Turns PNG bytes into a size, texts and RGBA pixels in two passes over one buffer. WalkChunks
 * parses the chunk structure by hand and settles the signature, CRCs, size limits and texts; if it
 * succeeds and pixels are wanted, DecodePixels runs libpng over the same bytes from the start. The
 * file functions sit in front and hold the whole file in memory before either pass. DecodePng and
 * DecodePngFile report failures as kPngError numbers.
 */
#include "vemo/gfx/png/pngread.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "vemo/io/filereading.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t BigEndian(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Walks the chunks: size from the header, text keys in order, CRCs.
int WalkChunks(const std::vector<unsigned char>& bytes, PngImage* image) {
  if (bytes.size() < sizeof kSignature ||
      !std::equal(kSignature, kSignature + sizeof kSignature, bytes.begin()))
    return kPngErrorSignature;
  size_t at = sizeof kSignature;
  bool header = false;
  // A chunk takes 12 bytes besides its data: length, type and CRC, 4 each. With that many left,
  // the subtraction below cannot wrap: in a 50-byte buffer at 8, 50 - 8 - 12 = 30, so a length of
  // 31 is refused.
  while (at + 12 <= bytes.size()) {
    const uint32_t length = BigEndian(&bytes[at]);
    if (length > bytes.size() - at - 12) return kPngErrorChunk;
    const unsigned char* type = &bytes[at + 4];
    const unsigned char* data = type + 4;
    const uint32_t stored = BigEndian(data + length);
    // The CRC covers the type and the data but not the length field, hence length + 4 from the
    // type.
    if (crc32(crc32(0L, Z_NULL, 0), type, length + 4) != stored) return kPngErrorCrc;
    const std::string name(reinterpret_cast<const char*>(type), 4);
    if (!header) {
      // IHDR must come first; its fixed 13 bytes also guarantee that width and height can be read
      // below.
      if (name != "IHDR" || length != 13) return kPngErrorChunk;
      header = true;
      const uint32_t width = BigEndian(data);
      const uint32_t height = BigEndian(data + 4);
      if (width == 0 || height == 0) return kPngErrorChunk;
      // Compared unsigned, before the casts to int, so a huge value cannot turn negative and pass.
      if (width > static_cast<uint32_t>(kMaxPngSide) || height > static_cast<uint32_t>(kMaxPngSide))
        return kPngErrorTooLarge;
      image->width = static_cast<int>(width);
      image->height = static_cast<int>(height);
    } else if (name == "tEXt") {
      const char* text = reinterpret_cast<const char*>(data);
      const char* zero = static_cast<const char*>(std::memchr(text, '\0', length));
      // An empty chunk, a missing zero and an empty key all end here.
      if (zero == nullptr || zero == text) return kPngErrorTextChunk;
      const size_t keyLength = static_cast<size_t>(zero - text);
      // The zero lies inside the data, so this cannot wrap: a 13-byte chunk with the key Comment
      // leaves 13 - 7 - 1 = 5 value bytes.
      if (length - keyLength - 1 > kMaxPngTextBytes) return kPngErrorTooLarge;
      image->texts.emplace_back(std::string(text, keyLength),
                                std::string(zero + 1, length - keyLength - 1));
    }
    at += 12 + length;
    // Only IEND ends the walk with success; bytes after it are not looked at.
    if (name == "IEND") return 0;
  }
  return kPngErrorChunk;
}

// The read cursor libpng is given over the caller's bytes, which it does not own; at never exceeds
// their size.
struct Reader {
  const std::vector<unsigned char>* bytes;
  size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  Reader* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > reader->bytes->size() - reader->at) png_error(png, "read past the end");
  std::memcpy(out, reader->bytes->data() + reader->at, count);
  reader->at += count;
}

void Quiet(png_structp, png_const_charp) {}

// Must not return to libpng: it jumps to the setjmp in DecodePixels, which frees the structs and
// answers false.
void Fail(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

// The pixels as 8-bit RGBA; the header was checked by WalkChunks.
bool DecodePixels(const std::vector<unsigned char>& bytes, PngImage* image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  Reader reader{&bytes, 0};
  std::vector<png_bytep> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_user_limits(png, kMaxPngSide, kMaxPngSide);
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int colour = png_get_color_type(png, info);
  // These transforms bring each colour type to four bytes per pixel; the filler adds an opaque
  // alpha where there is none. A 2-bit grey of 1 becomes 85, then 85, 85, 85, 255.
  if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row memory is laid out as width * 4, so libpng's own row size must agree before it writes:
  // 400 bytes for a width of 100.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4) png_error(png, "layout");
  image->rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  rows.resize(height);
  // The rows point into rgba, which must not be resized until the image is read.
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = image->rgba.data() + static_cast<size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  image->width = static_cast<int>(width);
  image->height = static_cast<int>(height);
  return true;
}

// The bytes of a picture file, read through ReadOutsideFile: a FIFO, a
// device or a link out of the game's folders in a picture's place is refused
// with a log line, never opened in a way that blocks.
EOutsideRead ReadPngFile(const std::string& fileName, long long maxBytes,
                         std::vector<unsigned char>* bytes) {
  bytes->clear();
  // Tested before the cast, which would turn -1 into the largest size.
  if (maxBytes < 0) return EOutsideRead::kTooLarge;
  std::string read;
  const EOutsideRead result = ReadOutsideFile(fileName, static_cast<std::size_t>(maxBytes), &read);
  if (result == EOutsideRead::kNotRegular || result == EOutsideRead::kLinkOutside) {
    CLog::GetSingletonPtr()->Warning() << "Picture refused, " << DescribeOutsideRead(result) << ": "
                                       << EscapeControlCharacters(fileName) << std::endl;
  }
  if (result == EOutsideRead::kRead) bytes->assign(read.begin(), read.end());
  return result;
}

}  // namespace

std::vector<unsigned char> LoadPngFileBytes(const std::string& fileName, long long maxBytes) {
  std::vector<unsigned char> bytes;
  ReadPngFile(fileName, maxBytes, &bytes);
  return bytes;
}

int DecodePng(const std::vector<unsigned char>& bytes, PngImage* image, bool withPixels) {
  *image = PngImage();
  const int error = WalkChunks(bytes, image);
  if (error != 0 || !withPixels) return error;
  // libpng may fail with rgba partly filled, so it is emptied; the size and texts from the walk
  // stay.
  if (!DecodePixels(bytes, image)) {
    image->rgba.clear();
    return kPngErrorPixels;
  }
  return 0;
}

int DecodePngFile(const std::string& fileName, PngImage* image, bool withPixels) {
  *image = PngImage();
  std::vector<unsigned char> bytes;
  switch (ReadPngFile(fileName, kMaxPngFileBytes, &bytes)) {
    case EOutsideRead::kRead:
      break;
    case EOutsideRead::kTooLarge:
      return kPngErrorTooLarge;
    // The refusals that ReadPngFile logs end up here too.
    default:
      return kPngErrorFileRead;
  }
  if (bytes.empty()) return kPngErrorSignature;
  return DecodePng(bytes, image, withPixels);
}

const char* PngErrorText(int error) {
  switch (error) {
    case 0: return "no error";
    case kPngErrorFileRead: return "failed to read the file";
    case kPngErrorSignature: return "not a PNG file";
    case kPngErrorChunk: return "a chunk is cut short or out of place";
    case kPngErrorCrc: return "a chunk's CRC does not match";
    case kPngErrorTextChunk: return "no null termination char found while decoding text chunk";
    case kPngErrorTooLarge: return "the file, image or a text is too large";
    case kPngErrorPixels: return "the pixels could not be decoded";
    default: return "unknown error";
  }
}

}  // namespace vemo
