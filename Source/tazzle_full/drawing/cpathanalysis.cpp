/*
 * Decides which shape a stroke stands for by drawing it into a grid and measuring how well simple
 * shapes overlap it. The order in AnalyzeMousePath matters: orientation comes before the centroid,
 * the centroid before the outline and circle candidates, and the stroke's own fill before anything
 * is counted against the grid. CGridFrame carries the mapping from pixels to cells, which the
 * stroke, the polygons, the circle and the rays share. Candidates are made in pixels, stored in
 * world units and turned back into pixels by CoverageOf for counting. GuessShapeKind either ends
 * the analysis early or only shifts the candidates' weights.
 */
#include "tazzle_full/drawing/cpathanalysis.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "tazzle_full/drawing/ccoveragegrid.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/math/geometry.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr float kPi = 3.1415925f;
constexpr float kTwoPi = 6.283185f;
// The grid's longer side spans this many cells (plus one).
constexpr float kGridCells = 200.0f;
// Candidate polygons with more points than this get no score.
constexpr size_t kLargestPolygon = 99;
// A ray walks at most this many cells; a stroke's grid is 201 cells a side,
// so only paths read from damaged files ever reach it.
constexpr int kLongestRay = 100000;

float Length(const Vec& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// atan2 of the unit vector along v; atan2(0, 0) for a zero vector.
float DirectionAngle(const Vec& v) {
  const float length = Length(v);
  if (length == 0.0f) return std::atan2(0.0f, 0.0f);
  return std::atan2(v.y / length, v.x / length);
}

// Twice the signed area of the closed polygon, the edge from last to first included. The square
// (0,0), (2,0), (2,2), (0,2) gives 0 + 4 + 4 + 0 = 8 for an area of 4; the reverse order gives -8.
float CrossSum(const std::vector<Vec>& points) {
  float sum = 0.0f;
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    const Vec& a = points[i];
    const Vec& b = points[(i + 1) % n];
    sum += a.x * b.y - a.y * b.x;
  }
  return sum;
}

CShapeDescription OutlineResult(const CAnalysedPath& path, int32_t type) {
  CShapeDescription d;
  d.Type = type;
  // The centre must be set before SetPoints, which adds it to each offset when it widens the
  // bounds.
  d.SetCentreFromScreen(path.Centroid);
  std::vector<Vec> offsets;
  offsets.reserve(path.SimplifiedPathPoints.size());
  for (const Vec& p : path.SimplifiedPathPoints) offsets.push_back(p - path.Centroid);
  d.SetPoints(offsets);
  return d;
}

// The crossing of the segments a1-a2 and b1-b2, ends included; parallel
// segments do not cross.
bool SegmentsCross(const Vec& a1, const Vec& a2, const Vec& b1, const Vec& b2, Vec& crossing) {
  const Vec r = a2 - a1;
  const Vec s = b2 - b1;
  const float denominator = r.x * s.y - r.y * s.x;
  if (denominator == 0.0f) return false;
  const Vec q = b1 - a1;
  // Solves a1 + r * t = b1 + s * u by cross products. For (0,0)-(4,4) and (0,4)-(4,0) the
  // denominator is -32 and t is -16 / -32 = 0.5, so the crossing is (2,2).
  const float t = (q.x * s.y - q.y * s.x) / denominator;
  const float u = (q.x * r.y - q.y * r.x) / denominator;
  // Written as a negated range test so that NaN also counts as no crossing; `crossing` is then
  // left untouched.
  if (!(t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f)) return false;
  crossing = a1 + r * t;
  return true;
}

// Everything the scoring needs to know about the stroke's grid.
struct CGridFrame {
  Vec rectMin;
  float scale;  // cells per pixel
  int width;
  int height;
};

// A pixel offset from RectMin as a grid vertex, rounded.
int16_t ToGridVertex(float offset, float scale) {
  return TruncToShort(offset * scale + 0.5f);
}

int CoveredPolygon(CCoverageGrid& grid, const CGridFrame& frame, const std::vector<Vec>& pixels) {
  // The arrays hold 100 vertices, so the caller must keep to that. CoverageOf does: a box has 4
  // corners and larger polygons are turned away first.
  int16_t xs[kLargestPolygon + 1];
  int16_t ys[kLargestPolygon + 1];
  const int count = static_cast<int>(pixels.size());
  for (int i = 0; i < count; ++i) {
    xs[i] = ToGridVertex(pixels[i].x - frame.rectMin.x, frame.scale);
    ys[i] = ToGridVertex(pixels[i].y - frame.rectMin.y, frame.scale);
  }
  return CountPolygonCoverage(grid, xs, ys, count, false);
}

// The candidate's covered cells (as a figure in pixels) and its area in
// square pixels; false when the type gets no score.
bool CoverageOf(const CShapeDescription& c, CCoverageGrid& grid, const CGridFrame& frame,
                int& coveredFigure, float& area) {
  const CCamera* camera = CCamera::GetSingletonPtr();
  const Vec ppm = camera->pixelsPerMetre;
  int covered = 0;
  if (c.Type == CShapeDescription::kBox) {
    std::vector<Vec> pixels;
    for (const Vec& corner : c.GetBoxCorners(c.Center, c.Angle))
      pixels.push_back(camera->WorldToScreen(corner));
    covered = CoveredPolygon(grid, frame, pixels);
    // Area is taken from the sides rounded to whole pixels, so the candidate's angle has no part
    // in it.
    area = static_cast<float>(TruncToInt(c.Height * ppm.y + 0.5f)) *
           static_cast<float>(TruncToInt(c.Width * ppm.x + 0.5f));
  } else if (c.Type == CShapeDescription::kPolygon) {
    const std::vector<Vec> points = c.GetPolygonPoints(c.Center, c.Angle);
    if (points.size() > kLargestPolygon) return false;
    std::vector<Vec> pixels;
    std::vector<Vec> relative;
    for (const Vec& p : points) {
      const Vec pixel = camera->WorldToScreen(p);
      pixels.push_back(pixel);
      // The area does not depend on the origin; offsets from RectMin keep the products in CrossSum
      // small, which costs less float precision.
      relative.push_back(pixel - frame.rectMin);
    }
    covered = CoveredPolygon(grid, frame, pixels);
    area = std::fabs(CrossSum(relative) / 2.0f);
  } else if (c.Type == CShapeDescription::kCircle) {
    const int diameter = TruncToInt(c.Width * ppm.x + 0.5f);
    // Rounds half a pixel up, so a diameter of 25 gives a radius of 13. Both the grid radius and
    // the area below build on this rounded value.
    const int radius = TruncToInt(diameter * 0.5f + 0.5f);
    const int gridRadius = TruncToInt(radius * frame.scale);
    const Vec centre = camera->WorldToScreen(c.Center);
    const int gx = TruncToInt((centre.x - TruncToInt(frame.rectMin.x + 0.5f)) * frame.scale);
    const int gy = TruncToInt((centre.y - TruncToInt(frame.rectMin.y + 0.5f)) * frame.scale);
    covered = CountCircleCoverage(grid, gx, gy, gridRadius);
    area = static_cast<float>(radius) * static_cast<float>(radius) * 3.1415925f;
  } else {
    return false;
  }
  // Divided by the scale once, just as the stroke's own figure is, so that the two can be compared
  // directly.
  coveredFigure = TruncToInt(covered / frame.scale + 0.5f);
  return true;
}

// The length in pixels from the first covered cell on the way from `start`
// to the centroid `centre` (both in grid units) back to the centroid; 0 when
// the ray meets nothing.
float CastRay(const CCoverageGrid& grid, const CGridFrame& frame, const Vec& start,
              const Vec& centre) {
  const Vec v = centre - start;
  const float length = Length(v);
  if (!(length > 0.0f) || !std::isfinite(length)) return 0.0f;
  const Vec u(v.x / length, v.y / length);
  const float dominant = std::max(std::fabs(u.x), std::fabs(u.y));
  // Scaled so that the larger component is 1 or -1, moving one full cell along the main axis each
  // time. For a ray of (30,40) the length is 50 and the step (0.75,1), so the centre is reached at
  // k = 40; slanted rays may run past it.
  const Vec step(u.x / dominant, u.y / dominant);
  for (int k = 0; static_cast<float>(k) < length && k < kLongestRay; ++k) {
    const Vec at = start + step * static_cast<float>(k);
    // Rays can start outside the grid, so cells out of range are skipped rather than ending the
    // walk.
    if (!(at.x >= 0.0f && at.y >= 0.0f && at.x < frame.width && at.y < frame.height)) continue;
    const int cx = std::min(std::max(TruncToInt(at.x), 0), frame.width - 1);
    const int cy = std::min(std::max(TruncToInt(at.y), 0), frame.height - 1);
    if (grid.IsCovered(cx, cy)) return Length(at - centre) / frame.scale;
  }
  return 0.0f;
}

CShapeDescription CircleCandidate(const CAnalysedPath& path, const CCoverageGrid& grid,
                                  const CGridFrame& frame) {
  const Vec& c = path.Centroid;
  auto gridPoint = [&](const Vec& p) {
    return Vec((p.x - path.RectMin.x) * frame.scale, (p.y - path.RectMin.y) * frame.scale);
  };
  const Vec centre = gridPoint(c);
  const float rx = std::max(c.x - path.RectMin.x, path.RectMax.x - c.x);
  const float ry = std::max(c.y - path.RectMin.y, path.RectMax.y - c.y);
  // At this radius a circle around the centroid encloses the whole box, so the rays start on or
  // outside its edge.
  const float reach = std::sqrt(rx * rx + ry * ry);

  std::vector<Vec> starts = {path.RectMin, Vec(path.RectMax.x, path.RectMin.y), path.RectMax,
                             Vec(path.RectMin.x, path.RectMax.y)};
  float t = 0.0f;
  for (int i = 0; i < 16; ++i) {
    starts.push_back(Vec(c.x + reach * -std::cos(t), c.y + reach * -std::sin(t)));
    // One sixteenth of a full turn, so the 16 starts are spread evenly around the circle.
    t += 0.392699f;
  }
  float sum = 0.0f;
  for (const Vec& start : starts) sum += CastRay(grid, frame, gridPoint(start), centre);
  // Twice the mean ray length. The 20 is the 4 corners plus the 16 circle points and must change
  // with them. A ray that met nothing still counts as 0 and pulls the mean down.
  const float diameter = 2.0f * sum / 20.0f;
  CShapeDescription circle(c.x, c.y, 0.0f, diameter, diameter);
  circle.Type = CShapeDescription::kCircle;
  return circle;
}

}  // namespace

CShapeDescription AnalyzeMousePath(CAnalysedPath& path) {
  const size_t n = path.PathPoints.size();
  if (n <= 2) return OutlineResult(path, CShapeDescription::kOutline);

  const float orientation = CrossSum(path.PathPoints);
  // Both lists are reversed together to keep them in the same direction. Afterwards the signed
  // area is positive, which the centroid below relies on, since it divides by the absolute area.
  if (!(orientation > 0.0f)) {
    std::reverse(path.PathPoints.begin(), path.PathPoints.end());
    std::reverse(path.SimplifiedPathPoints.begin(), path.SimplifiedPathPoints.end());
  }

  const float area = std::fabs(CrossSum(path.PathPoints) / 2.0f);
  // Returns before the division by area; the outline then uses the Centroid the path already had.
  if (area == 0.0f) return OutlineResult(path, CShapeDescription::kOutline);
  float cx = 0.0f;
  float cy = 0.0f;
  for (size_t i = 0; i < n; ++i) {
    const Vec& a = path.PathPoints[i];
    const Vec& b = path.PathPoints[(i + 1) % n];
    const float cross = a.x * b.y - a.y * b.x;
    cx += (a.x + b.x) * cross;
    cy += (a.y + b.y) * cross;
  }
  // The polygon centroid, each edge weighted by its cross product. For the square from (0,0) to
  // (2,2) both sums are 24 and the area is 4, which gives (1,1).
  path.Centroid = Vec(cx / (6.0f * area), cy / (6.0f * area));

  const CShapeGuess guess = GuessShapeKind(path);
  if (guess.kind == CShapeGuess::kMess) {
    vemo::CLog::GetSingletonPtr()->Debug() << "Found a Mess" << std::endl;
    return OutlineResult(path, CShapeDescription::kOutline);
  }
  if (guess.kind == CShapeGuess::kClosedLine || guess.kind == CShapeGuess::kOpenStroke)
    return OutlineResult(path, CShapeDescription::kOutline);

  // A box of no width or height around points that enclose an area only
  // comes from a damaged file; the grid could not be scaled to it.
  const int w = TruncToInt(path.RectMax.x - path.RectMin.x);
  const int h = TruncToInt(path.RectMax.y - path.RectMin.y);
  if (w <= 0 || h <= 0) return OutlineResult(path, CShapeDescription::kOutline);
  // Fits the longer side to the grid: a box of 400 by 100 pixels has scale 0.5 and a grid of 201
  // by 51 cells.
  const float scale = kGridCells / static_cast<float>(std::max(w, h));
  CGridFrame frame;
  frame.rectMin = path.RectMin;
  frame.scale = scale;
  frame.width = TruncToInt(w * scale + 0.5f) + 1;
  frame.height = TruncToInt(h * scale + 0.5f) + 1;
  CCoverageGrid grid(frame.width, frame.height);

  std::vector<int16_t> xs(n);
  std::vector<int16_t> ys(n);
  for (size_t i = 0; i < n; ++i) {
    xs[i] = TruncToShort((path.PathPoints[i].x - path.RectMin.x) * scale);
    ys[i] = TruncToShort((path.PathPoints[i].y - path.RectMin.y) * scale);
  }
  // The last argument is true here and false for the candidates: this call lays down the cells
  // that later counts and rays are measured against, so it must come first.
  const int strokeCells =
      CountPolygonCoverage(grid, xs.data(), ys.data(), static_cast<int>(n), true);
  const int strokeFigure = TruncToInt(strokeCells / scale);

  std::vector<CShapeDescription> candidates = MakeBoxCandidates(path);
  candidates.push_back(OutlineResult(path, CShapeDescription::kPolygon));
  candidates.push_back(CircleCandidate(path, grid, frame));

  // A strong guess favours its own type without ruling out the others. A box guess with confidence
  // 0.75 multiplies box weights by 1.25. The type comparison needs box and circle to have the same
  // numbers in both enums.
  if (guess.confidence > 0.45f) {
    for (CShapeDescription& c : candidates) {
      if (guess.kind == CShapeGuess::kCircle && c.Type == CShapeDescription::kBox)
        c.Weight *= 0.9f;
      else if (c.Type == guess.kind)
        c.Weight *= guess.confidence / 3.0f + 1.0f;
    }
  }

  // With no covered figure no candidate can score (k / S is not a number).
  int winner = -1;
  float best = 0.0f;
  for (size_t i = 0; strokeFigure != 0 && i < candidates.size(); ++i) {
    CShapeDescription& c = candidates[i];
    int covered = 0;
    float candidateArea = 0.0f;
    if (!CoverageOf(c, grid, frame, covered, candidateArea)) continue;
    if (covered < 1 || !(candidateArea > 0.0f)) continue;
    const int k = std::min(covered, strokeFigure);
    // The share of the stroke covered, less the share of the candidate left unfilled. With a
    // stroke figure of 1000, k = 900 and an area of 1200 this is 0.9 - 0.25 = 0.65 before the
    // weight.
    c.Score = (static_cast<float>(k) / static_cast<float>(strokeFigure) -
               (1.0f - static_cast<float>(k) / candidateArea)) *
              c.Weight;
    // Starting from 0 with a strict comparison, only a positive score can win, and on a tie the
    // earlier candidate stays: boxes first, then the polygon, then the circle.
    if (c.Score > best) {
      best = c.Score;
      winner = static_cast<int>(i);
    }
  }
  // When nothing scored, the caller gets a default description: a box of zero size at the world
  // origin.
  if (winner < 0) return CShapeDescription();
  return candidates[winner];
}

std::vector<CShapeDescription> MakeBoxCandidates(const CAnalysedPath& path) {
  std::vector<CShapeDescription> boxes;
  const Vec& left = path.PLeft;
  const Vec& right = path.PRight;
  const Vec& top = path.PTop;
  const Vec& bottom = path.PBottom;

  // Extremes that meet in pairs within 5 pixels at opposite corners mean a thin slanted stroke,
  // for which upright boxes would be far too large.
  const bool diagonal = (Length(top - right) < 5.0f && Length(bottom - left) < 5.0f) ||
                        (Length(top - left) < 5.0f && Length(bottom - right) < 5.0f);
  if (diagonal) {
    const float length = Length(top - bottom);
    const Vec middle = bottom + (top - bottom) * 0.5f;
    const float angle = DirectionAngle(top - bottom);
    float height = 2.0f;
    for (int i = 0; i < 11; ++i) {
      // Heights grow by half each time, from 2 to about 115 pixels, and the constructor cuts them
      // to whole pixels: 2, 3, 4, 6 and so on.
      boxes.emplace_back(middle.x, middle.y, angle, length + 5.0f, height);
      height *= 1.5f;
    }
  }

  Vec crossing(0.0f, 0.0f);
  if (!SegmentsCross(left, right, top, bottom, crossing)) crossing = Vec(0.0f, 0.0f);

  const float w = path.RectMax.x - path.RectMin.x;
  const float h = path.RectMax.y - path.RectMin.y;
  const Vec centre(path.RectMin.x + w / 2.0f, path.RectMin.y + h / 2.0f);
  float boxW = std::max(w, 2.0f);
  float boxH = std::max(h, 2.0f);
  boxes.emplace_back(centre.x, centre.y, 0.0f, boxW, boxH);
  // Width and height shrink by 5% in turn. A box of 100 by 100 is followed by 95 by 100, then 95
  // by 95, down to about 86 by 86.
  for (int i = 0; i < 3; ++i) {
    boxW *= 0.95f;
    boxes.emplace_back(centre.x, centre.y, 0.0f, boxW, boxH);
    boxH *= 0.95f;
    boxes.emplace_back(centre.x, centre.y, 0.0f, boxW, boxH);
  }

  if (top == bottom || left == right) return boxes;

  // For a tilted rectangle the four extremes are its corners, so lb and tr are opposite sides, as
  // are lt and rb. The first two boxes take the longer side of each pair, the last two the
  // shorter.
  const float lb = Length(left - bottom);
  const float tr = Length(top - right);
  const float lt = Length(left - top);
  const float rb = Length(right - bottom);
  const float p = DirectionAngle(left - bottom);
  const float q = DirectionAngle(left - top);
  const float pi = 3.14159012f;
  auto atLeast5 = [](float size) { return std::max(size, 5.0f); };
  // The width runs along the direction used as the angle, so the q boxes swap the two sizes. The
  // added half turn leaves a rectangle practically the same.
  boxes.emplace_back(crossing.x, crossing.y, p + pi, atLeast5(std::max(lb, tr)),
                     atLeast5(std::max(lt, rb)));
  boxes.emplace_back(crossing.x, crossing.y, q + pi, atLeast5(std::max(lt, rb)),
                     atLeast5(std::max(lb, tr)));
  boxes.emplace_back(crossing.x, crossing.y, p + pi, atLeast5(std::min(lb, tr)),
                     atLeast5(std::min(lt, rb)));
  boxes.emplace_back(crossing.x, crossing.y, q + pi, atLeast5(std::min(lt, rb)),
                     atLeast5(std::min(lb, tr)));
  return boxes;
}

CShapeGuess GuessShapeKind(const CAnalysedPath& path) {
  CShapeGuess guess;
  const std::vector<Vec>& points = path.PathPoints;
  const int n = static_cast<int>(points.size());
  if (n < 3) return guess;

  const float diagonal = Length(path.RectMax - path.RectMin);
  const float w = path.RectMax.x - path.RectMin.x;
  const float h = path.RectMax.y - path.RectMin.y;

  // The loop: the stroke cut at its first self-crossing, searched from the
  // stroke's end backwards.
  std::vector<Vec> loop;
  for (int e = n - 1; e >= 4 && loop.empty(); --e) {
    // Stopping at e - 3 skips neighbouring segments, which touch without a real crossing, and
    // leaves the loop at least three points. With e = 9 and s = 2 the loop is the crossing
    // followed by points 2 to 7.
    for (int s = 1; s <= e - 3; ++s) {
      vemo::CVector2<float> crossing;
      if (vemo::LineIntersectsLine(points[e], points[e - 1], points[s - 1], points[s], crossing)) {
        loop.push_back(crossing);
        for (int i = s; i <= e - 2; ++i) loop.push_back(points[i]);
        break;
      }
    }
  }
  if (loop.empty()) loop = points;
  const int loopCount = static_cast<int>(loop.size());

  int last = loopCount - 1;
  // With the ends closer than a fifth of the diagonal, the closing edge is measured too, giving
  // one more turn and its length. A gap of 15 on a diagonal of 100 qualifies.
  if (diagonal != 0.0f && Length(loop[0] - loop[loopCount - 1]) / diagonal < 0.2f) last = loopCount;
  std::vector<float> turns;
  turns.reserve(last);
  float totalLength = 0.0f;
  for (int i = 0; i < last; ++i) {
    const Vec& p0 = loop[i % loopCount];
    const Vec& p1 = loop[(i + 1) % loopCount];
    const Vec& p2 = loop[(i + 2) % loopCount];
    float turn = DirectionAngle(p0 - p1) - DirectionAngle(p1 - p2);
    // Brings the difference back into half a turn either way: directions 3.0 and -3.0 differ by
    // 6.0, which becomes about -0.28.
    if (turn > kPi)
      turn -= kTwoPi;
    else if (turn < -kPi)
      turn += kTwoPi;
    turns.push_back(turn);
    totalLength += Length(p0 - p1);
  }
  const int turnCount = last;

  int corners = 0;
  int sharp = 0;
  for (float turn : turns) {
    const float a = std::fabs(turn);
    // The two counts overlap: a right angle of about 1.57 is both a corner and sharp, while a near
    // reversal above 2.4 is only sharp.
    if (a > 0.95f && a < 2.4f) ++corners;
    if (a > 1.5f) ++sharp;
  }

  float lineScore = 0.0f;
  if (corners < 2 && diagonal != 0.0f) {
    const float ratio = totalLength / diagonal;
    // A length close to the diagonal means the points run nearly straight. The score of 2 beats
    // any box or circle score, as those reach 1 at most.
    if (ratio > 0.5f && ratio < 1.3f) lineScore = 2.0f;
  }

  const float endGap = Length(points[0] - points[n - 1]);
  // Measured on the whole stroke, not the loop, and ahead of the mess test, so a stroke with
  // distant ends is open however tangled it is. A gap of 80 on a diagonal of 200 is 0.4 and
  // qualifies.
  if (diagonal != 0.0f && (endGap > 100.0f || endGap / diagonal > 0.35f)) {
    vemo::CLog::GetSingletonPtr()->Debug() << "New line" << std::endl;
    guess.kind = CShapeGuess::kOpenStroke;
    guess.confidence = 2.1f;
    return guess;
  }

  float boxScore = 0.0f;
  switch (corners) {
    case 4:
      boxScore = 1.0f;
      break;
    case 5:
      boxScore = 0.85f;
      break;
    case 6:
      boxScore = 0.5f;
      break;
    case 7:
      boxScore = 0.2f;
      break;
    default:
      break;
  }

  float circleScore = 0.0f;
  const float aspect = h > 0.0f ? w / h : 0.0f;
  if (diagonal > 0.0f && aspect > 0.6f && aspect < 1.4f) {
    float threshold = 0.8f;
    // Small strokes with few turns bend more at each point, so they are allowed larger turns: a
    // diagonal of 50 raises the threshold to 1.2.
    if (turnCount < 30 && diagonal < 100.0f) threshold = 20.0f / diagonal + 0.8f;
    const int lastBig = TruncToInt((turnCount - 1) * 0.9);
    int big = 0;
    int medium = 0;
    for (int i = 0; i < turnCount; ++i) {
      const float a = std::fabs(turns[i]);
      // Large turns in roughly the last tenth are not counted at all, so a hook at the end does
      // not rule out a circle. With 20 turns lastBig is 17, and turns 17 to 19 are exempt.
      if (a > threshold && i < lastBig)
        ++big;
      else if (a > 0.45f && a < threshold)
        ++medium;
    }
    if (big > 0)
      circleScore = 0.0f;
    else if (medium < 2)
      circleScore = 1.0f;
    else
      circleScore = 1.0f / static_cast<float>(medium) + 0.25f;
  }

  // Comparing all pairs of segments is quadratic, so it is done only when more than a tenth of the
  // turns are sharp. A loop of 125 points has a limit of 12 and is a mess at the 13th crossing.
  if (TruncToInt(turnCount * 0.1) < sharp) {
    const int limit = std::max(5, TruncToInt(loopCount * 0.1));
    int crossings = 0;
    for (int i = 0; i + 1 < loopCount; ++i) {
      for (int j = i + 3; j + 1 < loopCount; ++j) {
        vemo::CVector2<float> crossing;
        if (vemo::LineIntersectsLine(loop[i], loop[i + 1], loop[j], loop[j + 1], crossing) &&
            ++crossings > limit) {
          guess.kind = CShapeGuess::kMess;
          guess.confidence = 2.1f;
          return guess;
        }
      }
    }
  }

  if (lineScore > boxScore && lineScore > circleScore) {
    guess.kind = CShapeGuess::kClosedLine;
    guess.confidence = lineScore;
  } else if (boxScore <= circleScore) {
    guess.kind = CShapeGuess::kCircle;
    guess.confidence = circleScore;
  } else {
    guess.kind = CShapeGuess::kBox;
    // Four corners give 0.75 and five about 0.64; six give 0.375, which is below the 0.45 that
    // AnalyzeMousePath asks for.
    guess.confidence = 0.75f * boxScore;
  }
  return guess;
}

}  // namespace tazzle
