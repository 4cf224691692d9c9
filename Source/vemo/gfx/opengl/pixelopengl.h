// CPixelOpenGL: the pixel surface of every image and drawing buffer: a view
// onto one OpenGL texture (COpenGLTexture) with its own source rectangle,
// scale, rotation and colour factors; several surfaces may view one texture.
// Its rectangle blit is the sprite drawing path of the program: onto the
// screen surface it draws one blended, textured quad through the current
// camera (Gfx::GetCamera); onto another texture surface it copies words
// between the two textures' RAM copies. Brushes stamp into its RAM copy
// (CBrushBlittingInterfaceOpenGL), GetImage reads its pixels back as colours,
// and SaveTo writes them as a PNG file.
//
// What a caller must know:
//  - Resize, Rotate, SetAlpha and the setters change only this surface, and
//    return it. Drawing into the texture (stamps, blits onto it, Clean,
//    PutPixel, pixel buffers) changes what every surface over it shows, from
//    the next upload pass on (a blit onto a texture uploads at once).
//  - Pixel words are in the screen layout (screenword.h).
//  - The first blit, stamp or PutPixel into a texture without a RAM copy
//    seeds the copy with the texture's current pixels.
//  - The surface holds one use of its texture; destroying it hands the
//    texture back to the texture manager.
//  - SaveTo writes only names ending in "png", through a temporary file and
//    a rename; false when encoding or writing failed.
// Main thread only; the OpenGL context must be current.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vemo/gfx/brushblittinginterface.h"
#include "vemo/gfx/pixel.h"

namespace vemo {

class COpenGLTexture;

class CPixelOpenGL : public IPixel {
 public:
  class CBrushBlittingInterfaceOpenGL : public IBrushBlittingInterface {
   public:
    void BlitBrush(IPixel* surface, const CBrushAlphaMap& alphaMap, int x, int y,
                   const CColor<unsigned char>& color, IColorMixer* mixer,
                   unsigned char strength) override;
  };

  CPixelOpenGL();
  explicit CPixelOpenGL(COpenGLTexture* texture);
  CPixelOpenGL(COpenGLTexture* texture, const CColor<unsigned char>& colorKey,
               const std::string& fileName);
  ~CPixelOpenGL() override;

  CPixelOpenGL(const CPixelOpenGL&) = delete;
  CPixelOpenGL& operator=(const CPixelOpenGL&) = delete;

  using IPixel::BlitTo;

  int GetType() const override { return kKindOpenGL; }
  bool IsEmpty() const override;
  void PutPixel(int x, int y, const CColor<unsigned char>& color) override;
  CColor<unsigned char> GetPixel(int x, int y) const override;
  void Clean(const CRect<int>& rect) override;
  int GetWidth() const override { return mySourceRect.w; }
  int GetHeight() const override { return mySourceRect.h; }
  IPixel* Resize(int width, int height) override;
  void SetScale(float x, float y) override;
  CVector2<float> GetScale() const override;
  IPixel* Rotate(float degrees) override;
  IPixel* SetAlpha(unsigned char alpha) override;
  IPixel* Clone() override;
  CArray2D<CColor<unsigned char>> GetImage() override;
  CPixelData* GetPixelBuffer(bool forWriting) override;
  void CopyPixelsFrom(const CPixelData* data) override;
  bool BlitTo(IPixel* target) override;
  bool BlitTo(IPixel* target, const CRect<int>& source, const CRect<int>& destination) override;
  bool BlitToAround(IPixel* target, const CRect<int>& source, const CRect<int>& destination,
                    const CVector2<float>& centre) override;
  IBrushBlittingInterface* GetBrushBlittingInterface() override;
  void SetRect(const CRect<int>& rect) override { mySourceRect = rect; }
  CRect<int> GetRect() const override { return mySourceRect; }
  bool IsSubImage() const override { return mySourceRect != myImageRect; }
  int GetImageWidth() const override { return myImageRect.w; }
  int GetImageHeight() const override { return myImageRect.h; }
  int GetRectX() const override { return mySourceRect.x; }
  int GetRectY() const override { return mySourceRect.y; }
  void SetProperty(int number, const CAnyContainer& value) override;
  bool SaveTo(const std::string& fileName) override;
  std::string GetFilename() const override;
  std::vector<float> GetColor() const override;
  void SetColor(const std::vector<float>& factors) override;

  virtual bool IsScreen() const { return false; }
  // `rect` moved into image coordinates by the source rectangle's corner and
  // cut to the source rectangle on all four edges.
  virtual CRect<int> ClipRect(const CRect<int>& rect) const;

  COpenGLTexture* GetTexture() const { return myTexture; }
  float GetRotation() const { return myRotation; }
  bool GetUseCamera() const { return myUseCamera; }
  // The integer pair of properties 130 and 131 (0, 0 until set).
  int GetIntFirst() const { return myIntPair != nullptr ? myIntPair[0] : 0; }
  int GetIntSecond() const { return myIntPair != nullptr ? myIntPair[1] : 0; }

 protected:
  // The screen (only) draws into the back buffer; false stops the blit.
  virtual bool BeginFrame() { return true; }

 private:
  bool DrawOntoScreen(CPixelOpenGL* screen, const CRect<int>& source,
                      const CRect<int>& destination);
  bool CopyIntoTexture(CPixelOpenGL* target, const CRect<int>& source,
                       const CRect<int>& destination);

  COpenGLTexture* myTexture = nullptr;
  CRect<int> mySourceRect;
  CRect<int> myImageRect;
  std::string myFileName;
  float myRotation = 0.0f;
  float myScaleX = 1.0f;
  float myScaleY = 1.0f;
  bool myUseCamera = true;
  float myColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int* myIntPair = nullptr;
};

}  // namespace vemo
