// The drawing data of what the player drew: CTazzleDrawingData holds one
// stroke (type 1): its points, colour, brush file and the positions at which
// its brush is stamped; CTazzleDrawingDataCollection (type 2) holds several
// strokes handled as one (the strokes of a body, a level's picture, a map
// island). All coordinates are pixels of the 1024 x 768 scene, as floats.
//
// Drawings are stored as "DrawData" elements (version "1.3.1" when written;
// "1.2.0" and "1.1.0" and files without a version are read too). Reading
// drops every point whose coordinates are not finite or lie outside
// -10000..11024, and keeps the "BrushFile" only when it is a confined data
// file name (tazzle_full/utils/confinedfilename.h), else the default brush.
// Version texts are compared as version numbers.
//
// What a caller must know:
// - A collection owns its children; AddDrawing takes over what it adds (a
//   collection handed to it is flattened into clones of its children and
//   deleted), and a drawing it refuses stays the caller's.
// - The drawing keeps only the name of its brush file; the renderer loads the
//   brush. Until the drawing carries the loaded brush, the stamp points of a
//   drawing that has none come from the installed stamp-point maker (none by
//   default, in which case EraseAt erases nothing of such a drawing, as with
//   a brush that cannot be read).
// - The body transform is owned, never copied, and dropped by every read. A
//   collection applies its own to the point before its children erase.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vemo/utils/color/color.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

inline constexpr const char* kDefaultBrushFile = "data/gfx/tazzle_brush.xml";

// Takes points given on the screen into a body drawing's own frame: they are
// moved by the offset, then turned by the angle about the rotation centre.
struct CDrawingBodyTransform {
  float angle = 0.0f;
  float centerX = 0.0f;
  float centerY = 0.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
};

class CTazzleDrawingData;

// Appends the positions at which the drawing's brush would be stamped along
// its drawing points.
using StampPointMaker = void (*)(const CTazzleDrawingData& drawing,
                                 std::vector<vemo::CVector2<float>>* stampPoints);
// Installs the maker EraseAt uses for a drawing without stamp points; null
// removes it.
void SetStampPointMaker(StampPointMaker maker);

class CTazzleDrawingData {
 public:
  CTazzleDrawingData();
  // Erasable, the default brush file, no stamp points; the bounds are
  // computed.
  CTazzleDrawingData(const std::vector<vemo::CVector2<float>>& points,
                     const vemo::CColor<unsigned char>& color,
                     const vemo::CVector2<int>& centerPoint);
  // Copies everything but the body transform.
  CTazzleDrawingData(const CTazzleDrawingData& other);
  CTazzleDrawingData& operator=(const CTazzleDrawingData&) = delete;
  virtual ~CTazzleDrawingData();

  // 1 for a single drawing, 2 for a collection.
  virtual int GetType() const;
  // No drawing points (a collection: no children).
  virtual bool IsEmpty() const;
  // The "DrawData" binding at the serializer's current node.
  virtual void Serialize(vemo::CXmlSerializer* serializer);
  // Moves points, stamp points and bounds; the centre by the offset cut
  // toward zero.
  virtual void MoveBy(const vemo::CVector2<float>& offset);
  // The box of the drawing points; (1000000, 1000000)..(-1000000, -1000000)
  // without points.
  virtual void RecalculateBounds();
  // Smallest x and y of the drawing points; (100000000, 10000000) without
  // points.
  virtual vemo::CVector2<float> GetTopLeft() const;
  // Scale and Rotate leave the bounds alone.
  virtual void Scale(const vemo::CVector2<float>& scale, const vemo::CVector2<float>& center);
  virtual void Rotate(float angle, const vemo::CVector2<float>& center);
  // Erases the stamps within `radius` of the point (a screen point when the
  // drawing has a body transform). Erased stamps collapse onto their
  // neighbours; a drawing with no stamp left becomes empty.
  virtual void EraseAt(const vemo::CVector2<float>& point, float radius);

  // The drawing points inside a "Points" element, each read point moved by
  // `offset`.
  void SerializePoints(vemo::CXmlSerializer* serializer, const vemo::CVector2<float>& offset);

  std::vector<vemo::CVector2<float>> DrawingPoints;
  std::vector<vemo::CVector2<float>> StampPoints;
  bool is_erasable = true;
  vemo::CColor<unsigned char> Color{0, 0, 0, 255};
  vemo::CVector2<int> CenterPoint;
  std::string BrushFile = kDefaultBrushFile;
  float MinX = 0.0f;
  float MinY = 0.0f;
  float MaxX = 0.0f;
  float MaxY = 0.0f;
  std::unique_ptr<CDrawingBodyTransform> BodyTransform;
};

// The first x a collection expects of a drawing it takes (outside it the
// drawing is logged as corrupt) and the first x it keeps at all.
struct CDrawingCoordinateRange {
  float expectedLow;
  float expectedHigh;
  float keptLow;
  float keptHigh;
};
// A level's drawings stand on its playing field and a little around it.
inline constexpr CDrawingCoordinateRange kLevelDrawingRange{-1024.0f, 2048.0f, -10000.0f,
                                                            11024.0f};
// The level map spreads its islands far to the right of one another, and its
// boxes may stand at any whole position: every x whose whole pixels a float
// still tells apart (up to 2^24 either way) is the map's own.
inline constexpr CDrawingCoordinateRange kMapDrawingRange{-16777216.0f, 16777216.0f,
                                                          -16777216.0f, 16777216.0f};

class CTazzleDrawingDataCollection : public CTazzleDrawingData {
 public:
  CTazzleDrawingDataCollection();
  // Copies the base part and the move-by offset, and clones every child.
  CTazzleDrawingDataCollection(const CTazzleDrawingDataCollection& other);
  ~CTazzleDrawingDataCollection() override;

  int GetType() const override;
  bool IsEmpty() const override;
  void Serialize(vemo::CXmlSerializer* serializer) override;
  void MoveBy(const vemo::CVector2<float>& offset) override;
  // Every child's bounds, and their union as the collection's.
  void RecalculateBounds() override;
  // (1000000, 100000) without children.
  vemo::CVector2<float> GetTopLeft() const override;
  void Scale(const vemo::CVector2<float>& scale, const vemo::CVector2<float>& center) override;
  void Rotate(float angle, const vemo::CVector2<float>& center) override;
  void EraseAt(const vemo::CVector2<float>& point, float radius) override;

  // Takes the drawing over and answers true, or refuses it (null, no points,
  // a coordinate that is not finite, a first x outside the kept range, for a
  // level -10000..11024) and answers false. A coordinate that is not finite
  // or a first x outside the expected range (for a level -1024..2048) is
  // logged as corruption.
  bool AddDrawing(CTazzleDrawingData* drawing);
  // Deletes every erasable child, keeping the others in order; null is
  // ignored.
  static void RemoveErasable(CTazzleDrawingDataCollection* collection);

  std::vector<CTazzleDrawingData*> Children;
  // Added to the children's points whenever the collection is rendered.
  vemo::CVector2<int> MoveByOffset;
  // Which drawings AddDrawing expects and keeps; a copy has the same.
  CDrawingCoordinateRange CoordinateRange = kLevelDrawingRange;
};

// A new drawing of the same type, or null for null or an unknown type.
CTazzleDrawingData* CloneDrawingData(const CTazzleDrawingData* drawing);

// Runs EraseAt along the path every `step` pixels.
void EraseAlongPath(CTazzleDrawingData* drawing, const std::vector<vemo::CVector2<float>>& path,
                    float radius, float step);

// Makes the points wobble by up to `amount` and the stamp points by a random
// walk bounded by it.
void RandomizeDrawingData(CTazzleDrawingData* drawing, float amount);

// Reverses the drawing points and the stamp points; null is ignored.
void ReverseDrawingData(CTazzleDrawingData* drawing);

// One transparent point, as the level picture's corner markers.
CTazzleDrawingData* CreateEraserDrawingData(const vemo::CVector2<int>& point);

// Whether a point read from a file may stand in a drawing: finite, and both
// coordinates within -10000..11024.
bool IsAcceptableDrawingPoint(const vemo::CVector2<float>& point);

}  // namespace tazzle
