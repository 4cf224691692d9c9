// Test doubles for the drawing model: a memory-backed pixel surface that
// records what is drawn with it, and a graphics factory that makes such
// surfaces. Sprites, layers, screen strategies, fonts and brushes are then
// tested by what they would draw, with no display and no OpenGL.
//
// Use:
//   vemo_test::CRecordingGfx gfx;            // installs a recording factory
//   gfx.factory.AddImage("a.png", 32, 16);   // LoadImage("a.png") -> 32 x 16
//   vemo::CSprite sprite(Gfx::LoadImage("a.png", vemo::kColorKey));
//   vemo_test::CRecordingPixel* screen = gfx.MakeScreen(640, 480);  // Gfx::ScreenSurface
//   ... draw ...
//   EXPECT_EQ(gfx.log.BlitSources(), "a.png b.png");
// CRecordingGfx's destructor uninstalls the factory, puts the null surface back
// as the screen and frees every surface still alive; LiveCount() tells leaks.
//
// CRecordingPixel keeps its pixels as words in a CPixelData (the engine's
// layout) and a source rectangle inside them. BlitTo records one CDrawRecord
// (source and target names, both rectangles, the source's alpha and rotation,
// the centre for BlitToAround) in the shared CDrawLog and copies the pixels
// when the target is a recording surface too, cut to both images; it answers
// false for a null or null-surface target. Rotate, SetAlpha and Resize change
// the surface and return it (as the OpenGL surfaces do) unless
// deriveNewSurfaces is set, when they return a fresh surface (named
// "<name>@rotate" and so on) made through the same factory. Resize gives the
// surface the asked size; its pixels are made again only up to
// kMaxResizePixels. Past that (a hostile description's size) the pixels stay
// and the size is a view over them, as the OpenGL surface only scales: any
// size then costs nothing, and drawing walks only pixels that exist. UpdateRect, Flip
// and Clean are recorded too. Everything here is header-only.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/gfxfactory.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixelnull.h"

// How GoogleTest prints the engine's value types in a failed expectation (the
// any-value container's converting constructor would otherwise be chosen).
namespace vemo {
inline void PrintTo(const CRect<int>& r, std::ostream* out) {
  *out << "(" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << ")";
}
inline void PrintTo(const CVector2<float>& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const CVector2<int>& v, std::ostream* out) {
  *out << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const CColor<unsigned char>& c, std::ostream* out) {
  *out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace vemo

namespace vemo_test {

using vemo::CColor;
using vemo::CRect;

struct CDrawRecord {
  enum Kind { kBlit, kBlitAround, kUpdateRect, kFlip, kClean };
  Kind kind = kBlit;
  std::string source;  // the surface drawn (for UpdateRect, Flip, Clean: the surface told)
  std::string target;  // the surface drawn onto (empty for the others)
  CRect<int> sourceRect;
  CRect<int> destinationRect;  // for UpdateRect and Clean: the rectangle given
  unsigned char alpha = 255;
  float rotation = 0.0f;
  vemo::CVector2<float> centre;
};

inline std::string RectText(const CRect<int>& r) {
  std::ostringstream out;
  out << r.x << "," << r.y << "," << r.w << "," << r.h;
  return out.str();
}

// Everything drawn, in order, shared by all surfaces of one factory.
class CDrawLog {
 public:
  std::vector<CDrawRecord> records;

  void Clear() { records.clear(); }

  std::vector<CDrawRecord> Blits() const {
    std::vector<CDrawRecord> blits;
    for (const CDrawRecord& r : records)
      if (r.kind == CDrawRecord::kBlit || r.kind == CDrawRecord::kBlitAround) blits.push_back(r);
    return blits;
  }
  // Blits onto `target` only (all blits when empty).
  std::vector<CDrawRecord> BlitsOnto(const std::string& target) const {
    std::vector<CDrawRecord> blits;
    for (const CDrawRecord& r : Blits())
      if (target.empty() || r.target == target) blits.push_back(r);
    return blits;
  }
  // The names of the surfaces blitted onto `target` (any when empty), in order.
  std::string BlitSources(const std::string& target = std::string()) const {
    std::string text;
    for (const CDrawRecord& r : BlitsOnto(target)) text += (text.empty() ? "" : " ") + r.source;
    return text;
  }
  int Count(CDrawRecord::Kind kind) const {
    return static_cast<int>(std::count_if(records.begin(), records.end(),
                                          [kind](const CDrawRecord& r) { return r.kind == kind; }));
  }
  // The rectangles given to UpdateRect, as "x,y,w,h" separated by spaces.
  std::string UpdateRects() const {
    std::string text;
    for (const CDrawRecord& r : records)
      if (r.kind == CDrawRecord::kUpdateRect)
        text += (text.empty() ? "" : " ") + RectText(r.destinationRect);
    return text;
  }
};

class CRecordingGfxFactory;

class CRecordingPixel : public vemo::IPixel {
 public:
  CRecordingPixel(CDrawLog* log, const std::string& name, int width, int height,
                  const CColor<unsigned char>& fill = CColor<unsigned char>(0, 0, 0, 0))
      : myLog(log), myName(name), myPixels(width, height, vemo::ColorToPixelWord(fill)),
        myRect(0, 0, myPixels.width, myPixels.height) {}

  using IPixel::BlitTo;

  // Set by the factory that made the surface; used for derived surfaces.
  CRecordingGfxFactory* factory = nullptr;
  bool deriveNewSurfaces = false;
  std::string fileName;
  std::map<int, vemo::CAnyContainer> properties;

  // The most pixels a resize allocates (4096 x 4096).
  static constexpr long long kMaxResizePixels = 4096LL * 4096LL;

  const std::string& GetName() const { return myName; }
  unsigned char GetAlphaValue() const { return myAlpha; }
  float GetRotation() const { return myRotation; }

  int GetType() const override { return kKindOpenGL; }
  bool IsEmpty() const override { return myRect.w <= 0 || myRect.h <= 0; }

  void PutPixel(int x, int y, const CColor<unsigned char>& color) override {
    if (Inside(x, y)) myPixels.At(myRect.x + x, myRect.y + y) = vemo::ColorToPixelWord(color);
  }
  CColor<unsigned char> GetPixel(int x, int y) const override {
    if (!Inside(x, y)) return CColor<unsigned char>(0, 0, 0, 0);
    return vemo::PixelWordToColor(myPixels.At(myRect.x + x, myRect.y + y));
  }
  void Clean(const CRect<int>& rect) override {
    Record(CDrawRecord::kClean, rect);
    // Only over pixels that exist (a resize past the bound keeps the old ones).
    const int x0 = std::max(rect.x, -myRect.x);
    const int y0 = std::max(rect.y, -myRect.y);
    const long long x1 = std::min<long long>(static_cast<long long>(rect.x) + rect.w,
                                             static_cast<long long>(myPixels.width) - myRect.x);
    const long long y1 = std::min<long long>(static_cast<long long>(rect.y) + rect.h,
                                             static_cast<long long>(myPixels.height) - myRect.y);
    for (long long y = y0; y < y1; ++y)
      for (long long x = x0; x < x1; ++x)
        PutPixel(static_cast<int>(x), static_cast<int>(y), CColor<unsigned char>(0, 0, 0, 0));
  }
  int GetWidth() const override { return myRect.w; }
  int GetHeight() const override { return myRect.h; }

  IPixel* Resize(int width, int height) override;
  IPixel* Rotate(float degrees) override;
  IPixel* SetAlpha(unsigned char alpha) override;
  IPixel* Clone() override;

  vemo::CArray2D<CColor<unsigned char>> GetImage() override {
    vemo::CArray2D<CColor<unsigned char>> image(myRect.w, myRect.h);
    for (int y = 0; y < myRect.h; ++y)
      for (int x = 0; x < myRect.w; ++x) image.At(x, y) = GetPixel(x, y);
    return image;
  }
  vemo::CPixelData* GetPixelBuffer(bool) override { return &myPixels; }
  void CopyPixelsFrom(const vemo::CPixelData* data) override {
    if (data == nullptr) return;
    for (int y = 0; y < data->height && y < myPixels.height; ++y)
      for (int x = 0; x < data->width && x < myPixels.width; ++x)
        myPixels.At(x, y) = data->At(x, y);
  }

  bool BlitTo(IPixel* target) override {
    return BlitTo(target, CRect<int>(0, 0, myRect.w, myRect.h),
                  CRect<int>(0, 0, myRect.w, myRect.h));
  }
  bool BlitTo(IPixel* target, const CRect<int>& source, const CRect<int>& destination) override {
    return Blit(CDrawRecord::kBlit, target, source, destination, vemo::CVector2<float>());
  }
  bool BlitToAround(IPixel* target, const CRect<int>& source, const CRect<int>& destination,
                    const vemo::CVector2<float>& centre) override {
    return Blit(CDrawRecord::kBlitAround, target, source, destination, centre);
  }
  vemo::IBrushBlittingInterface* GetBrushBlittingInterface() override { return nullptr; }

  void SetRect(const CRect<int>& rect) override { myRect = rect; }
  CRect<int> GetRect() const override { return myRect; }
  bool IsSubImage() const override {
    return myRect != CRect<int>(0, 0, myPixels.width, myPixels.height);
  }
  int GetImageWidth() const override { return myPixels.width; }
  int GetImageHeight() const override { return myPixels.height; }
  int GetRectX() const override { return myRect.x; }
  int GetRectY() const override { return myRect.y; }
  void SetProperty(int property, const vemo::CAnyContainer& value) override {
    properties[property] = value;
  }
  std::string GetFilename() const override { return fileName; }
  std::vector<float> GetColor() const override { return myColor; }
  void SetColor(const std::vector<float>& factors) override { myColor = factors; }
  void Flip() override { Record(CDrawRecord::kFlip, CRect<int>()); }
  void UpdateRect(const CRect<int>& rect) override { Record(CDrawRecord::kUpdateRect, rect); }

 private:
  bool Inside(int x, int y) const {
    const int ix = myRect.x + x;
    const int iy = myRect.y + y;
    return x >= 0 && y >= 0 && x < myRect.w && y < myRect.h && ix >= 0 && iy >= 0 &&
           ix < myPixels.width && iy < myPixels.height;
  }

  void Record(CDrawRecord::Kind kind, const CRect<int>& rect) {
    if (myLog == nullptr) return;
    CDrawRecord record;
    record.kind = kind;
    record.source = myName;
    record.destinationRect = rect;
    myLog->records.push_back(record);
  }

  bool Blit(CDrawRecord::Kind kind, IPixel* target, const CRect<int>& source,
            const CRect<int>& destination, const vemo::CVector2<float>& centre) {
    if (target == nullptr || target->IsNullPixel()) return false;
    auto* recordingTarget = dynamic_cast<CRecordingPixel*>(target);
    if (myLog != nullptr) {
      CDrawRecord record;
      record.kind = kind;
      record.source = myName;
      record.target = recordingTarget != nullptr ? recordingTarget->myName : "?";
      record.sourceRect = source;
      record.destinationRect = destination;
      record.alpha = myAlpha;
      record.rotation = myRotation;
      record.centre = centre;
      myLog->records.push_back(record);
    }
    if (recordingTarget != nullptr) {
      // Copied pixel by pixel so that a surface blitted onto itself stays sound.
      // Walked only where source pixels exist (Inside below says the same).
      const int w = std::min(source.w, destination.w);
      const int h = std::min(source.h, destination.h);
      const int sx = myRect.x + source.x;
      const int sy = myRect.y + source.y;
      const int xBegin = std::max(0, -sx);
      const int yBegin = std::max(0, -sy);
      const int xEnd = static_cast<int>(std::min<long long>(w, static_cast<long long>(myPixels.width) - sx));
      const int yEnd = static_cast<int>(std::min<long long>(h, static_cast<long long>(myPixels.height) - sy));
      std::vector<std::pair<std::pair<int, int>, CColor<unsigned char>>> copied;
      for (int y = yBegin; y < yEnd; ++y)
        for (int x = xBegin; x < xEnd; ++x)
          if (Inside(source.x + x, source.y + y))
            copied.push_back({{destination.x + x, destination.y + y},
                              GetPixel(source.x + x, source.y + y)});
      for (const auto& p : copied) recordingTarget->PutPixel(p.first.first, p.first.second, p.second);
    }
    return true;
  }

  CDrawLog* myLog;
  std::string myName;
  vemo::CPixelData myPixels;
  CRect<int> myRect;
  unsigned char myAlpha = 255;
  float myRotation = 0.0f;
  std::vector<float> myColor{1.0f, 1.0f, 1.0f, 1.0f};
};

// Makes recording surfaces, owns every one it made until it is freed, and
// counts what it was asked. LoadImage answers a surface of the size given with
// AddImage (named by the file name), or the null surface for an unknown file.
class CRecordingGfxFactory : public vemo::CGfxFactory {
 public:
  explicit CRecordingGfxFactory(CDrawLog* log) : myLog(log) {}
  ~CRecordingGfxFactory() override {
    for (CRecordingPixel* surface : myLive) delete surface;
  }

  void AddImage(const std::string& fileName, int width, int height,
                const CColor<unsigned char>& fill = CColor<unsigned char>(255, 255, 255, 255)) {
    myImages[fileName] = Image{width, height, fill};
  }

  // Made surfaces get names "buffer1", "buffer2" ... unless named here.
  CRecordingPixel* Make(const std::string& name, int width, int height,
                        const CColor<unsigned char>& fill = CColor<unsigned char>(0, 0, 0, 0)) {
    auto* surface = new CRecordingPixel(myLog, name, width, height, fill);
    surface->factory = this;
    surface->deriveNewSurfaces = deriveNewSurfaces;
    myLive.insert(surface);
    ++made;
    return surface;
  }

  vemo::IPixel* NewBufferWithColor(int width, int height,
                                   const CColor<unsigned char>& color) override {
    ++filledBuffers;
    return Make(NextName(), width, height, color);
  }
  vemo::IPixel* NewBuffer(int width, int height) override { return Make(NextName(), width, height); }
  vemo::IPixel* LoadImage(const std::string& fileName,
                          const CColor<unsigned char>& colorKey) override {
    ++loads;
    lastColorKey = colorKey;
    auto found = myImages.find(fileName);
    if (found == myImages.end()) return vemo::CPixelNull::GetInstance();
    CRecordingPixel* surface =
        Make(fileName, found->second.width, found->second.height, found->second.fill);
    surface->fileName = fileName;
    return surface;
  }
  vemo::IPixel* NewBufferFrom(vemo::IPixel* surface) override {
    if (surface == nullptr) return vemo::CPixelNull::GetInstance();
    CRecordingPixel* copy = Make(NextName(), surface->GetWidth(), surface->GetHeight());
    surface->BlitTo(copy);
    return copy;
  }
  void* SpareQuery(void*) override { return nullptr; }
  void FreeImage(vemo::IPixel* surface) override {
    if (surface == nullptr || surface->IsNullPixel()) return;
    auto* recording = dynamic_cast<CRecordingPixel*>(surface);
    if (recording == nullptr || myLive.erase(recording) == 0) {
      ++foreignFrees;  // not one of ours, or freed twice
      return;
    }
    ++freed;
    delete recording;
  }
  void SpareNotify(void*) override {}

  int LiveCount() const { return static_cast<int>(myLive.size()); }
  bool IsLive(const vemo::IPixel* surface) const {
    return myLive.count(dynamic_cast<CRecordingPixel*>(const_cast<vemo::IPixel*>(surface))) != 0;
  }

  bool deriveNewSurfaces = false;
  int made = 0;
  int freed = 0;
  int foreignFrees = 0;
  int loads = 0;
  int filledBuffers = 0;
  CColor<unsigned char> lastColorKey;

 private:
  struct Image {
    int width;
    int height;
    CColor<unsigned char> fill;
  };
  std::string NextName() { return "buffer" + std::to_string(++myBufferCount); }

  CDrawLog* myLog;
  std::map<std::string, Image> myImages;
  std::set<CRecordingPixel*> myLive;
  int myBufferCount = 0;
};

inline vemo::IPixel* CRecordingPixel::Resize(int width, int height) {
  if (deriveNewSurfaces && factory != nullptr) {
    CRecordingPixel* derived = factory->Make(myName + "@resize", width, height);
    derived->fileName = fileName;
    return derived;
  }
  if (static_cast<long long>(width) * height <= kMaxResizePixels) {
    myPixels.Allocate(width, height);
    myRect = CRect<int>(0, 0, myPixels.width, myPixels.height);
  } else {
    myRect = CRect<int>(0, 0, width, height);
  }
  return this;
}

inline vemo::IPixel* CRecordingPixel::Rotate(float degrees) {
  if (deriveNewSurfaces && factory != nullptr) {
    CRecordingPixel* derived = factory->Make(myName + "@rotate", myRect.w, myRect.h);
    derived->myRotation = degrees;
    return derived;
  }
  myRotation = degrees;
  return this;
}

inline vemo::IPixel* CRecordingPixel::SetAlpha(unsigned char alpha) {
  if (deriveNewSurfaces && factory != nullptr) {
    CRecordingPixel* derived = factory->Make(myName + "@alpha", myRect.w, myRect.h);
    derived->myAlpha = alpha;
    return derived;
  }
  myAlpha = alpha;
  if (myColor.size() == 4) myColor[3] = static_cast<float>(alpha) / 255.0f;
  return this;
}

inline vemo::IPixel* CRecordingPixel::Clone() {
  if (factory == nullptr) return vemo::CPixelNull::GetInstance();
  CRecordingPixel* copy = factory->Make(myName, myPixels.width, myPixels.height);
  copy->CopyPixelsFrom(&myPixels);
  copy->myRect = myRect;
  copy->fileName = fileName;
  return copy;
}

// Installs a recording factory for the length of a test, with its own log,
// and takes it out again (restoring the null surface as the screen).
class CRecordingGfx {
 public:
  CRecordingGfx() : factory(&log) { Gfx::SetFactory(&factory); }
  ~CRecordingGfx() {
    Gfx::ScreenSurface = vemo::CPixelNull::GetInstance();
    Gfx::ScreenRect = CRect<int>();
    if (Gfx::GetFactory() == &factory) Gfx::SetFactory(nullptr);
  }
  CRecordingGfx(const CRecordingGfx&) = delete;
  CRecordingGfx& operator=(const CRecordingGfx&) = delete;

  // A surface named "screen" of that size, installed as Gfx::ScreenSurface.
  CRecordingPixel* MakeScreen(int width, int height) {
    CRecordingPixel* screen = factory.Make("screen", width, height);
    Gfx::ScreenSurface = screen;
    Gfx::ScreenRect = CRect<int>(0, 0, width, height);
    return screen;
  }

  CDrawLog log;
  CRecordingGfxFactory factory;
};

}  // namespace vemo_test
