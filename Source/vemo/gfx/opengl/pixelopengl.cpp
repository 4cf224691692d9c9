/*
 * Draws, copies and edits images kept in OpenGL textures. Several surfaces may share one texture:
 * the pixels belong to the texture, while scale, rotation, colour and source rectangle belong to
 * each surface. BlitTo either draws a quad onto the screen or copies pixels between the RAM copies
 * of two textures. Pixel edits go into the texture's RAM copy and are marked dirty, so they show
 * only after an upload; CopyIntoTexture uploads at once, and Clean writes straight to OpenGL when
 * there is no RAM copy. GetPixelBuffer and CopyPixelsFrom do nothing until some other call has
 * made that copy.
 */
#include "vemo/gfx/opengl/pixelopengl.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/camera.h"
#include "vemo/gfx/colormixer.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/gfx/opengl/screenword.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/utils/log/log.h"

namespace vemo {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

CLog& Log() {
  return *CLog::GetSingletonPtr();
}

// The name is 0 between the release and the re-creation of all textures around a video-mode
// change, so a texture record alone does not mean there is something to draw.
bool HasName(const COpenGLTexture* texture) {
  return texture != nullptr && texture->glName != 0;
}

// Compares the last three characters only, case and all: "a.PNG" is refused, and the dot is not
// checked.
bool EndsInPng(const std::string& name) {
  return name.size() >= 3 && name.compare(name.size() - 3, 3, "png") == 0;
}

}  // namespace

CPixelOpenGL::CPixelOpenGL() = default;

// Counts itself on the texture, which the destructor undoes. The source rectangle starts as the
// whole image; with a null texture both rectangles keep their defaults.
CPixelOpenGL::CPixelOpenGL(COpenGLTexture* texture) : myTexture(texture) {
  if (myTexture != nullptr) {
    ++myTexture->surfaceCount;
    myImageRect = CRect<int>(0, 0, myTexture->width, myTexture->height);
    mySourceRect = myImageRect;
  }
}

// Delegates, so the surface is counted once. The colour is ignored, and the file name kept here is
// what GetFilename gives only when there is no texture.
CPixelOpenGL::CPixelOpenGL(COpenGLTexture* texture, const CColor<unsigned char>&,
                           const std::string& fileName)
    : CPixelOpenGL(texture) {
  myFileName = fileName;
}

CPixelOpenGL::~CPixelOpenGL() {
  if (myTexture != nullptr) {
    // The count drops before the release, so that ReleaseTexture finds the number of surfaces
    // left; the texture may be gone afterwards and must not be touched.
    --myTexture->surfaceCount;
    CTextureManagerOpenGL::ReleaseTexture(myTexture);
  }
  delete[] myIntPair;
}

bool CPixelOpenGL::IsEmpty() const {
  return !HasName(myTexture);
}

// Takes a position within the source rectangle. Changes the RAM copy only; the first call on a
// texture without one reads its pixels back from OpenGL, which is slow.
void CPixelOpenGL::PutPixel(int x, int y, const CColor<unsigned char>& color) {
  if (x < 0 || y < 0 || x >= mySourceRect.w || y >= mySourceRect.h) return;
  const int imageX = x + mySourceRect.x;
  const int imageY = y + mySourceRect.y;
  // The source rectangle may reach beyond the image, so the shifted position is checked again
  // before it indexes the copy.
  if (imageX < 0 || imageY < 0 || imageX >= myImageRect.w || imageY >= myImageRect.h) return;
  CRamImage* copy = OpenGL_EnsureRamImage(myTexture);
  if (copy == nullptr) return;
  copy->pixels.At(imageX, imageY) = ScreenWordFromColor(color);
  copy->MarkDirty(CRect<int>(imageX, imageY, 1, 1));
}

CColor<unsigned char> CPixelOpenGL::GetPixel(int, int) const {
  Log().Error() << "CPixelOpenGL::GetPixel() : not implemented!" << std::endl;
  return CColor<unsigned char>(0, 0, 0, 0);
}

// Sets the area to transparent black. The area is cut to the source rectangle by ClipRect and then
// to the texture, and nothing happens when no pixel is left.
void CPixelOpenGL::Clean(const CRect<int>& rect) {
  if (IsEmpty()) return;
  const CRect<int> area = ClipRect(rect);
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.w, myTexture->width);
  const int bottom = std::min(area.y + area.h, myTexture->height);
  if (right <= left || bottom <= top) return;
  const CRect<int> cleared(left, top, right - left, bottom - top);
  // An existing RAM copy must be the one cleared: if only the OpenGL texture were, the next upload
  // of that area would bring the old pixels back.
  if (CRamImage* copy = myTexture->ramImage) {
    for (int y = top; y < bottom; ++y) std::fill_n(&copy->pixels.At(left, y), cleared.w, 0u);
    copy->MarkDirty(cleared);
    return;
  }
  IOpenGLDriver* driver = GetOpenGLDriver();
  if (!driver->IsContextAlive()) return;
  const std::vector<unsigned char> zeros(static_cast<std::size_t>(cleared.w) * cleared.h * 4, 0);
  // The zeros have alpha 0. Were the flag left true, DrawOntoScreen would skip blending and the
  // cleared area would show as solid black.
  myTexture->opaque = false;
  driver->UploadRect(myTexture->glName, cleared.x, cleared.y, cleared.w, cleared.h, zeros.data());
}

// Only sets the scale used when drawing onto the screen; no pixel changes. It is measured against
// the whole image, not the source rectangle: an image 64 wide resized to 128 gets scale 2. A side
// of zero keeps its old scale, which avoids a division by zero.
IPixel* CPixelOpenGL::Resize(int width, int height) {
  if (myImageRect.w > 0) myScaleX = static_cast<float>(width) / static_cast<float>(myImageRect.w);
  if (myImageRect.h > 0) myScaleY = static_cast<float>(height) / static_cast<float>(myImageRect.h);
  return this;
}

void CPixelOpenGL::SetScale(float x, float y) {
  myScaleX = x;
  myScaleY = y;
}

CVector2<float> CPixelOpenGL::GetScale() const {
  return CVector2<float>(myScaleX, myScaleY);
}

// Stores the turn the other way round, in radians: 90 degrees becomes 270, about 4.71. The angle
// replaces the former one rather than adding to it.
IPixel* CPixelOpenGL::Rotate(float degrees) {
  myRotation = (360.0f - degrees) * kDegreesToRadians;
  return this;
}

IPixel* CPixelOpenGL::SetAlpha(unsigned char alpha) {
  myColor[3] = static_cast<float>(alpha) / 255.0f;
  return this;
}

IPixel* CPixelOpenGL::Clone() {
  Log().Error() << "CPixelOpenGL::Clone() : not implemented!" << std::endl;
  return this;
}

// Gives the whole image, whatever the source rectangle. A texture from a file that has no RAM copy
// yet is read from the file rather than from OpenGL, and gets its RAM copy on the way; otherwise
// the colours come from the copy, made by reading back if need be.
CArray2D<CColor<unsigned char>> CPixelOpenGL::GetImage() {
  if (myTexture == nullptr) return CArray2D<CColor<unsigned char>>();
  if (myTexture->ramImage == nullptr && !myTexture->fileName.empty()) {
    // The file's pixels, which also become the texture's RAM copy.
    CArray2D<CColor<unsigned char>> image = OpenGL_LoadImageData(myTexture->fileName);
    if (CRamImage* copy = OpenGL_CreateRamImage(myTexture)) {
      // The file and the texture may differ in size, so only the part they share is copied.
      const int w = std::min(image.GetWidth(), copy->pixels.width);
      const int h = std::min(image.GetHeight(), copy->pixels.height);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) copy->pixels.At(x, y) = ScreenWordFromColor(image.At(x, y));
      myTexture->ramImage = copy;
    }
    return image;
  }
  CRamImage* copy = OpenGL_EnsureRamImage(myTexture);
  if (copy == nullptr) return CArray2D<CColor<unsigned char>>();
  CArray2D<CColor<unsigned char>> image(copy->pixels.width, copy->pixels.height);
  for (int y = 0; y < copy->pixels.height; ++y)
    for (int x = 0; x < copy->pixels.width; ++x)
      image.At(x, y) = ColorFromScreenWord(copy->pixels.At(x, y));
  return image;
}

// The buffer still belongs to the texture. Asking for writing marks the whole image dirty before
// the caller has written, so the writing must be done before the next upload pass, or ask again.
CPixelData* CPixelOpenGL::GetPixelBuffer(bool forWriting) {
  if (myTexture == nullptr || myTexture->ramImage == nullptr) return nullptr;
  if (forWriting)
    myTexture->ramImage->MarkDirty(CRect<int>(0, 0, myTexture->width, myTexture->height));
  return &myTexture->ramImage->pixels;
}

void CPixelOpenGL::CopyPixelsFrom(const CPixelData* data) {
  if (myTexture == nullptr || myTexture->ramImage == nullptr || data == nullptr ||
      data->pixels == nullptr)
    return;
  CRamImage* copy = myTexture->ramImage;
  copy->MarkDirty(CRect<int>(0, 0, myTexture->width, myTexture->height));
  // Copies the top left part both have, without scaling; pixels of the copy beyond the data keep
  // their values.
  const int w = std::min(data->width, copy->pixels.width);
  const int h = std::min(data->height, copy->pixels.height);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) copy->pixels.At(x, y) = data->At(x, y);
}

bool CPixelOpenGL::BlitTo(IPixel* target) {
  const CRect<int> whole(0, 0, GetWidth(), GetHeight());
  return BlitTo(target, whole, whole);
}

// The given centre is ignored: DrawOntoScreen turns the quad about its own middle.
bool CPixelOpenGL::BlitToAround(IPixel* target, const CRect<int>& source,
                                const CRect<int>& destination, const CVector2<float>&) {
  return BlitTo(target, source, destination);
}

bool CPixelOpenGL::BlitTo(IPixel* target, const CRect<int>& source, const CRect<int>& destination) {
  if (IsEmpty()) return false;
  if (target == nullptr || target->IsNullPixel()) {
    Log().Error() << "CPixelOpenGL::BlitTo() - failed because we tried to blit to a null surface."
                  << std::endl;
    return false;
  }
  auto* surface = dynamic_cast<CPixelOpenGL*>(target);
  if (surface == nullptr) {
    Log().Error() << "CPixelOpenGL::BlitTo() failed because destination didn't have a texture set."
                  << std::endl;
    return false;
  }
  // Scale, rotation, colour and camera count only on the way to the screen; a copy into another
  // texture is pixel for pixel.
  if (surface->IsScreen()) return DrawOntoScreen(surface, source, destination);
  return CopyIntoTexture(surface, source, destination);
}

bool CPixelOpenGL::DrawOntoScreen(CPixelOpenGL* screen, const CRect<int>& source,
                                  const CRect<int>& destination) {
  if (!screen->BeginFrame()) return false;
  // The scale stretches the size only, not the position: a destination of (10, 20, 30, 40) at
  // scale 2 gives (10, 20, 60, 80).
  const CRect<float> quad(static_cast<float>(destination.x), static_cast<float>(destination.y),
                          destination.w * myScaleX, destination.h * myScaleY);
  float x = quad.x, y = quad.y, w = quad.w, h = quad.h, angle = myRotation;
  if (myUseCamera) {
    const ICamera::CTransformResult placed = Gfx::GetCamera()->Transform(quad, myRotation);
    x = placed.x;
    y = placed.y;
    w = placed.w;
    h = placed.h;
    angle = placed.rotation;
  }
  // Cutting the source narrows what is sampled, not the quad, so the remaining pixels are
  // stretched over the full destination.
  const CRect<int> c = ClipRect(source);
  const float textureWidth = static_cast<float>(myTexture->width);
  const float textureHeight = static_cast<float>(myTexture->height);
  const float right = std::min(static_cast<float>(c.x + c.w), textureWidth);
  const float bottom = std::min(static_cast<float>(c.y + c.h), textureHeight);
  impl::CGlobalOpenGL::GetSingletonPtr();

  // The corners run left top, left bottom, right top, right bottom. The texture positions below
  // must keep this order, or the picture is twisted.
  IOpenGLDriver::SVertex corners[4];
  corners[0].x = x;
  corners[0].y = y;
  corners[1].x = x;
  corners[1].y = y + h;
  corners[2].x = x + w;
  corners[2].y = y;
  corners[3].x = x + w;
  corners[3].y = y + h;
  if (angle != 0.0f) {
    const float cx = x + w * 0.5f;
    const float cy = y + h * 0.5f;
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    for (IOpenGLDriver::SVertex& corner : corners) {
      const float dx = corner.x - cx;
      const float dy = corner.y - cy;
      corner.x = cx + dx * cosine - dy * sine;
      corner.y = cy + dx * sine + dy * cosine;
    }
  }
  // Pixels become texture coordinates: in a texture 256 wide, a source from 64 to 128 gives u from
  // 0.25 to 0.5, as r[2] is 1.
  const std::vector<float>& r = myTexture->coordinates;
  const float leftU = c.x / textureWidth * r[2];
  const float topV = c.y / textureHeight * r[3];
  const float rightU = right / textureWidth * r[2];
  const float bottomV = bottom / textureHeight * r[3];
  corners[0].u = leftU;
  corners[0].v = topV;
  corners[1].u = leftU;
  corners[1].v = bottomV;
  corners[2].u = rightU;
  corners[2].v = topV;
  corners[3].u = rightU;
  corners[3].v = bottomV;
  // Blending an opaque texture in an opaque colour changes nothing.
  const bool blended = !(myTexture->opaque && myColor[3] >= 1.0f);
  GetOpenGLDriver()->DrawQuad(myTexture->glName, myColor, corners, blended);
  return true;
}

bool CPixelOpenGL::CopyIntoTexture(CPixelOpenGL* target, const CRect<int>& source,
                                   const CRect<int>& destination) {
  if (!HasName(target->myTexture)) {
    Log().Error() << "CPixelOpenGL::BlitTo() failed because destination didn't have a texture set."
                  << std::endl;
    return false;
  }
  if (!HasName(myTexture)) {
    Log().Error() << "CPixelOpenGL::BlitTo() failed because source didn't have a texture set."
                  << std::endl;
    return false;
  }
  CRect<int> sc = ClipRect(source);
  CRect<int> dc = target->ClipRect(destination);
  // Both cut to their images as well, the source's offset following the
  // destination's cut and the other way round.
  auto cutLeading = [](CRect<int>* a, CRect<int>* b) {
    // With a at x -5 and b at x 10, both 20 wide, dx is 5: a starts at 0, b at 15, and both are 15
    // wide, so their pixels stay paired.
    const int dx = std::max(0, -a->x);
    const int dy = std::max(0, -a->y);
    a->x += dx;
    b->x += dx;
    a->w -= dx;
    b->w -= dx;
    a->y += dy;
    b->y += dy;
    a->h -= dy;
    b->h -= dy;
  };
  cutLeading(&sc, &dc);
  cutLeading(&dc, &sc);
  // The far edges are cut by taking the least size. It can come out zero or negative; the loops
  // then copy nothing and the call still returns true.
  const int w = std::min({dc.w, sc.w, myTexture->width - sc.x, target->myTexture->width - dc.x});
  const int h = std::min({dc.h, sc.h, myTexture->height - sc.y, target->myTexture->height - dc.y});
  // Both copies are seeded with the current pixels, so what the blit does not cover in the target
  // survives the upload of the whole image below.
  CRamImage* from = OpenGL_EnsureRamImage(myTexture);
  CRamImage* to = OpenGL_EnsureRamImage(target->myTexture);
  if (from == nullptr || to == nullptr) return false;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j)
      to->pixels.At(dc.x + j, dc.y + i) = from->pixels.At(sc.x + j, sc.y + i);
  to->MarkDirty(CRect<int>(0, 0, target->myTexture->width, target->myTexture->height));
  to->Upload(target->myTexture);
  return true;
}

// One static object serves all surfaces, the target being handed to BlitBrush; callers must not
// delete it.
IBrushBlittingInterface* CPixelOpenGL::GetBrushBlittingInterface() {
  static CBrushBlittingInterfaceOpenGL blitter;
  return &blitter;
}

void CPixelOpenGL::SetProperty(int number, const CAnyContainer& value) {
  switch (number) {
    case kPropertyUseCamera:
      myUseCamera = value.Get<bool>();
      break;
    case kPropertyColor: {
      CColor<unsigned char> color(0, 0, 0, 255);
      // A value of another type counts as black. The colour's alpha is not taken over, so what
      // SetAlpha set stays.
      if (value.GetType() == typeid(CColor<unsigned char>))
        color = value.Get<CColor<unsigned char>>();
      myColor[0] = color.r / 255.0f;
      myColor[1] = color.g / 255.0f;
      myColor[2] = color.b / 255.0f;
      break;
    }
    case kPropertyIntFirst:
    case kPropertyIntSecond:
      // Made on first use with both numbers 0, and freed by the destructor.
      if (myIntPair == nullptr) myIntPair = new int[2]{0, 0};
      myIntPair[number == kPropertyIntFirst ? 0 : 1] = value.Get<int>();
      break;
    default:
      break;
  }
}

// Saves the whole image through GetImage, so saving can leave the texture with a RAM copy it did
// not have. Scale, rotation and colour are not applied.
bool CPixelOpenGL::SaveTo(const std::string& fileName) {
  if (!EndsInPng(fileName)) return false;
  const CArray2D<CColor<unsigned char>> image = GetImage();
  const int width = image.GetWidth();
  const int height = image.GetHeight();
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const CColor<unsigned char>& c = image.At(x, y);
      unsigned char* out = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = c.a;
    }
  return WritePngFile(fileName, width, height, rgba.data(), "Created with LodePNG");
}

std::string CPixelOpenGL::GetFilename() const {
  return myTexture != nullptr ? myTexture->fileName : myFileName;
}

std::vector<float> CPixelOpenGL::GetColor() const {
  return std::vector<float>(myColor, myColor + 4);
}

// A list of any length but four is ignored. Factors are not clamped; 1 leaves a channel as it is.
void CPixelOpenGL::SetColor(const std::vector<float>& factors) {
  if (factors.size() == 4) std::copy(factors.begin(), factors.end(), myColor);
}

// Turns a rectangle relative to the source rectangle into image coordinates, cut to it. With a
// source rectangle of (10, 10, 50, 50), (-5, 0, 20, 20) becomes (10, 10, 15, 20). Without overlap
// the size is zero, never negative.
CRect<int> CPixelOpenGL::ClipRect(const CRect<int>& rect) const {
  const CRect<int>& s = mySourceRect;
  int x = rect.x + s.x;
  int y = rect.y + s.y;
  int right = std::min(x + rect.w, s.x + s.w);
  int bottom = std::min(y + rect.h, s.y + s.h);
  x = std::max(x, s.x);
  y = std::max(y, s.y);
  return CRect<int>(x, y, std::max(0, right - x), std::max(0, bottom - y));
}

// Stamps the brush map around (px, py), mixing the colour into the RAM copy pixel by pixel. The
// stamp is first cut to the surface, with the map's starting column and row moved along.
void CPixelOpenGL::CBrushBlittingInterfaceOpenGL::BlitBrush(
    IPixel* surface, const CBrushAlphaMap& map, int px, int py, const CColor<unsigned char>& color,
    IColorMixer* mixer, unsigned char strength) {
  if (surface == nullptr || surface->IsNullPixel() || mixer == nullptr) return;
  auto* target = dynamic_cast<CPixelOpenGL*>(surface);
  if (target == nullptr || target->IsScreen()) return;
  // Rounds half up: a map 4 wide starts 2 left of px, one 5 wide starts 3 left.
  const int halfWidth = static_cast<int>(map.width * 0.5 + 0.5);
  const int halfHeight = static_cast<int>(map.height * 0.5 + 0.5);
  int x0 = px - halfWidth;
  int y0 = py - halfHeight;
  int x1 = x0 + map.width;
  int y1 = y0 + map.height;
  int columns = map.width;
  int rows = map.height;
  int mapColumn = 0;
  int mapRow = 0;
  // For px 1 and a map 4 wide, x0 is -1: three columns remain, starting at map column 1 and
  // surface column 0. x1 stays 3, as it was worked out before the cut.
  if (x0 < 0) {
    columns += x0;
    mapColumn = -x0;
    x0 = 0;
  }
  if (y0 < 0) {
    rows += y0;
    mapRow = -y0;
    y0 = 0;
  }
  const int width = target->GetWidth();
  const int height = target->GetHeight();
  if (width < x1) {
    columns -= x1 - width;
    x1 = width;
  }
  if (height < y1) {
    rows -= y1 - height;
    y1 = height;
  }
  // Wholly off the surface: nothing is touched and nothing marked.
  if (columns <= 0 || rows <= 0) return;
  CRamImage* copy = OpenGL_EnsureRamImage(target->myTexture);
  if (copy == nullptr) return;
  // Positions are in the image; a stamp must still stay inside it.
  const int imageWidth = copy->pixels.width;
  const int imageHeight = copy->pixels.height;
  const std::size_t mapSize = static_cast<std::size_t>(map.width) * map.height;
  for (int r = 0; r < rows; ++r) {
    const int y = y0 + r;
    if (y < 0 || y >= imageHeight) continue;
    for (int c = 0; c < columns; ++c) {
      const int x = x0 + c;
      if (x < 0 || x >= imageWidth) continue;
      const std::size_t i = static_cast<std::size_t>(r + mapRow) * map.pitch + mapColumn + c;
      if (i >= mapSize || i >= map.values.size() || map.values[i] == 0) continue;
      uint32_t& word = copy->pixels.At(x, y);
      const CColor<unsigned char> destination = ColorFromScreenWord(word);
      // The map's value, its low eight bits, serves as the source's alpha; the alpha of the given
      // colour is not used.
      const CColor<unsigned char> source(color.r, color.g, color.b,
                                         static_cast<unsigned char>(map.values[i] & 0xFF));
      word = ScreenWordFromColor(mixer->Mix(source, destination, strength));
    }
  }
  // Marks the whole cut stamp once, including pixels the map left alone, rather than once per
  // pixel.
  copy->MarkDirty(CRect<int>(x0, y0, x1 - x0, y1 - y0));
}

}  // namespace vemo
