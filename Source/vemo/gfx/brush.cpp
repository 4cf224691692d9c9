/*
 * Places stamps at equal distances along a stroke that arrives as separate segments, and reads or
 * writes the brush description. BrushLine and BrushLinePoints walk a segment in the same way: they
 * first use up the distance left over from the segment before, then advance by whole steps, and
 * store the rest for the next call. The dash phase moves on with the distance and decides whether
 * a position gets a stamp or falls into a gap. Reading a description rebuilds the image list,
 * derives the stamp extent from it and clears the stroke state.
 */
#include "vemo/gfx/brush.h"

#include <cmath>

#include "vemo/gfx/sprite.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlfile.h"

namespace vemo {

namespace {

// The brush type is the index into this table, so the order must follow the brush type values.
const char* const kTypeNames[] = {"brush_tazzle", "brush_normal_alpha", "brush_eraser"};

std::string TypeName(int32_t type) {
  if (type < kBrushTazzle || type > kBrushEraser) return std::string();
  return kTypeNames[type];
}

int32_t TypeFromName(const std::string& name) {
  for (int32_t type = kBrushTazzle; type <= kBrushEraser; ++type)
    if (name == kTypeNames[type]) return type;
  return kBrushTazzle;
}

int RoundToInt(float value) {
  return static_cast<int>(value + 0.5f);
}

// The segment's length and direction (0, 0 for a point).
struct CSegment {
  CVector2<float> start;
  CVector2<float> direction;
  float length = 0.0f;
};

CSegment MakeSegment(const CVector2<int>& start, const CVector2<int>& end) {
  CSegment segment;
  segment.start = CVector2<float>(static_cast<float>(start.x), static_cast<float>(start.y));
  // Each coordinate becomes a float before the subtraction, so far apart points cannot overflow an
  // int. From (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8).
  const float dx = static_cast<float>(end.x) - static_cast<float>(start.x);
  const float dy = static_cast<float>(end.y) - static_cast<float>(start.y);
  segment.length = std::sqrt(dx * dx + dy * dy);
  if (segment.length > 0.0f)
    segment.direction = CVector2<float>(dx / segment.length, dy / segment.length);
  return segment;
}

// The scatter of one position: y is drawn before x.
CVector2<float> DrawScatter(const CVector2<float>& scatter) {
  // The two draws stay separate statements because their order fixes which random number goes to
  // which axis; swapping them changes a seeded stroke.
  const float ry = RandomFloat(-scatter.y, scatter.y);
  const float rx = RandomFloat(-scatter.x, scatter.x);
  return CVector2<float>(rx, ry);
}

bool HasStampableImage(const CBrush* brush) {
  return brush != nullptr && brush->GetCurrentImage() != nullptr;
}

}  // namespace

CBrush::CBrush() : myCurrentImage(static_cast<CBrushImage*>(nullptr)) {}

CBrush::~CBrush() {
  myImages.clear();
  myCurrentImage = CSmartPtr<CBrushImage>();
}

void CBrush::SetColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  myColor = CColor<unsigned char>(r, g, b, a == 0 ? 255 : a);
}

CVector2<int> CBrush::GetHalfSize() const {
  return CVector2<int>(RoundToInt(myWidth * 0.5f), RoundToInt(myHeight * 0.5f));
}

int CBrush::GetRadius() const {
  const CVector2<int> half = GetHalfSize();
  return half.x > half.y ? half.x : half.y;
}

CVector2<int> CBrush::GetSize() const {
  return CVector2<int>(RoundToInt(myWidth), RoundToInt(myHeight));
}

float CBrush::GetStampDistance() const {
  return Repeat > 0.0f ? Repeat : 1.0f;
}

void CBrush::PickImage() {
  if (myImages.empty()) return;
  const int index = RandomInt(0, static_cast<int>(myImages.size()) - 1);
  myCurrentImage = myImages[static_cast<std::size_t>(index)];
}

void CBrush::ApplyDash() {
  // A phase above 0 means stamping, one at or below 0 a gap. With Spacing 10, a phase of 12 drops
  // to -8, and stamps resume once more than 8 further units have been travelled. A Spacing of 0
  // leaves the phase alone, which gives an unbroken line.
  if (Spacing == 0.0f || !(myStrokePhase > Spacing)) return;
  myStrokePhase -= 2.0f * Spacing;
  if (myStrokePhase > 0.0f) myStrokePhase = 2.0f * Spacing;
}

void CBrush::TurnToward(const CVector2<float>& step) {
  const float length = std::sqrt(step.x * step.x + step.y * step.y);
  CVector2<float> n;
  if (length > 0.0f) n = CVector2<float>(step.x / length, step.y / length);
  float angle = std::atan2(n.y, n.x);
  // A last angle of 0 counts as no angle yet, so the first turn goes straight to the direction of
  // travel without the limit.
  if (myLastAngle != 0.0f) {
    // Leaving early on a tiny change saves SetRotation from building a new turned map.
    if (angle == myLastAngle || std::fabs(myLastAngle - angle) < 0.005f) return;
    float diff = angle - myLastAngle;
    // Takes the shorter way round the circle. From -3.0 to 3.0 the difference of 6.0 becomes about
    // -0.283, which the limit below then cuts to -0.2.
    if (std::fabs(diff) > 3.1415925f) {
      if (diff > 0.0f)
        diff -= 6.283185f;
      else if (diff < 0.0f)
        diff += 6.283185f;
    }
    if (std::fabs(diff) > myMaximumTurn) diff = diff >= 0.0f ? myMaximumTurn : -myMaximumTurn;
    angle = myLastAngle + diff;
  }
  myLastAngle = angle;
  myCurrentImage->SetRotation(angle);
}

void BrushStamp(const CVector2<int>& point, CBrush* brush, CSprite* target) {
  if (target == nullptr || !HasStampableImage(brush)) return;
  CBrushImage* image = brush->myCurrentImage.Get();
  const CColor<unsigned char>& color = brush->myColor;
  // The colour is set before every stamp because each image holds its own, and the current image
  // can change from stamp to stamp.
  image->SetColor(color.r, color.g, color.b, color.a);
  image->SetPosition(point.x, point.y);
  image->StampOn(target);
  target->MarkDirty();
  // This turn lands on the image that has just been stamped, so it can show at the earliest when
  // that image is stamped again.
  if (brush->AngleJitter != 0.0f)
    image->SetRotation(RandomFloat(0.0f, brush->AngleJitter * 360.0f));
  brush->PickImage();
}

void BrushLine(const CVector2<int>& start, const CVector2<int>& end, CBrush* brush,
               CSprite* target) {
  if (!HasStampableImage(brush)) return;
  const float repeat = brush->GetStampDistance();
  const CSegment segment = MakeSegment(start, end);
  // The way still to go before the next stamp. With a distance of 10 between stamps and 4 already
  // covered, a segment of length 25 is stamped at 6 and 16, and the last 9 units are carried over,
  // so the next segment needs only 1.
  const float need = repeat - brush->myDistanceSinceLastStamp;
  // A segment too short to reach the next stamp only adds its length to both counters. If it ends
  // exactly at the stamp position, the stamp is still made.
  if (need > segment.length) {
    brush->myDistanceSinceLastStamp += segment.length;
    brush->myStrokePhase += segment.length;
    return;
  }
  CVector2<float> p(segment.start.x + need * segment.direction.x,
                    segment.start.y + need * segment.direction.y);
  // Scatter is drawn before the dash test, so positions inside a gap use up random numbers as
  // well.
  CVector2<float> r = DrawScatter(brush->ScatterVector);
  brush->myStrokePhase += need;
  if (brush->myStrokePhase > 0.0f)
    BrushStamp(
        CVector2<int>(static_cast<int>(r.x + p.x + 0.5f), static_cast<int>(r.y + p.y + 0.5f)),
        brush, target);
  brush->ApplyDash();
  float remaining = segment.length - need;
  brush->myDistanceSinceLastStamp = 0.0f;
  const CVector2<float> step(segment.direction.x * repeat, segment.direction.y * repeat);
  brush->PickImage();
  // The stamp fell on the end of the segment, and the distance was already set to 0 above, so
  // nothing is carried over.
  if (remaining <= 0.0f) return;
  while (repeat <= remaining) {
    p = CVector2<float>(p.x + step.x, p.y + step.y);
    r = DrawScatter(brush->ScatterVector);
    brush->myStrokePhase += repeat;
    // The turn must come before the stamp so that the stamp shows it. TurnToward uses the current
    // image without a check, hence the test here.
    if (brush->RotateBasedOnVelocity && brush->myCurrentImage.Get() != nullptr)
      brush->TurnToward(step);
    if (brush->myStrokePhase > 0.0f)
      BrushStamp(
          CVector2<int>(static_cast<int>(r.x + p.x + 0.5f), static_cast<int>(r.y + p.y + 0.5f)),
          brush, target);
    brush->ApplyDash();
    const float left = remaining - repeat;
    if (left <= 0.0f) return;
    // A step too small to shorten what is left ends the segment here.
    if (!(left < remaining)) break;
    remaining = left;
  }
  // What lies behind the last position goes into both counters, which keeps the stamp distance and
  // the dashes even across a corner between two segments.
  brush->myDistanceSinceLastStamp = remaining;
  brush->myStrokePhase += remaining;
}

// Moves the distance, the dash phase and the current image on just as a real stroke does. A caller
// who only wants to look ahead must save the stroke state first and put it back with
// SetStrokeState; that call does not bring back the current image.
void BrushLinePoints(const CVector2<int>& start, const CVector2<int>& end, CBrush* brush,
                     std::vector<CVector2<float>>* points) {
  if (points == nullptr || !HasStampableImage(brush)) return;
  const float repeat = brush->GetStampDistance();
  const CSegment segment = MakeSegment(start, end);
  const float need = repeat - brush->myDistanceSinceLastStamp;
  if (need > segment.length) {
    brush->myDistanceSinceLastStamp += segment.length;
    brush->myStrokePhase += segment.length;
    return;
  }
  CVector2<float> p(segment.start.x + need * segment.direction.x,
                    segment.start.y + need * segment.direction.y);
  brush->myStrokePhase += need;
  CVector2<float> r = DrawScatter(brush->ScatterVector);
  // Positions inside a dash gap give no point, so the list can be shorter than the segment's
  // length suggests.
  if (brush->myStrokePhase > 0.0f) points->push_back(CVector2<float>(p.x + r.x, p.y + r.y));
  brush->ApplyDash();
  float remaining = segment.length - need;
  brush->myDistanceSinceLastStamp = 0.0f;
  const CVector2<float> step(segment.direction.x * repeat, segment.direction.y * repeat);
  brush->PickImage();
  if (remaining <= 0.0f) return;
  while (repeat <= remaining) {
    p = CVector2<float>(p.x + step.x, p.y + step.y);
    brush->myStrokePhase += repeat;
    r = DrawScatter(brush->ScatterVector);
    if (brush->myStrokePhase > 0.0f) points->push_back(CVector2<float>(p.x + r.x, p.y + r.y));
    brush->ApplyDash();
    const float left = remaining - repeat;
    if (left <= 0.0f) return;
    if (!(left < remaining)) break;
    remaining = left;
  }
  brush->myDistanceSinceLastStamp = remaining;
  brush->myStrokePhase += remaining;
}

void CBrush::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  CXmlNode* node = serializer->currentNode;
  if (serializer->mode == CXmlSerializer::kWrite) {
    std::string type = TypeName(myBrushType);
    myBrushType = TypeFromName(type);
    node->AddAttribute("type", CAnyContainer(type));
    for (CSmartPtr<CBrushImage>& image : myImages) {
      CXmlNode* child = CXmlNode::CreateNode();
      child->SetName("BrushImage");
      CXmlSerializer writer(CXmlSerializer::kWrite, child);
      XmlSerialize(&writer, &image);
      node->AddChild(child);
    }
    XmlBindObject(serializer, "ScatterVector", &ScatterVector);
    XmlBindValue(serializer, "AngleJitter", &AngleJitter);
    XmlBindValue(serializer, "Repeat", &Repeat);
    XmlBindValue(serializer, "Spacing", &Spacing);
    XmlBindValue(serializer, "RotateBasedOnVelocity", &RotateBasedOnVelocity);
    return;
  }
  if (serializer->mode != CXmlSerializer::kRead) return;

  // The present type is the default, so a description without the attribute keeps it, while an
  // unknown name becomes kBrushTazzle.
  std::string type = TypeName(myBrushType);
  if (const CAnyContainer* attribute = node->GetAttribute("type"))
    type = attribute->Get<std::string>();
  myBrushType = TypeFromName(type);

  // The list is emptied first, so reading into a brush already in use replaces its images instead
  // of adding to them.
  myImages.clear();
  int32_t largestWidth = 0;
  int32_t largestHeight = 0;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    if (child->GetName() != "BrushImage") continue;
    CSmartPtr<CBrushImage> image;
    XmlRead(child, &image);
    if (image.Get() == nullptr) continue;  // its stamp image could not be loaded
    // Width and height are compared separately, so the two largest values may come from different
    // images.
    largestWidth = std::max(largestWidth, image->GetWidth());
    largestHeight = std::max(largestHeight, image->GetHeight());
    myImages.push_back(image);
  }
  const float w = static_cast<float>(largestWidth);
  const float h = static_cast<float>(largestHeight);
  // The diagonal covers an image at any angle about its centre: 30 x 40 gives 50 for both width
  // and height.
  myWidth = myHeight = myImages.empty() ? 0.0f : std::sqrt(w * w + h * h);
  myCurrentImage = myImages.empty() ? CSmartPtr<CBrushImage>() : myImages.front();
  IColorMixer* mixer = GetColorMixer(myBrushType);
  // A newly made image starts with the tazzle mixer, so the mixer for the type read above has to
  // be set on each one.
  for (CSmartPtr<CBrushImage>& image : myImages) image->SetMixer(mixer);

  XmlBindObject(serializer, "ScatterVector", &ScatterVector);
  XmlBindValue(serializer, "AngleJitter", &AngleJitter);
  XmlBindValue(serializer, "Repeat", &Repeat);
  XmlBindValue(serializer, "Spacing", &Spacing);
  XmlBindValue(serializer, "RotateBasedOnVelocity", &RotateBasedOnVelocity);

  myStrokePhase = 0.0f;
  myDistanceSinceLastStamp = 0.0f;
  myLastAngle = 0.0f;
  // This must follow both the diagonal and the reading of ScatterVector; with a diagonal of 50 and
  // a scatter of 5 the width becomes 55.
  myWidth += ScatterVector.x;
  myHeight += ScatterVector.y;

  // Written as a negated test so that a NaN is reported too, in line with GetStampDistance, which
  // also falls back to 1 for it.
  if (!(Repeat > 0.0f)) {
    CLog::GetSingletonPtr()->Warning()
        << "Brush: \"Repeat\" is " << Repeat
        << " (it must be above 0); the brush stamps every 1 pixel" << std::endl;
  }
}

CBrush* LoadBrush(const std::string& fileName) {
  auto* brush = new CBrush();
  CXmlNode* root = XmlParseFileToTree(fileName);
  XmlRead(root, brush);
  // The tree is deleted as soon as the read is done, so nothing in the brush may point into it.
  CXmlNode::DeleteNode(root);
  return brush;
}

}  // namespace vemo
