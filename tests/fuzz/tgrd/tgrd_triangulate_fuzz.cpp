// Fuzzes TriangulatePolygon with any outline. The first byte gives the point
// count (0 to 67; beyond 64 it must be refused), the second how the points are
// read: raw floats (NaN, infinities and all) or whole numbers of one signed
// byte each, which make repeated and collinear points likely; and whether the
// outline is closed by repeating its first point, which random bytes rarely do. Every result must
// hold indices of first occurrences in range and counter-clockwise triangles;
// the sanitizers and libFuzzer's timeout catch the rest.
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "tgrd.h"

namespace {

// The plot files of failing runs go to a folder of the fuzzer's own.
std::string& DumpFolder() {
  static std::string folder;
  return folder;
}

void RemoveDumpFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(DumpFolder(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/tgrd_fuzz_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 0;
  DumpFolder() = pattern;
  SetTriangulationDumpFolder(DumpFolder());
  std::atexit(RemoveDumpFolder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int count = data[0] % 68;
  const bool wholeNumbers = (data[1] & 1) != 0;
  const bool close = (data[1] & 2) != 0;
  data += 2;
  size -= 2;

  CTriangulationPolygon polygon;
  polygon.count = count;
  const int filled = polygon.count < CTriangulationPolygon::kMaxPoints
                         ? polygon.count
                         : CTriangulationPolygon::kMaxPoints;
  for (int i = 0; i < filled; ++i) {
    float xy[2] = {0.0f, 0.0f};
    for (float& v : xy) {
      if (wholeNumbers) {
        if (size >= 1) {
          v = static_cast<float>(static_cast<int8_t>(data[0]));
          ++data;
          --size;
        }
      } else if (size >= sizeof(float)) {
        std::memcpy(&v, data, sizeof(float));
        data += sizeof(float);
        size -= sizeof(float);
      }
    }
    polygon.points[i].x = xy[0];
    polygon.points[i].y = xy[1];
  }
  if (close && filled > 0) polygon.points[filled - 1] = polygon.points[0];

  const CTriangulationResult result = TriangulatePolygon(polygon);
  if (result.count < 0) std::abort();
  if (polygon.count < 0 || polygon.count > CTriangulationPolygon::kMaxPoints) {
    if (result.count != 0) std::abort();
    return 0;
  }
  const int stored = result.count < CTriangulationResult::kMaxTriangles
                         ? result.count
                         : CTriangulationResult::kMaxTriangles;
  for (int t = 0; t < stored; ++t) {
    const CTriangulationPoint* p[3];
    for (int k = 0; k < 3; ++k) {
      const int index = result.triangles[t][k];
      if (index < 0 || index > polygon.count - 2) std::abort();
      for (int j = 0; j < index; ++j) {
        if (polygon.points[j].x == polygon.points[index].x &&
            polygon.points[j].y == polygon.points[index].y) {
          std::abort();
        }
      }
      p[k] = &polygon.points[index];
    }
    const double area = (double(p[1]->x) - p[0]->x) * (double(p[2]->y) - p[0]->y) -
                        (double(p[1]->y) - p[0]->y) * (double(p[2]->x) - p[0]->x);
    if (!(area > 0.0)) std::abort();
  }
  return 0;
}
