/*
 * Gathers the points of a stroke into two thinned lists and moves them to and from XML text.
 * AddPoint updates the extremes first, then hands the same whole-pixel point to Offer twice, once
 * for each list with its own thresholds. Offer looks only at the last two points kept, so thinning
 * works while the stroke is still growing. Serialize goes through BindPointList to
 * SerializePoints, where PointsToText and TextToPoints are counterparts, so a change of separators
 * must be made in both.
 */
#include "tazzle_full/drawing/cmousepath.h"

#include <cmath>
#include <limits>
#include <string>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/utils/string/textform.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr float kLargest = std::numeric_limits<float>::max();
// numeric_limits<float>::min() would be the smallest positive float, so the lowest value is
// written as the negated maximum.
constexpr float kLowest = -std::numeric_limits<float>::max();

float Dot(const Vec& a, const Vec& b) {
  return a.x * b.x + a.y * b.y;
}
float LengthSquared(const Vec& v) {
  return Dot(v, v);
}

// Offers p to one polyline: dropped when it is within `plot` of the last
// point, replacing the last point when that lay within `change` of the line
// from the point before it to p, appended otherwise. `scaleLongSteps` lowers
// the replacement threshold for long steps (the coarse list).
void Offer(std::vector<Vec>& points, const Vec& p, float plot, float change, bool scaleLongSteps) {
  // The first two points go in unchecked, because the replacement test needs a point before the
  // last one.
  if (points.size() < 2) {
    points.push_back(p);
    return;
  }
  Vec& last = points[points.size() - 1];
  const Vec& prev = points[points.size() - 2];
  // The step is squared, so both thresholds are in squared pixels: a plot of 9 drops points up to
  // 3 pixels away.
  const float step = LengthSquared(p - last);
  if (step <= plot) return;
  const float e2 = SquaredDistanceToSegment(prev, p, last);
  float threshold = change;
  if (scaleLongSteps) {
    // Takes effect once step exceeds 90 * plot and lowers the threshold by at most a tenth. With
    // plot 4 and step 720, r is 0.5 and the threshold becomes 0.95 * change.
    const float r = 90.0f * plot / step;
    if (r < 1.0f) threshold = change * (r + 9.0f) * 0.1f;
  }
  if (e2 <= threshold)
    last = p;
  else
    points.push_back(p);
}

std::string PointsToText(const std::vector<Vec>& points) {
  std::string text;
  for (const Vec& p : points) {
    text += vemo::ValueToText(static_cast<double>(p.x));
    text += ",";
    text += vemo::ValueToText(static_cast<double>(p.y));
    text += ";";
  }
  return text;
}

std::vector<std::string> SplitDroppingEmpty(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (c == separator) {
      // Runs of separators and a closing one yield no part, so "3,4;5,6;" gives two parts, not
      // three.
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// A field that is not a number reads as 0.
float FieldToFloat(const std::string& field) {
  float value = 0.0f;
  vemo::ReadValueFromText(field, value);
  return value;
}

void TextToPoints(const std::string& text, std::vector<Vec>& points) {
  for (const std::string& part : SplitDroppingEmpty(text, ';')) {
    const std::vector<std::string> fields = SplitDroppingEmpty(part, ',');
    // A part with one field, such as "7" or ",7", is skipped as a whole; fields after the second
    // are ignored.
    if (fields.size() < 2) continue;
    points.emplace_back(FieldToFloat(fields[0]), FieldToFloat(fields[1]));
  }
}

// A point list as the child element `name` holding one "PData".
void BindPointList(vemo::CXmlSerializer* s, const char* name, std::vector<Vec>& points) {
  if (s->IsWriting()) {
    s->BeginNode(name);
    CMousePath::SerializePoints(points, s);
    s->EndNode(name);
  } else if (s->IsReading() && s->HasChild(name)) {
    // The inner reader is rooted at the named child, so that SerializePoints looks for "PData"
    // there. When the child is absent the list stays as it was.
    vemo::CXmlSerializer inner(vemo::CXmlSerializer::kRead, s->GetChild(name));
    CMousePath::SerializePoints(points, &inner);
  }
}

}  // namespace

float SquaredDistanceToSegment(const Vec& a, const Vec& b, const Vec& point) {
  const Vec d = b - a;
  const float length = std::sqrt(LengthSquared(d));
  // When a equals b, u stays zero and t and length are both 0, so the last return gives the
  // distance to a without dividing by zero.
  const Vec u = length != 0.0f ? Vec(d.x / length, d.y / length) : d;
  const float t = Dot(point - a, u);
  if (t < 0.0f) return LengthSquared(point - a);
  if (t > length) return LengthSquared(point - b);
  return LengthSquared(a + u * t - point);
}

CMousePath::CMousePath() : StartPin(nullptr) {
  ResetExtremes();
}

CMousePath::~CMousePath() = default;

void CMousePath::ResetExtremes() {
  // Each compared coordinate starts at the far end of the float range, so the first point added
  // replaces all four extremes and both box corners.
  PLeft = Vec(kLargest, 0.0f);
  PRight = Vec(kLowest, 0.0f);
  PTop = Vec(0.0f, kLargest);
  PBottom = Vec(0.0f, kLowest);
  RectMin = Vec(kLargest, kLargest);
  RectMax = Vec(kLowest, kLowest);
}

void CMousePath::Clear() {
  PathPoints.clear();
  SimplifiedPathPoints.clear();
  ResetExtremes();
  StartPin = nullptr;
}

bool CMousePath::IsEmpty() const {
  return PathPoints.empty() || SimplifiedPathPoints.empty();
}

void CMousePath::AddPoint(Vec point) {
  const Vec p(static_cast<float>(TruncToInt(point.x)), static_cast<float>(TruncToInt(point.y)));

  // Ties differ by side: right and bottom take the newest point, left and top keep the oldest. A
  // vertical stroke at x = 5 thus has its first point as PLeft and its last as PRight.
  if (p.x >= PRight.x) PRight = p;
  if (p.x < PLeft.x) PLeft = p;
  if (p.y >= PBottom.y) PBottom = p;
  if (p.y < PTop.y) PTop = p;
  if (p.x < RectMin.x) RectMin.x = p.x;
  if (p.y < RectMin.y) RectMin.y = p.y;
  if (p.x > RectMax.x) RectMax.x = p.x;
  if (p.y > RectMax.y) RectMax.y = p.y;

  const COptionsGameplay* options = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  Offer(PathPoints, p, options->highDetailPixelPlot, options->highDetailPixelChange, false);
  Offer(SimplifiedPathPoints, p, options->lowDetailPixelPlot, options->lowDetailPixelChange, true);
}

void CMousePath::Serialize(vemo::CXmlSerializer* s) {
  if (s == nullptr || (!s->IsReading() && !s->IsWriting())) return;
  vemo::XmlBindObject(s, "RectMin", &RectMin);
  vemo::XmlBindObject(s, "RectMax", &RectMax);
  vemo::XmlBindObject(s, "PLeft", &PLeft);
  vemo::XmlBindObject(s, "PRight", &PRight);
  vemo::XmlBindObject(s, "PTop", &PTop);
  vemo::XmlBindObject(s, "PBottom", &PBottom);
  BindPointList(s, "PathPoints", PathPoints);
  BindPointList(s, "SimplifiedPathPoints", SimplifiedPathPoints);
}

void CMousePath::SerializePoints(std::vector<Vec>& points, vemo::CXmlSerializer* s) {
  if (s == nullptr) return;
  if (s->IsWriting()) {
    vemo::CXmlNode* data = vemo::CXmlNode::CreateNode();
    data->SetName("PData");
    data->SetContent(PointsToText(points));
    s->currentNode->AddChild(data);
  } else if (s->IsReading()) {
    const vemo::CXmlNode* data = s->HasChild("PData") ? s->GetChild("PData") : nullptr;
    if (data != nullptr) TextToPoints(data->GetContent(), points);
  }
}

}  // namespace tazzle
