/*
 * Builds grids from nested point lists, reads dump files back, and gives each test a temporary
 * folder that is set as the dump folder before the test and removed after it.
 */
#include "tgridtesting.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tgrd.h"

namespace tgrd_test {

// A file that cannot be opened gives the same empty text as an empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void ReadLoops(TGrdGrid& grid, const std::vector<std::vector<TGrdPoint>>& loops) {
  // The loops are laid end to end and told apart by their sizes: loops of 2 and 3 points become 5
  // points and {2, 3}.
  std::vector<TGrdPoint> points;
  std::vector<int> sizes;
  for (const std::vector<TGrdPoint>& loop : loops) {
    points.insert(points.end(), loop.begin(), loop.end());
    sizes.push_back(static_cast<int>(loop.size()));
  }
  grid.ReadLoops(points, sizes);
}

void DumpFolderTest::SetUp() {
  // This has to be a writable array, as mkdtemp replaces the X characters in place.
  char pattern[] = "/tmp/tgrd_grid_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dumpFolder = pattern;
  SetTriangulationDumpFolder(dumpFolder);
}

void DumpFolderTest::TearDown() {
  // The setting outlives the fixture, so it is changed before the folder it names is removed.
  SetTriangulationDumpFolder("");
  std::filesystem::remove_all(dumpFolder);
}

bool DumpFolderTest::DumpFolderEmpty() const {
  return std::filesystem::is_empty(dumpFolder);
}

}  // namespace tgrd_test
