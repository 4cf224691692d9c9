/*
 * Keeps the coverage grid of a stamp, turns it and passes it with a colour and a mixer to the
 * target's surface, which does the blending. An image has a loaded map and a current map; both are
 * the same object until SetRotation puts a turned copy in place of the current one. The mixers
 * hold no state, so one shared object of each kind serves all images through plain pointers. When
 * a description is read, a map is made from the alpha channel of the named image file and handed
 * to a new brush image.
 */
#include "vemo/gfx/brushimage.h"

#include <algorithm>
#include <cmath>

#include "vemo/gfx/brushblittinginterface.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// Source colour onto black takes the source colour; anything else is blended
// by the coverage t. Single-precision arithmetic, truncated to bytes.
void BlendColor(const CColor<unsigned char>& s, const CColor<unsigned char>& d, float t,
                CColor<unsigned char>* result) {
  // Without this case a half covered edge on an unpainted black pixel would darken: a source value
  // of 200 at t = 0.5 stays 200 instead of becoming 100. The destination's alpha plays no part in
  // the test.
  if (d.r == 0 && d.g == 0 && d.b == 0) {
    result->r = s.r;
    result->g = s.g;
    result->b = s.b;
    return;
  }
  const float keep = 1.0f - t;
  result->r =
      static_cast<unsigned char>(keep * static_cast<float>(d.r) + t * static_cast<float>(s.r));
  result->g =
      static_cast<unsigned char>(keep * static_cast<float>(d.g) + t * static_cast<float>(s.g));
  result->b =
      static_cast<unsigned char>(keep * static_cast<float>(d.b) + t * static_cast<float>(s.b));
}

// Blends colour and builds opacity up toward the brush alpha, never past it.
class CTazzleMixer : public IColorMixer {
 public:
  CColor<unsigned char> Mix(const CColor<unsigned char>& s, const CColor<unsigned char>& d,
                            unsigned char maxAlpha) const override {
    if (s.a == 0) return d;
    const float t = static_cast<float>(s.a) / 255.0f;
    CColor<unsigned char> result = d;
    BlendColor(s, d, t, &result);
    // At or above the limit the opacity stays as it is, but the blended colour is still returned.
    if (d.a >= maxAlpha) return result;
    const float da = static_cast<float>(d.a);
    // Stronger coverage closes part of the gap, weaker coverage adds half of itself. Coverage 100
    // over opacity 40 gives 63; over opacity 150 it gives 200, or the limit if that is lower.
    const float a =
        s.a > d.a ? da + (static_cast<float>(s.a) - da) * t : da + static_cast<float>(s.a) * 0.5f;
    result.a = static_cast<unsigned char>(std::min(a, static_cast<float>(maxAlpha)));
    return result;
  }
};

// Blends colour and adds the coverage to the opacity, up to the brush alpha.
class CNormalAlphaMixer : public IColorMixer {
 public:
  CColor<unsigned char> Mix(const CColor<unsigned char>& s, const CColor<unsigned char>& d,
                            unsigned char maxAlpha) const override {
    if (s.a == 0) return d;
    const float t = static_cast<float>(s.a) / 255.0f;
    CColor<unsigned char> result = d;
    BlendColor(s, d, t, &result);
    float a = (t + static_cast<float>(d.a) / 255.0f) * 255.0f;
    // The cap holds for the old opacity as well: a pixel at 200 under a limit of 128 comes down to
    // 128, whereas the tazzle mixer would leave it at 200.
    a = std::max(0.0f, std::min(a, static_cast<float>(maxAlpha)));
    result.a = static_cast<unsigned char>(a);
    return result;
  }
};

// Scales the opacity down by the coverage; colours stay.
class CEraserMixer : public IColorMixer {
 public:
  CColor<unsigned char> Mix(const CColor<unsigned char>& s, const CColor<unsigned char>& d,
                            unsigned char) const override {
    if (s.a == 0) return d;
    CColor<unsigned char> result = d;
    if (d.a == 0) return result;
    // Full coverage of 255 clears the pixel; coverage 128 over opacity 200 leaves 99. The brush
    // alpha passed as the limit is not used.
    float a = static_cast<float>(d.a) * (1.0f - static_cast<float>(s.a) / 255.0f);
    a = std::max(0.0f, std::min(a, 255.0f));
    result.a = static_cast<unsigned char>(a);
    return result;
  }
};

CTazzleMixer g_tazzleMixer;
CNormalAlphaMixer g_normalAlphaMixer;
CEraserMixer g_eraserMixer;

// Indexed by brush type, so the order must follow the brush type values.
IColorMixer* const g_mixers[] = {&g_tazzleMixer, &g_normalAlphaMixer, &g_eraserMixer};

}  // namespace

IColorMixer* GetColorMixer(int32_t brushType) {
  if (brushType < 0 || brushType > kBrushEraser) return g_mixers[kBrushTazzle];
  return g_mixers[brushType];
}

CBrushImage::CBrushImage() : myMixer(g_mixers[kBrushTazzle]), myColor(0, 0, 0, 255) {
  InitPlaceholder();
}

CBrushImage::~CBrushImage() {
  FreeImages();
  myMixer = nullptr;
}

void CBrushImage::InitPlaceholder() {
  // Gives a new image a map and a size before a loaded one replaces it; the coverage climbs from 0
  // to 198 row by row.
  auto* map = new CBrushAlphaMap(10, 10);
  for (int32_t i = 0; i < 100; ++i) map->values[static_cast<std::size_t>(i)] = 2 * i;
  SetImage(map);
  myColor = CColor<unsigned char>(55, 68, 223, 0);
}

void CBrushImage::FreeImages() {
  // Both pointers often name the same map, and without this comparison it would be deleted twice.
  if (myCurrentMap != myLoadedMap) delete myCurrentMap;
  delete myLoadedMap;
  myCurrentMap = nullptr;
  myLoadedMap = nullptr;
}

// Takes ownership of the map. The old maps are deleted first, so the argument must not be one this
// image already holds. Null leaves an image of size 0 for which SetRotation and StampOn do
// nothing.
void CBrushImage::SetImage(CBrushAlphaMap* map) {
  FreeImages();
  myLoadedMap = map;
  myCurrentMap = map;
  myWidth = map != nullptr ? map->width : 0;
  myHeight = map != nullptr ? map->height : 0;
}

void CBrushImage::SetRotation(float radians) {
  if (myLoadedMap == nullptr) return;
  if (myCurrentMap != myLoadedMap) delete myCurrentMap;
  // The copy is made from the loaded map each time, so the angle is absolute and repeated turns
  // neither add up nor blur the stamp further. The size follows the turned map.
  myCurrentMap = RotateAlphaMap(*myLoadedMap, radians);
  myWidth = myCurrentMap->width;
  myHeight = myCurrentMap->height;
}

void CBrushImage::StampOn(CSprite* target) {
  if (myCurrentMap == nullptr || target == nullptr) return;
  IPixel* surface = target->GetImage(target);
  if (surface == nullptr || surface->IsNullPixel()) return;
  IBrushBlittingInterface* blitter = surface->GetBrushBlittingInterface();
  if (blitter == nullptr) return;
  // The sprite's position is subtracted to get a position within its surface: a stamp at x = 110
  // on a sprite at x = 100 goes to 10. The colour's alpha is passed separately as the strength.
  blitter->BlitBrush(surface, *myCurrentMap, myX - target->GetX(), myY - target->GetY(), myColor,
                     myMixer, myColor.a);
}

CBrushAlphaMap* LoadAlphaMap(const std::string& fileName) {
  IPixel* surface = Gfx::LoadImage(fileName, kColorKey);
  if (surface == nullptr || surface->IsNullPixel()) return nullptr;
  // Held as an object of its own, because the surface is given back before the loop below reads
  // the pixels.
  const CArray2D<CColor<unsigned char>> pixels = surface->GetImage();
  // The map is all we keep; the surface goes back at once.
  Gfx::FreeImage(surface);
  auto* map = new CBrushAlphaMap(pixels.GetWidth(), pixels.GetHeight());
  for (int32_t y = 0; y < map->height; ++y)
    for (int32_t x = 0; x < map->width; ++x) map->At(x, y) = pixels.At(x, y).a;
  // The name is kept so that XmlSerialize can write it back into a description.
  map->fileName = fileName;
  return map;
}

CBrushAlphaMap* RotateAlphaMap(const CBrushAlphaMap& map, float radians) {
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float halfW = static_cast<float>(map.width) / 2.0f;
  const float halfH = static_cast<float>(map.height) / 2.0f;
  // The size comes from the turned top-left corner.
  const float x0 = -halfW;
  const float y0 = -halfH;
  const float xt = x0 * c - y0 * s;
  const float yt = x0 * s + y0 * c;
  const float e = std::max(std::fabs(xt), std::fabs(yt));
  // The side of the square result, rounded with room for one more pixel. A 10 x 10 map gives 11 at
  // angle 0 and, with e about 7.07, 15 at 45 degrees.
  const int32_t n = static_cast<int32_t>(2.0f * e + 1.5f);
  auto* turned = new CBrushAlphaMap(n, n);

  // The four factors form the inverse rotation. The loops go over the result and look up where
  // each pixel came from, so no holes open between turned pixels.
  const float k = 1.0f / (c * c + s * s);
  const float a11 = c * k;
  const float a12 = s * k;
  const float a21 = -s * k;
  const float a22 = c * k;
  auto source = [&map](int32_t x, int32_t y) -> float {
    // Neighbours outside the map count as uncovered, which lets the edge of the turned stamp fade
    // out.
    if (x < 0 || y < 0 || x >= map.width || y >= map.height) return 0.0f;
    return static_cast<float>(map.values[static_cast<std::size_t>(y) * map.pitch + x]);
  };
  for (int32_t r = 0; r < n; ++r) {
    const float v = static_cast<float>(r) - e;
    for (int32_t q = 0; q < n; ++q) {
      const float u = static_cast<float>(q) - e;
      const float sx = halfW + a11 * u + a12 * v;
      const float sy = halfH + a21 * u + a22 * v;
      // Negative positions are skipped and keep their 0; the casts below cut toward zero and would
      // pick the wrong neighbour for them.
      if (sx < 0.0f || sy < 0.0f) continue;
      // Far outside the source every neighbour is empty.
      if (sx > static_cast<float>(map.width) + 1.0f || sy > static_cast<float>(map.height) + 1.0f)
        continue;
      const int32_t ix = static_cast<int32_t>(sx);
      const int32_t iy = static_cast<int32_t>(sy);
      const float fx = sx - static_cast<float>(ix);
      const float fy = sy - static_cast<float>(iy);
      const float w00 = source(ix, iy);
      const float w10 = source(ix + 1, iy);
      const float w01 = source(ix, iy + 1);
      const float w11 = source(ix + 1, iy + 1);
      // Weights the four neighbours by closeness, then rounds. With fx = 0.25 and fy = 0, values
      // of 100 and 200 side by side give 125.
      turned->At(q, r) = static_cast<int32_t>((w11 * fx + w01 * (1.0f - fx)) * fy +
                                              (w10 * fx + w00 * (1.0f - fx)) * (1.0f - fy) + 0.5f);
    }
  }
  return turned;
}

void XmlSerialize(CXmlSerializer* serializer, CSmartPtr<CBrushImage>* image) {
  if (serializer == nullptr || image == nullptr) return;
  if (serializer->mode == CXmlSerializer::kWrite) {
    CBrushImage* held = image->Get();
    if (held != nullptr && held->GetLoadedMap() != nullptr)
      serializer->currentNode->AddAttribute("image_file",
                                            CAnyContainer(held->GetLoadedMap()->fileName));
    return;
  }
  if (serializer->mode != CXmlSerializer::kRead) return;
  std::string fileName;
  const CAnyContainer* attribute = serializer->currentNode->GetAttribute("image_file");
  if (attribute != nullptr) fileName = attribute->Get<std::string>();
  CBrushAlphaMap* map = LoadAlphaMap(fileName);
  // The handle is emptied rather than left with a placeholder; CBrush::Serialize skips an empty
  // one, so one bad file does not cost the brush its other images.
  if (map == nullptr) {
    CLog::GetSingletonPtr()->Warning()
        << "BrushImage: the stamp image \"" << EscapeControlCharacters(fileName)
        << "\" could not be loaded; the brush image is left out" << std::endl;
    *image = CSmartPtr<CBrushImage>();
    return;
  }
  *image = CSmartPtr<CBrushImage>(new CBrushImage());
  (*image)->SetImage(map);
}

// Passes the smart pointer itself on, so that XmlSerialize can put a new image into it or empty
// it.
template <>
void XmlRead<CSmartPtr<CBrushImage>>(CXmlNode* node, CSmartPtr<CBrushImage>* image) {
  if (node == nullptr || image == nullptr) return;
  CXmlSerializer serializer(CXmlSerializer::kRead, node);
  XmlSerialize(&serializer, image);
}

}  // namespace vemo
