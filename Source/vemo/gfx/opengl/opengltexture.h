// COpenGLTexture: one OpenGL texture of the program, with its size, the file
// its pixels come from (empty for a blank render target) and, once something
// draws into it, its in-memory copy (CRamImage). Every live texture stands in
// one global list (CAutoList), so that all of them are released and re-made
// around a video-mode change, and uploaded once per frame.
//
// The free functions below are the texture layer: loading files into
// textures, blank buffers, RAM copies, the once-per-frame upload pass, the
// release and re-creation of every texture, and reading an image file into
// colours.
//
// What a caller must know:
//  - A texture carries the count of the surfaces over it (surfaceCount) and
//    is deleted exactly once, with its last surface (or by the manager's
//    UnloadFile for a kept texture nobody uses), whatever the texture
//    manager's state.
//  - Deleting makes no OpenGL call once SDL's video is shut down.
//  - The texture layer registers itself with the shared OpenGL state's device
//    listeners when its first texture is made: the window task then releases
//    and re-creates every texture after each video-mode change but the first.
// Main thread only; the OpenGL context must be current for the calls to take
// effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vemo/designpatterns/singleton/autolist.h"
#include "vemo/gfx/opengl/ramimage.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/containers/array2d.h"

struct SDL_Surface;

namespace vemo {

class CPixelOpenGL;

class COpenGLTexture : public CAutoList<COpenGLTexture> {
 public:
  COpenGLTexture(uint32_t name, int width, int height, const std::string& fileName);
  ~COpenGLTexture() override;

  uint32_t glName = 0;
  int width = 0;
  int height = 0;
  // Left, top, right, bottom in texture coordinates: (0, 0, 1, 1).
  std::vector<float> coordinates;
  std::string fileName;
  CRamImage* ramImage = nullptr;
  // Surfaces over this texture that are alive.
  int surfaceCount = 0;
  // Every pixel is known to have alpha 255 (learnt from the pixels each
  // upload sends; false when unsure): such a texture in an opaque colour is
  // drawn without blending.
  bool opaque = false;
};

// Whether every pixel of the RGBA bytes (rows `pitch` bytes apart) has alpha
// 255.
bool OpenGL_AllOpaque(const unsigned char* rgba, int width, int height, int pitch);

// Deletes a texture: its OpenGL name (when the context is alive), its RAM
// copy and the record.
void OpenGL_DeleteTexture(COpenGLTexture* texture);

// An SDL surface's pixels as a new texture; false when no copy could be made.
// `opaque`, when given, learns whether every pixel has alpha 255.
bool OpenGL_CreateTextureFromSurface(SDL_Surface* surface, uint32_t* name,
                                     std::vector<float>* coordinates, bool* opaque = nullptr);
// A texture of that size whose pixels are all zero.
uint32_t OpenGL_CreateBlankTexture(int width, int height);
// A texture over the file's pixels, or null when it cannot be read.
COpenGLTexture* OpenGL_LoadTexture(const std::string& fileName);
// A new blank (transparent black) surface of that size, not managed.
CPixelOpenGL* OpenGL_NewBuffer(int width, int height);
// A new RAM copy, transparent black; null for a null texture or one without
// a name. Sets the full-upload flag.
CRamImage* OpenGL_CreateRamImage(COpenGLTexture* texture);
// The texture's RAM copy, made when missing and then seeded with the
// texture's current pixels (read back); null as above.
CRamImage* OpenGL_EnsureRamImage(COpenGLTexture* texture);
// The upload pass over every texture with a name and a RAM copy.
void OpenGL_UpdateDirtyTextures();
// Deletes every OpenGL texture object; records and RAM copies stay.
void OpenGL_ReleaseAllTextures();
// Gives every texture without a name a new one (files reloaded, RAM copies
// marked wholly changed, blank ones cleared).
void OpenGL_RecreateAllTextures();
// The file's pixels as colours, converted to 32-bit RGBA first (an image
// without alpha reads as opaque); an empty array with an error line when the
// file cannot be read.
CArray2D<CColor<unsigned char>> OpenGL_LoadImageData(const std::string& fileName);
// An image file converted to RGBA bytes in memory order; false when it cannot
// be read.
bool OpenGL_LoadRgba(const std::string& fileName, int* width, int* height,
                     std::vector<unsigned char>* rgba);

}  // namespace vemo
