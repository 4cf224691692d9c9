/*
 * Makes OpenGL textures from picture files, SDL surfaces or nothing at all, and keeps them usable
 * when the OpenGL context is replaced. A file is read into memory, decoded, turned into tightly
 * packed RGBA bytes and handed to the driver. A texture may also own a RAM image, which is filled
 * from the driver on demand and uploaded again by OpenGL_UpdateDirtyTextures. A `glName` of 0
 * marks a texture without an OpenGL object: releasing sets it on all live textures, and recreating
 * fills in just those, from the file where there is one and otherwise as a blank.
 */
#include "vemo/gfx/opengl/opengltexture.h"

#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <ostream>
#include <string>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/pixelopengl.h"
#include "vemo/gfx/opengl/screenword.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/io/filereading.h"
#include "vemo/io/userfolders.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// The largest picture file a texture is made from.
constexpr std::size_t kMaxImageFileBytes = 64u * 1024 * 1024;

// The picture of a file, read through ReadOutsideFile (a FIFO, a device or a
// link out of the game's folders is refused, never waited on) and decoded by
// SDL_image as its name's extension says; null when either fails.
SDL_Surface* LoadImageFile(const std::string& fileName) {
  std::string bytes;
  const EOutsideRead result = ReadOutsideFile(fileName, kMaxImageFileBytes, &bytes);
  if (result != EOutsideRead::kRead) {
    // A missing file gives null without a log line here; some callers report it themselves.
    if (result != EOutsideRead::kMissing)
      CLog::GetSingletonPtr()->Warning() << "Picture refused, " << DescribeOutsideRead(result)
                                         << ": " << EscapeControlCharacters(fileName) << std::endl;
    return nullptr;
  }
  // SDL reads straight from `bytes` without copying it, so the string has to live until the
  // decoding below is done. The size limit keeps the cast to int in range.
  SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (memory == nullptr) return nullptr;
  const std::string extension = GetFileExtension(fileName);
  // The 1 makes SDL_image free `memory` itself, also when decoding fails, so it must not be freed
  // here.
  return IMG_LoadTyped_RW(memory, 1, const_cast<char*>(extension.c_str()));
}

// Releases and re-creates every texture when the window task has made a new
// OpenGL context.
class CTextureDeviceListener : public impl::CGlobalOpenGL::IDeviceListener {
 public:
  void OnReleaseTextures() override {
    GetOpenGLDriver()->ContextLost();
    OpenGL_ReleaseAllTextures();
  }
  void OnRecreateTextures() override { OpenGL_RecreateAllTextures(); }
};

// Called by each COpenGLTexture constructor, so the same listener is added repeatedly. It is
// static because the pointer must stay valid after this call.
void ListenToDeviceResets() {
  static CTextureDeviceListener listener;
  impl::CGlobalOpenGL::GetSingletonPtr()->AddDeviceListener(&listener);
}

#if SDL_BYTEORDER == SDL_BIG_ENDIAN
constexpr Uint32 kRedMask = 0xFF000000u, kGreenMask = 0x00FF0000u, kBlueMask = 0x0000FF00u,
                 kAlphaMask = 0x000000FFu;
#else
// On a little-endian machine the first byte in memory is the lowest of the word, so red has the
// lowest mask.
constexpr Uint32 kRedMask = 0x000000FFu, kGreenMask = 0x0000FF00u, kBlueMask = 0x00FF0000u,
                 kAlphaMask = 0xFF000000u;
#endif

// A copy of `surface` as 32-bit pixels with the bytes red, green, blue, alpha
// in memory; its alpha channel is carried over, not blended. Null on failure.
SDL_Surface* ConvertToRgba(SDL_Surface* surface) {
  SDL_Surface* converted =
      SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, surface->w, surface->h, 32, kRedMask,
                           kGreenMask, kBlueMask, kAlphaMask);
  if (converted == nullptr) return nullptr;
  // With SDL_SRCALPHA set, the blit would blend onto the empty target and leave the target's alpha
  // as it was. The flag is therefore taken off for the blit, which then copies all four channels,
  // and put back afterwards so the caller's surface is as before.
  if ((surface->flags & SDL_SRCALPHA) != 0) {
    const Uint32 savedFlags = surface->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
    const Uint8 savedAlpha = surface->format->alpha;
    SDL_SetAlpha(surface, 0, 0);
    SDL_BlitSurface(surface, nullptr, converted, nullptr);
    SDL_SetAlpha(surface, savedFlags, savedAlpha);
  } else {
    SDL_BlitSurface(surface, nullptr, converted, nullptr);
  }
  return converted;
}

}  // namespace

COpenGLTexture::COpenGLTexture(uint32_t name, int w, int h, const std::string& file)
    : glName(name), width(w), height(h), coordinates{0.0f, 0.0f, 1.0f, 1.0f}, fileName(file) {
  ListenToDeviceResets();
}

COpenGLTexture::~COpenGLTexture() = default;

// Frees the texture with its RAM image; null is allowed. The OpenGL name is given back only while
// the context is alive. `surfaceCount` is not looked at, so the caller must know that no surface
// still uses the texture.
void OpenGL_DeleteTexture(COpenGLTexture* texture) {
  if (texture == nullptr) return;
  if (texture->glName != 0) {
    IOpenGLDriver* driver = GetOpenGLDriver();
    if (driver->IsContextAlive()) driver->DeleteTexture(texture->glName);
    texture->glName = 0;
  }
  delete texture->ramImage;
  texture->ramImage = nullptr;
  delete texture;
}

// `pitch` is the bytes from one row to the next and may exceed width * 4. With width 2 and pitch
// 12 the second row starts at byte 12 and its alphas are bytes 15 and 19. An empty picture counts
// as not opaque.
bool OpenGL_AllOpaque(const unsigned char* rgba, int width, int height, int pitch) {
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba + static_cast<std::size_t>(y) * pitch;
    for (int x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 255) return false;
  }
  return width > 0 && height > 0;
}

// `surface` stays the caller's to free, and on success so does the new texture `name`. On failure
// `name` is not written, though `coordinates` may be. `opaque` may be null when the caller does
// not need it.
bool OpenGL_CreateTextureFromSurface(SDL_Surface* surface, uint32_t* name,
                                     std::vector<float>* coordinates, bool* opaque) {
  if (surface == nullptr || surface->w <= 0 || surface->h <= 0) return false;
  *coordinates = {0.0f, 0.0f, 1.0f, 1.0f};
  SDL_Surface* converted = ConvertToRgba(surface);
  if (converted == nullptr) return false;
  IOpenGLDriver* driver = GetOpenGLDriver();
  *name = driver->GenTexture();
  SDL_LockSurface(converted);
  if (opaque != nullptr)
    *opaque = OpenGL_AllOpaque(static_cast<const unsigned char*>(converted->pixels), converted->w,
                               converted->h, converted->pitch);
  // DefineTexture is given no pitch, so rows with padding are packed first. For 3 pixels in a
  // pitch of 16, the 12 used bytes of each row go to offsets 0, 12, 24 and so on.
  if (converted->pitch == converted->w * 4) {
    driver->DefineTexture(*name, converted->w, converted->h, converted->pixels);
  } else {
    std::vector<unsigned char> packed(static_cast<std::size_t>(converted->w) * converted->h * 4);
    for (int y = 0; y < converted->h; ++y)
      std::copy_n(static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch,
                  converted->w * 4, packed.data() + static_cast<std::size_t>(y) * converted->w * 4);
    driver->DefineTexture(*name, converted->w, converted->h, packed.data());
  }
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

// All bytes zero means transparent black. A width or height of 0 or less makes the buffer empty,
// and the driver then gets a null pointer.
uint32_t OpenGL_CreateBlankTexture(int width, int height) {
  IOpenGLDriver* driver = GetOpenGLDriver();
  const uint32_t name = driver->GenTexture();
  std::vector<unsigned char> zeros(static_cast<std::size_t>(width > 0 ? width : 0) *
                                   (height > 0 ? height : 0) * 4);
  driver->DefineTexture(name, width, height, zeros.empty() ? nullptr : zeros.data());
  return name;
}

// The decoded surface is freed whether or not a texture came of it; the result is null when any
// step failed.
COpenGLTexture* OpenGL_LoadTexture(const std::string& fileName) {
  SDL_Surface* loaded = LoadImageFile(fileName);
  if (loaded == nullptr) return nullptr;
  uint32_t name = 0;
  std::vector<float> coordinates;
  bool opaque = false;
  COpenGLTexture* texture = nullptr;
  if (OpenGL_CreateTextureFromSurface(loaded, &name, &coordinates, &opaque)) {
    texture = new COpenGLTexture(name, loaded->w, loaded->h, fileName);
    texture->coordinates = coordinates;
    texture->opaque = opaque;
  }
  SDL_FreeSurface(loaded);
  return texture;
}

// Sizes below 1 are raised to 1. No pixels are passed to DefineTexture, so the whole area goes
// through Clean before the surface is handed out. The empty file name makes
// OpenGL_RecreateAllTextures bring the texture back as a blank.
CPixelOpenGL* OpenGL_NewBuffer(int width, int height) {
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  IOpenGLDriver* driver = GetOpenGLDriver();
  const uint32_t name = driver->GenTexture();
  driver->DefineTexture(name, width, height, nullptr);
  auto* surface = new CPixelOpenGL(new COpenGLTexture(name, width, height, std::string()));
  surface->Clean(CRect<int>(0, 0, width, height));
  return surface;
}

// The image is not stored in the texture: the caller owns it until it puts it into `ramImage`, as
// OpenGL_EnsureRamImage does.
CRamImage* OpenGL_CreateRamImage(COpenGLTexture* texture) {
  if (texture == nullptr || texture->glName == 0) return nullptr;
  FullUploadFlag() = true;
  return new CRamImage(texture->width, texture->height);
}

// An existing RAM image is returned as it is, without reading the texture again.
CRamImage* OpenGL_EnsureRamImage(COpenGLTexture* texture) {
  if (texture == nullptr || texture->glName == 0) return nullptr;
  if (texture->ramImage != nullptr) return texture->ramImage;
  CRamImage* copy = OpenGL_CreateRamImage(texture);
  std::vector<unsigned char> rgba(static_cast<std::size_t>(texture->width) * texture->height * 4);
  IOpenGLDriver* driver = GetOpenGLDriver();
  // When the texture cannot be read, the image keeps the pixels it was constructed with. It is
  // attached all the same, so later calls do not try the reading again.
  if (!rgba.empty() && driver->IsContextAlive() &&
      driver->ReadTexture(texture->glName, texture->width, texture->height, rgba.data())) {
    uint32_t* words = copy->pixels.pixels;
    const std::size_t count = rgba.size() / 4;
    for (std::size_t i = 0; i < count; ++i) words[i] = ScreenWordFromRgba(&rgba[i * 4]);
  }
  texture->ramImage = copy;
  return copy;
}

void OpenGL_UpdateDirtyTextures() {
  for (COpenGLTexture* texture : COpenGLTexture::Snapshot())
    if (texture->glName != 0 && texture->ramImage != nullptr) texture->ramImage->Upload(texture);
}

// Only the OpenGL names go. The texture objects keep their size, file name and RAM image, which
// OpenGL_RecreateAllTextures needs to rebuild them.
void OpenGL_ReleaseAllTextures() {
  IOpenGLDriver* driver = GetOpenGLDriver();
  const bool alive = driver->IsContextAlive();
  for (COpenGLTexture* texture : COpenGLTexture::Snapshot()) {
    if (texture->glName == 0) continue;
    // Names of a context that has gone are unknown to the new one; deleting
    // them there is harmless and frees them where the context was kept.
    if (alive) driver->DeleteTexture(texture->glName);
    texture->glName = 0;
  }
}

void OpenGL_RecreateAllTextures() {
  for (COpenGLTexture* texture : COpenGLTexture::Snapshot()) {
    // Textures that still have a name are left alone, so a repeated call touches only those whose
    // reloading failed before.
    if (texture->glName != 0) continue;
    if (!texture->fileName.empty()) {
      uint32_t name = 0;
      std::vector<float> coordinates;
      if (SDL_Surface* loaded = LoadImageFile(texture->fileName)) {
        if (!OpenGL_CreateTextureFromSurface(loaded, &name, &coordinates, &texture->opaque))
          name = 0;
        SDL_FreeSurface(loaded);
      }
      // After a failure this stays 0, and OpenGL_UpdateDirtyTextures skips the texture until a
      // later recreation succeeds.
      texture->glName = name;
      if (name == 0) {
        CLog::GetSingletonPtr()->Error()
            << "OpenGL_RecreateAllTextures() - Failed at reloading a texture - "
            << EscapeControlCharacters(texture->fileName) << std::endl;
      } else if (texture->ramImage != nullptr) {
        // What was drawn into the file's picture is shown again.
        texture->ramImage->MarkDirty(
            CRect<int>(0, 0, texture->ramImage->pixels.width, texture->ramImage->pixels.height));
      }
    } else {
      // Without a file the RAM image is the only source of the old picture, so all of it is marked
      // for upload over the blank texture made next. A texture with neither comes back
      // transparent.
      if (texture->ramImage != nullptr)
        texture->ramImage->MarkDirty(
            CRect<int>(0, 0, texture->ramImage->pixels.width, texture->ramImage->pixels.height));
      texture->glName = OpenGL_CreateBlankTexture(texture->width, texture->height);
      texture->opaque = false;
    }
  }
}

// Gives the picture as rows of width * 4 bytes without padding and makes no texture. The outputs
// are written only once decoding and conversion have succeeded.
bool OpenGL_LoadRgba(const std::string& fileName, int* width, int* height,
                     std::vector<unsigned char>* rgba) {
  SDL_Surface* loaded = LoadImageFile(fileName);
  if (loaded == nullptr) return false;
  SDL_Surface* converted = ConvertToRgba(loaded);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return false;
  *width = converted->w;
  *height = converted->h;
  rgba->resize(static_cast<std::size_t>(converted->w) * converted->h * 4);
  SDL_LockSurface(converted);
  for (int y = 0; y < converted->h; ++y)
    std::copy_n(static_cast<const unsigned char*>(converted->pixels) + y * converted->pitch,
                converted->w * 4, rgba->data() + static_cast<std::size_t>(y) * converted->w * 4);
  SDL_UnlockSurface(converted);
  SDL_FreeSurface(converted);
  return true;
}

// A failure is logged and gives a default-constructed array, so callers have to allow for one
// without the picture.
CArray2D<CColor<unsigned char>> OpenGL_LoadImageData(const std::string& fileName) {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  if (!OpenGL_LoadRgba(fileName, &width, &height, &rgba)) {
    CLog::GetSingletonPtr()->Error()
        << "OpenGL_LoadImageData() - Failed to load image: "
        << EscapeControlCharacters(fileName) << std::endl;
    return CArray2D<CColor<unsigned char>>();
  }
  CArray2D<CColor<unsigned char>> image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Four bytes a pixel, row by row: in a picture 10 wide, pixel (3, 2) starts at (2 * 10 + 3)
      // * 4 = 92.
      const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      image.At(x, y) = CColor<unsigned char>(p[0], p[1], p[2], p[3]);
    }
  return image;
}

// The releaser.

COpenGLTexture* COpenGLTextureReleaser::Load(const std::string& fileName) {
  return OpenGL_LoadTexture(fileName);
}

void COpenGLTextureReleaser::Delete(COpenGLTexture* texture) {
  OpenGL_DeleteTexture(texture);
}

IPixel* COpenGLTextureReleaser::NewSurface(COpenGLTexture* texture,
                                           const CColor<unsigned char>& key,
                                           const std::string& fileName) {
  return new CPixelOpenGL(texture, key, fileName);
}

// OpenGL_DeleteTexture does not check this count, so it has to be asked before Delete.
bool COpenGLTextureReleaser::HasSurfaces(COpenGLTexture* texture) {
  return texture->surfaceCount > 0;
}

IPixel* COpenGLTextureReleaser::NullSurface() {
  return CPixelNull::GetInstance();
}

}  // namespace vemo
