/*
 * Holds strokes as data: reads and writes them as XML, transforms them, erases parts and groups
 * them in collections. A single drawing has its path in DrawingPoints and, optionally, the brush
 * positions in StampPoints; moves, scalings and rotations go through both so that they stay
 * aligned. Erasing edits the stamps and empties the drawing when none count as left. A collection
 * owns its children and passes operations on to them. GetType, 1 for a drawing and 2 for a
 * collection, decides the casts, so it must match the object's real class.
 */
#include "tazzle_full/drawing/ctazzledrawingdata.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tazzle_full/drawing/cslowdrawer.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "tazzle_full/utils/cvertexserializer.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/truncation.h"
#include "tazzle_full/utils/versiontext.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

// Supplies stamps for drawings that have none. While it is null, EraseAt leaves such drawings
// untouched.
StampPointMaker g_stampPointMaker = nullptr;

const char* const kWrittenVersion = "1.3.1";
// Files older than this carry points shifted by the legacy offset.
const char* const kFirstUnshiftedVersion = "1.1.0";
// From this version on the brush file is stored.
const char* const kFirstBrushFileVersion = "1.2.0";
// Both parts are whole numbers, so the cast to int for the centre point loses nothing and centre
// and points shift equally.
const Vec kLegacyOffset(112.0f, 84.0f);

constexpr float kSafeLow = -10000.0f;
constexpr float kSafeHigh = 11024.0f;

float SquaredDistance(const Vec& a, const Vec& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Moves the centre to the origin, turns and moves back. A quarter turn of (3, 1) about (1, 1) has
// dx 2, dy 0 and gives (1, 3).
Vec RotateAbout(const Vec& p, float angle, const Vec& center) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const float dx = p.x - center.x;
  const float dy = p.y - center.y;
  return Vec(center.x + c * dx - s * dy, center.y + s * dx + c * dy);
}

// Wraps any int into 0 to 255: 300 gives 44 and -1 gives 255. The added 256 is needed because %
// keeps the sign of a negative value.
unsigned char ColorByte(int value) {
  return static_cast<unsigned char>(((value % 256) + 256) % 256);
}

void WriteColor(vemo::CXmlSerializer* serializer, const vemo::CColor<unsigned char>& color) {
  AppendColorElement(serializer->currentNode, "Color", color, true);
}

void ReadColorByte(const vemo::CXmlNode* node, const char* name, unsigned char* byte) {
  const vemo::CAnyContainer* value = node->GetAttribute(name);
  // A missing attribute leaves the channel as it was, so a partial Color node changes only the
  // channels it names.
  if (value != nullptr) *byte = ColorByte(value->Get<int>());
}

void ReadColor(vemo::CXmlSerializer* serializer, vemo::CColor<unsigned char>* color) {
  if (!serializer->HasChild("Color")) return;
  const vemo::CXmlNode* node = serializer->GetChild("Color");
  if (node == nullptr) return;
  ReadColorByte(node, "r", &color->r);
  ReadColorByte(node, "g", &color->g);
  ReadColorByte(node, "b", &color->b);
  ReadColorByte(node, "a", &color->a);
}

void WriteCenterPoint(vemo::CXmlSerializer* serializer, const vemo::CVector2<int>& center) {
  vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
  node->SetName("CenterPoint");
  node->AddAttribute("x", vemo::CAnyContainer(center.x));
  node->AddAttribute("y", vemo::CAnyContainer(center.y));
  serializer->currentNode->AddChild(node);
}

void ReadCenterPoint(vemo::CXmlSerializer* serializer, vemo::CVector2<int>* center,
                     const vemo::CVector2<int>& offset) {
  if (!serializer->HasChild("CenterPoint")) return;
  const vemo::CXmlNode* node = serializer->GetChild("CenterPoint");
  if (node == nullptr) return;
  const vemo::CAnyContainer* x = node->GetAttribute("x");
  const vemo::CAnyContainer* y = node->GetAttribute("y");
  // The sum is made in double because an int near its limit plus the offset could overflow. A
  // missing coordinate keeps its old value and gets no offset.
  if (x != nullptr) center->x = TruncToInt(static_cast<double>(x->Get<int>()) + offset.x);
  if (y != nullptr) center->y = TruncToInt(static_cast<double>(y->Get<int>()) + offset.y);
}

// The points of a "Points" text with the offset added, the unsafe ones
// dropped.
void AppendPointText(const std::string& text, const Vec& offset, std::vector<Vec>* points) {
  for (const Vec& p : ParsePointListText(text)) {
    // The shift comes before the check, so the limits apply to the final place: with the legacy
    // offset an x of -10050 becomes -9938 and is kept.
    const Vec moved = p + offset;
    if (IsAcceptableDrawingPoint(moved)) points->push_back(moved);
  }
}

float AttributeOrZero(const vemo::CXmlNode* node, const char* name) {
  const vemo::CAnyContainer* value = node->GetAttribute(name);
  return value != nullptr ? value->Get<float>() : 0.0f;
}

// Tests for NaN and infinity only; a finite point outside the drawing range passes.
bool HasUnsafeCoordinate(const std::vector<Vec>& points) {
  for (const Vec& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return true;
  return false;
}

}  // namespace

void SetStampPointMaker(StampPointMaker maker) {
  g_stampPointMaker = maker;
}

// Both limits are inclusive, and both axes share the same range.
bool IsAcceptableDrawingPoint(const Vec& point) {
  return std::isfinite(point.x) && std::isfinite(point.y) && point.x >= kSafeLow &&
         point.x <= kSafeHigh && point.y >= kSafeLow && point.y <= kSafeHigh;
}

// ---------------------------------------------------------------------------
// Single drawing

CTazzleDrawingData::CTazzleDrawingData() = default;

CTazzleDrawingData::CTazzleDrawingData(const std::vector<Vec>& points,
                                       const vemo::CColor<unsigned char>& color,
                                       const vemo::CVector2<int>& centerPoint)
    : DrawingPoints(points), Color(color.r, color.g, color.b, color.a), CenterPoint(centerPoint) {
  RecalculateBounds();
}

// BodyTransform is not in the list, so a copy starts with that member's default. Slow drawers are
// registered by address and stay with the original.
CTazzleDrawingData::CTazzleDrawingData(const CTazzleDrawingData& other)
    : DrawingPoints(other.DrawingPoints),
      StampPoints(other.StampPoints),
      is_erasable(other.is_erasable),
      Color(other.Color.r, other.Color.g, other.Color.b, other.Color.a),
      CenterPoint(other.CenterPoint),
      BrushFile(other.BrushFile),
      MinX(other.MinX),
      MinY(other.MinY),
      MaxX(other.MaxX),
      MaxY(other.MaxY) {}

CTazzleDrawingData::~CTazzleDrawingData() {
  // A stroke still being drawn slowly is completed at once; its drawers must
  // not outlive the data they read.
  FinishSlowDrawersOf(this);
}

int CTazzleDrawingData::GetType() const {
  return 1;
}

bool CTazzleDrawingData::IsEmpty() const {
  return DrawingPoints.empty();
}

// Handles both directions, chosen by the serializer's mode; in any other mode it does nothing.
// Reading overwrites the object in place, and attributes or nodes that are absent mostly leave the
// present values standing.
void CTazzleDrawingData::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  if (serializer->mode == vemo::CXmlSerializer::kWrite) {
    vemo::CXmlNode* node = serializer->currentNode;
    node->AddAttribute("version", vemo::CAnyContainer(std::string(kWrittenVersion)));
    node->AddAttribute("is_erasable", vemo::CAnyContainer(is_erasable));
    WriteColor(serializer, Color);
    vemo::CXmlNode* brush = vemo::CXmlNode::CreateNode();
    brush->SetName("BrushFile");
    brush->SetContent(BrushFile);
    node->AddChild(brush);
    WriteCenterPoint(serializer, CenterPoint);
    SerializePoints(serializer, Vec());
    vemo::CXmlNode* uncompressed = vemo::CXmlNode::CreateNode();
    uncompressed->SetName("UncompressedPoints");
    // A serializer of its own makes the vertices go under the UncompressedPoints node instead of
    // beside the drawing's other nodes.
    vemo::CXmlSerializer inner(vemo::CXmlSerializer::kWrite, uncompressed);
    SerializeVertices(&StampPoints, &inner);
    node->AddChild(uncompressed);
    return;
  }
  if (serializer->mode != vemo::CXmlSerializer::kRead) return;

  vemo::CXmlNode* node = serializer->currentNode;
  std::string version;
  if (const vemo::CAnyContainer* v = node->GetAttribute("version")) version = v->Get<std::string>();
  if (const vemo::CAnyContainer* e = node->GetAttribute("is_erasable"))
    is_erasable = e->Get<bool>();
  ReadColor(serializer, &Color);
  // In a file below 1.2.0 a BrushFile node is ignored, and the object keeps the brush name it
  // already has.
  if (CompareVersionTexts(version, kFirstBrushFileVersion) >= 0 &&
      serializer->HasChild("BrushFile")) {
    const vemo::CXmlNode* brush = serializer->GetChild("BrushFile");
    if (brush != nullptr) BrushFile = ConfineDataFileName(brush->GetContent(), kDefaultBrushFile);
  }
  // The old stamps must go before the version test, because the legacy branch returns without
  // reading any and would leave them beside the new path.
  BodyTransform.reset();
  StampPoints.clear();

  if (CompareVersionTexts(version, kFirstUnshiftedVersion) < 0) {
    ReadCenterPoint(
        serializer, &CenterPoint,
        vemo::CVector2<int>(static_cast<int>(kLegacyOffset.x), static_cast<int>(kLegacyOffset.y)));
    SerializePoints(serializer, kLegacyOffset);
    return;
  }
  ReadCenterPoint(serializer, &CenterPoint, vemo::CVector2<int>());
  SerializePoints(serializer, Vec());
  if (serializer->HasChild("UncompressedPoints")) {
    vemo::CXmlNode* uncompressed = serializer->GetChild("UncompressedPoints");
    if (uncompressed != nullptr) {
      vemo::CXmlSerializer inner(vemo::CXmlSerializer::kRead, uncompressed);
      SerializeVertices(&StampPoints, &inner);
      // Stamps are filtered by the same limits as the path points, but only after they have been
      // read in full.
      StampPoints.erase(std::remove_if(StampPoints.begin(), StampPoints.end(),
                                       [](const Vec& p) { return !IsAcceptableDrawingPoint(p); }),
                        StampPoints.end());
    }
  }
}

// Writing ignores the offset and stores the points as they are. Reading replaces DrawingPoints,
// adds the offset to each point and renews the bounds, also when there is no Points node and the
// list ends up empty.
void CTazzleDrawingData::SerializePoints(vemo::CXmlSerializer* serializer, const Vec& offset) {
  if (serializer == nullptr) return;
  if (serializer->mode == vemo::CXmlSerializer::kWrite) {
    std::string text;
    Vec lastWritten;
    for (const Vec& p : DrawingPoints) {
      // Thins the path to points at least 1 apart, measured from the last one written so that
      // small moves add up. After 10 on a line, 10.5 is skipped (0.25) and 11.2 is written (1.44).
      if (SquaredDistance(p, lastWritten) >= 1.0f) {
        text += PointToText(p);
        lastWritten = p;
      }
    }
    vemo::CXmlNode* points = vemo::CXmlNode::CreateNode();
    points->SetName("Points");
    vemo::CXmlNode* list = vemo::CXmlNode::CreateNode();
    list->SetName("DrawData");
    list->SetContent(text);
    points->AddChild(list);
    serializer->currentNode->AddChild(points);
    return;
  }
  if (serializer->mode != vemo::CXmlSerializer::kRead) return;
  DrawingPoints.clear();
  if (serializer->HasChild("Points")) {
    const vemo::CXmlNode* points = serializer->GetChild("Points");
    for (int i = 0; points != nullptr && i < points->GetChildCount(); ++i) {
      const vemo::CXmlNode* child = points->GetChild(i);
      // Two layouts are accepted: DrawData holds many points as text, P holds one point in its
      // attributes. Both append in node order.
      if (child->GetName() == "DrawData") {
        AppendPointText(child->GetContent(), offset, &DrawingPoints);
      } else if (child->GetName() == "P") {
        vemo::CLog::GetSingletonPtr()->Warning()
            << "Old .xml file format in use, the newer one is faster and takes much less "
               "diskspace!"
            << std::endl;
        const Vec p = Vec(AttributeOrZero(child, "x"), AttributeOrZero(child, "y")) + offset;
        if (IsAcceptableDrawingPoint(p)) DrawingPoints.push_back(p);
      }
    }
  }
  RecalculateBounds();
}

// Shifts the bounds along with the points, which saves a new scan. The centre is an int and moves
// by the offset cut towards zero: 2.7 moves the points by 2.7 and the centre by 2.
void CTazzleDrawingData::MoveBy(const Vec& offset) {
  for (Vec& p : DrawingPoints) p += offset;
  for (Vec& p : StampPoints) p += offset;
  MinX += offset.x;
  MinY += offset.y;
  MaxX += offset.x;
  MaxY += offset.y;
  // In doubles and saturated: a centre read from a file may be any int.
  CenterPoint.x = TruncToInt(static_cast<double>(CenterPoint.x) + TruncToInt(offset.x));
  CenterPoint.y = TruncToInt(static_cast<double>(CenterPoint.y) + TruncToInt(offset.y));
}

// Covers DrawingPoints only. With no points the minimum stays at 1000000 and the maximum at
// -1000000, an inverted box that a union with other bounds ignores.
void CTazzleDrawingData::RecalculateBounds() {
  MinX = MinY = 1000000.0f;
  MaxX = MaxY = -1000000.0f;
  for (const Vec& p : DrawingPoints) {
    if (p.x < MinX) MinX = p.x;
    if (p.y < MinY) MinY = p.y;
    if (p.x > MaxX) MaxX = p.x;
    if (p.y > MaxY) MaxY = p.y;
  }
}

// Scans the points instead of reading MinX and MinY, so the result is current even after Scale or
// Rotate, which leave those fields alone. Without points the large starting values come back.
Vec CTazzleDrawingData::GetTopLeft() const {
  Vec topLeft(100000000.0f, 10000000.0f);
  for (const Vec& p : DrawingPoints) {
    if (p.x < topLeft.x) topLeft.x = p.x;
    if (p.y < topLeft.y) topLeft.y = p.y;
  }
  return topLeft;
}

void CTazzleDrawingData::Scale(const Vec& scale, const Vec& center) {
  auto scaled = [&](const Vec& p) {
    return Vec(center.x + (p.x - center.x) * scale.x, center.y + (p.y - center.y) * scale.y);
  };
  for (Vec& p : DrawingPoints) p = scaled(p);
  for (Vec& p : StampPoints) p = scaled(p);
  const double tx = TruncToInt(center.x);
  const double ty = TruncToInt(center.y);
  // The integer centre is scaled about the truncated centre, with 0.5 added before the cut. A
  // CenterPoint.x of 15 about 10.7 at scale 1.5 uses 10: 5 * 1.5 + 0.5 = 8, giving 18.
  CenterPoint.x =
      TruncToInt(tx + TruncToInt(static_cast<float>(CenterPoint.x - tx) * scale.x + 0.5f));
  CenterPoint.y =
      TruncToInt(ty + TruncToInt(static_cast<float>(CenterPoint.y - ty) * scale.y + 0.5f));
}

void CTazzleDrawingData::Rotate(float angle, const Vec& center) {
  for (Vec& p : DrawingPoints) p = RotateAbout(p, angle, center);
  for (Vec& p : StampPoints) p = RotateAbout(p, angle, center);
  // The centre point is not turned but set to the rotation centre, rounded: 10.6 becomes 11.
  CenterPoint.x = TruncToInt(center.x + 0.5f);
  CenterPoint.y = TruncToInt(center.y + 0.5f);
}

// Removes the stamps within the radius of a point. The point is first taken into the drawing's
// frame, then tested against the bounds, and only then are stamps made if there are none. The
// bounds must be up to date, since a point outside them ends the call.
void CTazzleDrawingData::EraseAt(const Vec& point, float radius) {
  if (!is_erasable) return;
  Vec q = point;
  if (BodyTransform) {
    // The offset comes before the rotation; in the other order the point would turn about a
    // different place relative to the centre.
    q += Vec(BodyTransform->offsetX, BodyTransform->offsetY);
    if (BodyTransform->angle != 0.0f)
      q = RotateAbout(q, BodyTransform->angle, Vec(BodyTransform->centerX, BodyTransform->centerY));
  }
  // The box is widened by the radius on each side, so a circle that only touches the stroke from
  // outside still counts. Written as a negated conjunction, the test also turns away NaN.
  if (!(MinX - radius <= q.x && q.x < MaxX + radius && MinY - radius <= q.y && q.y < MaxY + radius))
    return;
  if (StampPoints.empty()) {
    // Fewer than two points make no line to stamp, so such a drawing is left alone unless it
    // already has stamps.
    if (DrawingPoints.size() < 2 || g_stampPointMaker == nullptr) return;
    g_stampPointMaker(*this, &StampPoints);
    if (StampPoints.empty()) return;
  }
  // Copied by value, because the loop may overwrite the first stamp while later ones are still
  // compared with it.
  const Vec first = StampPoints.front();
  const float radiusSquared = radius * radius;
  int kept = 0;
  for (size_t i = 0; i < StampPoints.size(); ++i) {
    if (SquaredDistance(StampPoints[i], q) < radiusSquared) {
      // A lone stamp has no neighbour to copy from, so hitting it empties the drawing.
      if (StampPoints.size() == 1) {
        StampPoints.clear();
        DrawingPoints.clear();
        break;
      }
      // A hit stamp is moved onto its neighbour instead of removed, which keeps the list's length
      // and order. Stamps at 0, 10, 20 and 30 erased at 20 with radius 5 become 0, 10, 10, 30. The
      // first takes its successor's place, the others that of the predecessor already dealt with.
      StampPoints[i] = (i == 0) ? StampPoints[1] : StampPoints[i - 1];
    } else if (StampPoints[i] != first) {
      ++kept;
    }
  }
  if (kept == 0) {
    StampPoints.clear();
    DrawingPoints.clear();
  }
}

// ---------------------------------------------------------------------------
// Collection

CTazzleDrawingDataCollection::CTazzleDrawingDataCollection() = default;

CTazzleDrawingDataCollection::CTazzleDrawingDataCollection(
    const CTazzleDrawingDataCollection& other)
    : CTazzleDrawingData(other),
      MoveByOffset(other.MoveByOffset),
      CoordinateRange(other.CoordinateRange) {
  // Children are cloned, not shared, because each collection deletes its own in the destructor.
  for (const CTazzleDrawingData* child : other.Children) {
    CTazzleDrawingData* clone = CloneDrawingData(child);
    if (clone != nullptr) Children.push_back(clone);
  }
}

CTazzleDrawingDataCollection::~CTazzleDrawingDataCollection() {
  for (CTazzleDrawingData* child : Children) delete child;
}

int CTazzleDrawingDataCollection::GetType() const {
  return 2;
}

bool CTazzleDrawingDataCollection::IsEmpty() const {
  return Children.empty();
}

void CTazzleDrawingDataCollection::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  if (serializer->mode == vemo::CXmlSerializer::kWrite) {
    vemo::CXmlNode* moveBy = vemo::CXmlNode::CreateNode();
    moveBy->SetName("MoveBy");
    moveBy->AddAttribute("x", vemo::CAnyContainer(MoveByOffset.x));
    moveBy->AddAttribute("y", vemo::CAnyContainer(MoveByOffset.y));
    serializer->currentNode->AddChild(moveBy);
    // Children emptied by erasing stay in the list and are left out only here, when saving.
    for (CTazzleDrawingData* child : Children)
      if (!child->IsEmpty())
        serializer->currentNode->AddChild(vemo::XmlWriteNode(child, "DrawData"));
    return;
  }
  if (serializer->mode != vemo::CXmlSerializer::kRead) return;
  // The previous children are owned, so they are deleted before the list is cleared; pointers to
  // them held elsewhere end here.
  for (CTazzleDrawingData* child : Children) delete child;
  Children.clear();
  MoveByOffset = vemo::CVector2<int>();
  if (serializer->HasChild("MoveBy")) {
    const vemo::CXmlNode* moveBy = serializer->GetChild("MoveBy");
    if (moveBy != nullptr) {
      if (const vemo::CAnyContainer* x = moveBy->GetAttribute("x")) MoveByOffset.x = x->Get<int>();
      if (const vemo::CAnyContainer* y = moveBy->GetAttribute("y")) MoveByOffset.y = y->Get<int>();
    }
  }
  vemo::CXmlNode* node = serializer->currentNode;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "DrawData") continue;
    // Each DrawData node is read as a single drawing, so the stored form is one level deep.
    auto* drawing = new CTazzleDrawingData();
    vemo::XmlRead<CTazzleDrawingData>(child, drawing);
    Children.push_back(drawing);
  }
}

// Moves the children only; MoveByOffset and the collection's own bounds keep their values.
void CTazzleDrawingDataCollection::MoveBy(const Vec& offset) {
  for (CTazzleDrawingData* child : Children) child->MoveBy(offset);
}

void CTazzleDrawingDataCollection::RecalculateBounds() {
  MinX = MinY = 1000000.0f;
  MaxX = MaxY = -1000000.0f;
  for (CTazzleDrawingData* child : Children) {
    // Each child is brought up to date first, since the union reads its fields. An empty child
    // offers 1000000 and -1000000, which change nothing.
    child->RecalculateBounds();
    MinX = std::min(MinX, child->MinX);
    MinY = std::min(MinY, child->MinY);
    MaxX = std::max(MaxX, child->MaxX);
    MaxY = std::max(MaxY, child->MaxY);
  }
}

Vec CTazzleDrawingDataCollection::GetTopLeft() const {
  // An empty child reports 100000000 and 10000000, both above these starting values, so it never
  // wins the comparison.
  Vec topLeft(1000000.0f, 100000.0f);
  for (const CTazzleDrawingData* child : Children) {
    const Vec t = child->GetTopLeft();
    if (t.x < topLeft.x) topLeft.x = t.x;
    if (t.y < topLeft.y) topLeft.y = t.y;
  }
  return topLeft;
}

void CTazzleDrawingDataCollection::Scale(const Vec& scale, const Vec& center) {
  for (CTazzleDrawingData* child : Children) child->Scale(scale, center);
}

void CTazzleDrawingDataCollection::Rotate(float angle, const Vec& center) {
  for (CTazzleDrawingData* child : Children) child->Rotate(angle, center);
}

void CTazzleDrawingDataCollection::EraseAt(const Vec& point, float radius) {
  // The body transform a graphics bridge attaches to a body's strokes takes
  // the screen point into the strokes' own frame first.
  Vec q = point;
  if (BodyTransform) {
    q += Vec(BodyTransform->offsetX, BodyTransform->offsetY);
    if (BodyTransform->angle != 0.0f)
      q = RotateAbout(q, BodyTransform->angle, Vec(BodyTransform->centerX, BodyTransform->centerY));
  }
  // Each child then applies a transform of its own, if it has one, and does its own bounds test;
  // none is made for the collection as a whole.
  for (CTazzleDrawingData* child : Children) child->EraseAt(q, radius);
}

// Ownership follows the result: after true the collection has taken over or consumed the drawing,
// after false the caller still owns it and must delete it.
bool CTazzleDrawingDataCollection::AddDrawing(CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return false;
  if (drawing->GetType() == 2) {
    auto* collection = static_cast<CTazzleDrawingDataCollection*>(drawing);
    // A collection is flattened: clones of its children are added one by one, and the source is
    // deleted, so the passed pointer is no longer valid. The result is true even if some clones
    // were refused and deleted.
    for (const CTazzleDrawingData* child : collection->Children) {
      CTazzleDrawingData* clone = CloneDrawingData(child);
      if (!AddDrawing(clone)) delete clone;
    }
    delete collection;
    return true;
  }
  if (drawing->GetType() != 1 || drawing->DrawingPoints.empty()) return false;
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  // Only the first point's x is held against the ranges, whereas the finiteness test goes through
  // both point lists.
  const float x = drawing->DrawingPoints.front().x;
  const bool notFinite =
      HasUnsafeCoordinate(drawing->DrawingPoints) || HasUnsafeCoordinate(drawing->StampPoints);
  const CDrawingCoordinateRange& range = CoordinateRange;
  // Two ranges act apart: outside the expected one the drawing is only logged, outside the kept
  // one it is refused as well. A coordinate that is not finite triggers both.
  if (notFinite || x < range.expectedLow || x > range.expectedHigh)
    log->Error() << "Level structure corrupted contains #ind elements" << std::endl;
  if (notFinite || x < range.keptLow || x > range.keptHigh) {
    log->Error() << "Skipping this drawing for safty" << std::endl;
    return false;
  }
  Children.push_back(drawing);
  return true;
}

void CTazzleDrawingDataCollection::RemoveErasable(CTazzleDrawingDataCollection* collection) {
  if (collection == nullptr) return;
  // The survivors keep their order. Deleting a child also finishes its slow drawers, and pointers
  // to it held elsewhere become invalid.
  std::vector<CTazzleDrawingData*> kept;
  for (CTazzleDrawingData* child : collection->Children) {
    if (child->is_erasable)
      delete child;
    else
      kept.push_back(child);
  }
  collection->Children.swap(kept);
}

// ---------------------------------------------------------------------------
// Free functions

CTazzleDrawingData* CloneDrawingData(const CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return nullptr;
  // Copying through the real class keeps a collection's children, which its copy constructor
  // clones by calling back here. The caller owns the result.
  switch (drawing->GetType()) {
    case 2:
      return new CTazzleDrawingDataCollection(
          *static_cast<const CTazzleDrawingDataCollection*>(drawing));
    case 1:
      return new CTazzleDrawingData(*drawing);
    default:
      return nullptr;
  }
}

void EraseAlongPath(CTazzleDrawingData* drawing, const std::vector<Vec>& path, float radius,
                    float step) {
  if (drawing == nullptr || path.size() < 2) return;
  for (size_t i = 1; i < path.size(); ++i) {
    const Vec& from = path[i - 1];
    const Vec delta = path[i] - from;
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    // The first test catches a segment shorter than the step, including one of length zero that
    // could not be divided by below, and a NaN step. The second catches a step of zero or less,
    // with which the loop would not end.
    if (!(step <= length) || !(step > 0.0f)) {
      // A step longer than the segment (or no usable step) erases once at
      // its start.
      drawing->EraseAt(from, radius);
      continue;
    }
    const Vec direction(delta.x / length, delta.y / length);
    Vec position = from;
    // The position advances before erasing, so the segment's start is left out and the last spot
    // may lie past its end: length 10 with step 4 erases at 4, 8 and 12.
    for (float left = length; left > 0.0f; left -= step) {
      position += direction * step;
      drawing->EraseAt(position, radius);
    }
  }
}

void RandomizeDrawingData(CTazzleDrawingData* drawing, float amount) {
  if (drawing == nullptr) return;
  if (drawing->GetType() == 2) {
    for (CTazzleDrawingData* child : static_cast<CTazzleDrawingDataCollection*>(drawing)->Children)
      RandomizeDrawingData(child, amount);
    return;
  }
  if (drawing->GetType() != 1) return;
  // Path points are shaken independently, each by up to the amount on both axes.
  for (Vec& p : drawing->DrawingPoints) {
    p.y += vemo::RandomFloat(-amount, amount);
    p.x += vemo::RandomFloat(-amount, amount);
  }
  const float low = -amount;
  const float high = amount;
  // Stamps share a wandering offset instead. It changes by at most a tenth of the amount per stamp
  // and is held within the amount, so neighbours stay close: with 5, steps reach 0.5 and the total
  // 5.
  float wx = 0.0f;
  float wy = 0.0f;
  for (Vec& p : drawing->StampPoints) {
    // The min and max keep the clamp's limits in order when the amount is negative, as std::clamp
    // requires.
    wy = std::clamp(wy + vemo::RandomFloat(-0.1f * amount, 0.1f * amount), std::min(low, high),
                    std::max(low, high));
    wx = std::clamp(wx + vemo::RandomFloat(-0.1f * amount, 0.1f * amount), std::min(low, high),
                    std::max(low, high));
    p.x += wx;
    p.y += wy;
  }
}

// Both lists are turned together so that they still run the same way. Slow drawing goes from front
// to back, so the stroke then appears from its other end.
void ReverseDrawingData(CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return;
  std::reverse(drawing->DrawingPoints.begin(), drawing->DrawingPoints.end());
  std::reverse(drawing->StampPoints.begin(), drawing->StampPoints.end());
}

// Makes a drawing of a single point and no stamps, which the caller owns.
CTazzleDrawingData* CreateEraserDrawingData(const vemo::CVector2<int>& point) {
  auto* drawing = new CTazzleDrawingData();
  drawing->DrawingPoints.push_back(Vec(static_cast<float>(point.x), static_cast<float>(point.y)));
  drawing->Color = vemo::CColor<unsigned char>(0, 0, 0, 0);
  return drawing;
}

}  // namespace tazzle
