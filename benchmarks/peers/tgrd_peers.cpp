// Triangulation of random star-shaped outlines of 16 and 64 points (the
// closing point included) against CGAL's constrained Delaunay triangulation,
// on the same points. CGAL triangulates the outline's constraints and keeps
// the faces inside it (nesting level odd), as a polygon triangulation must.
// A run that gives no triangles, or triangles whose total area differs from
// the outline's area by more than a millionth, counts as a failure on either
// side.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>

#include <cmath>
#include <cstdio>
#include <list>
#include <random>
#include <string>
#include <vector>

#include "sidebyside.h"
#include "tgrd.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_2<Kernel>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<int, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, Tds, CGAL::Exact_predicates_tag>;

// Nesting levels of the faces: 0 outside the outline, odd inside it (the
// flood fill of CGAL's polygon examples).
void MarkFrom(Cdt& cdt, Cdt::Face_handle start, int level, std::list<Cdt::Edge>& border) {
  // MarkDomains resets each face to -1, so any other value means the face already has its level
  // and the region around it is done.
  if (start->info() != -1) return;
  std::list<Cdt::Face_handle> queue{start};
  while (!queue.empty()) {
    Cdt::Face_handle face = queue.front();
    queue.pop_front();
    // A face can be queued by two neighbours before it is first taken out, since its level is
    // written only here and not when it is queued. The second copy is dropped.
    if (face->info() != -1) continue;
    face->info() = level;
    for (int i = 0; i < 3; ++i) {
      Cdt::Face_handle next = face->neighbor(i);
      if (next->info() != -1) continue;
      // The fill does not cross a constrained edge. It stores the edge as seen from the marked
      // face, because MarkDomains reads that face's level back through edge.first and reaches the
      // other side with neighbor(edge.second).
      if (cdt.is_constrained(Cdt::Edge(face, i)))
        border.push_back(Cdt::Edge(face, i));
      else
        queue.push_back(next);
    }
  }
}

// Fills outward-in: the region around the infinite face gets level 0, and each region first
// reached over a stored constrained edge gets one more than the region it was reached from. For a
// plain outline the outside is 0, including the hull's pockets, and the inside is 1. The reset
// must cover the infinite faces too, because the fill starts on one of them.
void MarkDomains(Cdt& cdt) {
  for (Cdt::Face_handle face : cdt.all_face_handles()) face->info() = -1;
  std::list<Cdt::Edge> border;
  MarkFrom(cdt, cdt.infinite_face(), 0, border);
  while (!border.empty()) {
    const Cdt::Edge edge = border.front();
    border.pop_front();
    Cdt::Face_handle next = edge.first->neighbor(edge.second);
    // A region usually borders the previous one along many edges, and the first edge taken marks
    // it whole. For the remaining edges the level is no longer -1 and nothing is done.
    if (next->info() == -1) MarkFrom(cdt, next, edge.first->info() + 1, border);
  }
}

constexpr double kPi = 3.14159265358979323846;

// Draws from a generator seeded by the caller, so the same arguments give the same outlines on
// each run with the same standard library.
std::vector<CTriangulationPolygon> StarOutlines(int points, unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<CTriangulationPolygon> outlines(count);
  const int distinct = points - 1;
  for (CTriangulationPolygon& polygon : outlines) {
    for (int i = 0; i < distinct; ++i) {
      // Each point has its own angular slot and uses at most the first 0.9 of it, so the angles
      // rise strictly before rounding. With 15 distinct points a slot is 24 degrees and the jitter
      // stays below 21.6, which leaves more than 2.4 degrees to the next slot.
      const double angle = 2.0 * kPi * (i + 0.9 * unit(random)) / distinct;
      const double radius = 40.0 + 160.0 * unit(random);
      // Whole-number coordinates, here between 200 and 600, are exact in float and double, so both
      // triangulators and the area sums work on identical points.
      polygon.points[i].x = static_cast<float>(std::round(400 + radius * std::cos(angle)));
      polygon.points[i].y = static_cast<float>(std::round(300 + radius * std::sin(angle)));
    }
    // The repeated first point is counted: for 16 points, indices 0 to 14 are distinct and index
    // 15 closes the outline.
    polygon.points[distinct] = polygon.points[0];
    polygon.count = points;
  }
  return outlines;
}

// Shoelace sum over consecutive pairs. It needs the closing point, since the last edge is the pair
// that ends there. The absolute value makes the direction of the outline irrelevant. The unit
// square gives a twice of 2 and so an area of 1.
double OutlineArea(const CTriangulationPolygon& polygon) {
  double twice = 0.0;
  for (int i = 0; i + 1 < polygon.count; ++i)
    twice += static_cast<double>(polygon.points[i].x) * polygon.points[i + 1].y -
             static_cast<double>(polygon.points[i + 1].x) * polygon.points[i].y;
  return std::fabs(0.5 * twice);
}

// The tolerance is relative: an outline of area 60000 may be off by 0.06. The first test also
// turns down an empty result and a NaN.
bool AreaMatches(double area, double expected) {
  return area > 0.0 && std::fabs(area - expected) <= 1e-6 * expected;
}

// Returns whether the run succeeded.
bool RunProject(const CTriangulationPolygon& polygon, double expected) {
  const CTriangulationResult result = TriangulatePolygon(polygon);
  // The count is checked before any triangle is read, so the loop below runs only over a count
  // within the result's limit.
  if (result.count <= 0 || result.count > CTriangulationResult::kMaxTriangles) return false;
  double area = 0.0;
  for (int t = 0; t < result.count; ++t) {
    const CTriangulationPoint& a = polygon.points[result.triangles[t][0]];
    const CTriangulationPoint& b = polygon.points[result.triangles[t][1]];
    const CTriangulationPoint& c = polygon.points[result.triangles[t][2]];
    // Taking the absolute value per triangle accepts either winding, and it makes overlapping
    // triangles add up instead of cancelling, so an overlap shows as too large an area.
    area += 0.5 * std::fabs((static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                            (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y));
  }
  return AreaMatches(area, expected);
}

// The triangulation is built afresh in each call, so its set-up and release are part of the timed
// work, as are the marking and the area sum.
bool RunCgal(const CTriangulationPolygon& polygon, double expected) {
  Cdt cdt;
  std::vector<Kernel::Point_2> points;
  for (int i = 0; i + 1 < polygon.count; ++i)
    points.emplace_back(polygon.points[i].x, polygon.points[i].y);
  // The last argument joins the last point to the first, which is why the loop above leaves out
  // the closing point.
  cdt.insert_constraint(points.begin(), points.end(), true);
  MarkDomains(cdt);
  double area = 0.0;
  int triangles = 0;
  for (Cdt::Face_handle face : cdt.finite_face_handles()) {
    // The triangulation covers the whole convex hull, so the faces in the notches between the
    // star's points have to be left out.
    if (face->info() % 2 != 1) continue;
    ++triangles;
    area += std::fabs(
        CGAL::area(face->vertex(0)->point(), face->vertex(1)->point(), face->vertex(2)->point()));
  }
  return triangles > 0 && AreaMatches(area, expected);
}

void Compare(int points) {
  const std::vector<CTriangulationPolygon> outlines = StarOutlines(points, 100 + points, 256);
  std::vector<double> areas;
  for (const CTriangulationPolygon& polygon : outlines) areas.push_back(OutlineArea(polygon));
  int projectFailures = 0;
  int cgalFailures = 0;
  // Failures are counted in this untimed pass, once per outline. The timed runs below do the same
  // work but ignore what it returns.
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    if (!RunProject(outlines[i], areas[i])) ++projectFailures;
    if (!RunCgal(outlines[i], areas[i])) ++cgalFailures;
  }
  // One run is the whole set of outlines; the figures are per outline.
  const double perRun = static_cast<double>(outlines.size());
  const auto results = peers::RunSideBySide("triangulation of a " + std::to_string(points) +
                                                "-point star outline (time per " +
                                                std::to_string(outlines.size()) + " outlines)",
                                            {{"tgrd TriangulatePolygon",
                                              [&] {
                                                for (std::size_t i = 0; i < outlines.size(); ++i)
                                                  RunProject(outlines[i], areas[i]);
                                              },
                                              perRun, "outlines"},
                                             {"CGAL constrained Delaunay",
                                              [&] {
                                                for (std::size_t i = 0; i < outlines.size(); ++i)
                                                  RunCgal(outlines[i], areas[i]);
                                              },
                                              perRun, "outlines"}},
                                            15);
  // The medians are for a whole run, so they are divided by the 256 outlines: a run of 2.56 ms is
  // shown as 10.000 us.
  std::printf("  per outline: project %s, CGAL %s; failures: project %d, CGAL %d of %zu\n",
              peers::FormatTime(results[0].median / perRun).c_str(),
              peers::FormatTime(results[1].median / perRun).c_str(), projectFailures, cgalFailures,
              outlines.size());
}

}  // namespace

int main() {
  char pattern[] = "/tmp/tgrd_peers_XXXXXX";
  // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable array. If
  // it fails, the comparison goes on without setting a dump folder.
  if (::mkdtemp(pattern) != nullptr) SetTriangulationDumpFolder(pattern);
  Compare(16);
  Compare(64);
  return 0;
}
