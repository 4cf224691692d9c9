// CBrushImage: one stamp shape of a brush. It holds a coverage map taken from
// the alpha channel of an image file (the loaded map), the map it stamps (the
// loaded map itself or a copy turned to an angle), a stamp centre, a colour
// and a colour mixer. StampOn hands the map, the colour and the mixer to the
// target sprite's surface, whose brush blitting interface mixes every covered
// pixel with what is already there.
//
// Brush images are shared through CSmartPtr<CBrushImage> handles (a brush's
// image list and current image, and the drawings that copy them); an image is
// deleted with its last handle. The image owns its maps.
//
// The three colour mixers live for the whole run; GetColorMixer gives them by
// brush type: 0 tazzle (blends colour, builds opacity up toward the brush
// alpha), 1 normal alpha (blends colour, adds opacity up to the brush alpha),
// 2 eraser (removes opacity, keeps colour). Any other type gives the tazzle
// mixer.
//
// LoadAlphaMap gives the alpha channel of an image file as a map (null when
// the image cannot be loaded); RotateAlphaMap a square map holding the map
// turned by an angle in radians, sized from its top-left corner.
//
// The "BrushImage" element: attribute "image_file" names the stamp image.
// Reading one whose image cannot be loaded logs a warning and leaves the
// handle empty, so that a brush never holds an image it cannot stamp.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/colormixer.h"
#include "vemo/utils/color/color.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/xml/xmlfile.h"

namespace vemo {

class CSprite;

// Brush types, as the "type" of a brush description selects them.
enum BrushType : int32_t {
  kBrushTazzle = 0,
  kBrushNormalAlpha = 1,
  kBrushEraser = 2,
};

// The mixer of a brush type (the tazzle mixer for any unknown type).
IColorMixer* GetColorMixer(int32_t brushType);

class CBrushImage {
 public:
  // Position 0, 0, the tazzle mixer and the placeholder map (InitPlaceholder).
  CBrushImage();
  ~CBrushImage();

  CBrushImage(const CBrushImage&) = delete;
  CBrushImage& operator=(const CBrushImage&) = delete;

  // A 10 x 10 map whose entry i is 2 * i, as loaded and current map, and the
  // colour 55, 68, 223, 0.
  void InitPlaceholder();

  // Stamps the current map, centred on the stamp position less the sprite's
  // position, into the sprite's surface; nothing when there is no map, no
  // surface, the null surface or no brush blitting interface.
  void StampOn(CSprite* target);
  // The current map becomes the loaded map turned by `radians` (angles do not
  // add up); nothing without a loaded map.
  void SetRotation(float radians);
  // Frees both maps (once when they are one) and leaves none.
  void FreeImages();
  // Takes ownership of `map` as loaded and current map; null leaves none.
  void SetImage(CBrushAlphaMap* map);
  void SetMixer(IColorMixer* mixer) { myMixer = mixer; }
  void SetPosition(int32_t x, int32_t y) {
    myX = x;
    myY = y;
  }
  // Stored as given (an alpha of 0 stays 0).
  void SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    myColor = CColor<unsigned char>(r, g, b, a);
  }

  int32_t GetX() const { return myX; }
  int32_t GetY() const { return myY; }
  int32_t GetWidth() const { return myWidth; }
  int32_t GetHeight() const { return myHeight; }
  const CBrushAlphaMap* GetAlphaMap() const { return myCurrentMap; }
  const CBrushAlphaMap* GetLoadedMap() const { return myLoadedMap; }
  IColorMixer* GetMixer() const { return myMixer; }
  const CColor<unsigned char>& GetColor() const { return myColor; }

 private:
  int32_t myX = 0;
  int32_t myY = 0;
  int32_t myWidth = 0;
  int32_t myHeight = 0;
  CBrushAlphaMap* myCurrentMap = nullptr;
  CBrushAlphaMap* myLoadedMap = nullptr;
  IColorMixer* myMixer = nullptr;
  CColor<unsigned char> myColor;
};

// The alpha channel of the image file as a new map owned by the caller, or
// null when no image could be loaded.
CBrushAlphaMap* LoadAlphaMap(const std::string& fileName);
// A new n x n map owned by the caller holding `map` turned by `radians`.
CBrushAlphaMap* RotateAlphaMap(const CBrushAlphaMap& map, float radians);

// One "BrushImage" element, read or written by the serializer's mode.
void XmlSerialize(CXmlSerializer* serializer, CSmartPtr<CBrushImage>* image);
template <>
void XmlRead<CSmartPtr<CBrushImage>>(CXmlNode* node, CSmartPtr<CBrushImage>* image);

}  // namespace vemo
