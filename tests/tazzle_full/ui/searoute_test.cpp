// The shipped sea route, read as the island selector reads it: its points are
// in the sea view's units (the route is drawn at 0.2925 and shown 3.4188 times
// larger, like the island pictures, and the boat sails on the points as they
// are). Its first point lies on island 1's picture as the sea view shows it and
// its last on island 2's: each picture stands at 3.4188035 times the island's
// GfxPosition and is 3.4188035 times its PNG's size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kEnlarge = 3.4188035;

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

double Attribute(const std::string& text, size_t from, const std::string& name) {
  const size_t at = text.find(" " + name + "=\"", from);
  if (at == std::string::npos) return -1e9;
  return std::stod(text.substr(at + name.size() + 3));
}

struct Rect {
  double x0, y0, x1, y1;
  bool Holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Island `id`'s picture on the sea view.
Rect IslandOnSea(const std::string& islands, int id) {
  const size_t entry = islands.find("island_id=\"" + std::to_string(id) + "\"");
  EXPECT_NE(entry, std::string::npos);
  const size_t image = islands.find("<ImageFile>", entry);
  const size_t end = islands.find("</ImageFile>", image);
  const std::string file = islands.substr(image + 11, end - image - 11);
  const size_t position = islands.find("<GfxPosition", entry);
  const double x = Attribute(islands, position, "x") * kEnlarge;
  const double y = Attribute(islands, position, "y") * kEnlarge;
  // A PNG's width and height: big-endian words at bytes 16 and 20.
  const std::string png = ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/" + file);
  EXPECT_GE(png.size(), 24u) << file;
  const auto word = [&png](size_t at) {
    unsigned long v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return static_cast<double>(v);
  };
  return {x, y, x + word(16) * kEnlarge, y + word(20) * kEnlarge};
}

TEST(ShippedSeaRoute, RunsFromIslandOneToIslandTwoInSeaViewUnits) {
  const std::string dir = TAZZLE_SHIPPED_GAME_DIR;
  const std::string islands = ReadFile(dir + "/data/map/island_data.xml");
  const std::string routes = ReadFile(dir + "/data/map/sea_routes.xml");
  ASSERT_FALSE(islands.empty());
  const size_t route = routes.find("<SeaRoute");
  ASSERT_NE(route, std::string::npos);
  EXPECT_EQ(Attribute(routes, route, "island1"), 1.0);
  EXPECT_EQ(Attribute(routes, route, "island2"), 2.0);
  const size_t begin = routes.find("<Points><DrawData>", route);
  const size_t end = routes.find("</DrawData>", begin);
  ASSERT_NE(begin, std::string::npos);
  std::vector<std::pair<double, double>> points;
  std::stringstream list(routes.substr(begin + 18, end - begin - 18));
  std::string point;
  while (std::getline(list, point, ';')) {
    double x = 0, y = 0;
    if (std::sscanf(point.c_str(), "%lf,%lf", &x, &y) == 2) points.emplace_back(x, y);
  }
  ASSERT_GE(points.size(), 2u);
  const Rect first = IslandOnSea(islands, 1);
  const Rect second = IslandOnSea(islands, 2);
  EXPECT_TRUE(first.Holds(points.front().first, points.front().second))
      << points.front().first << "," << points.front().second << " not in island 1 at "
      << first.x0 << "," << first.y0 << " - " << first.x1 << "," << first.y1;
  EXPECT_TRUE(second.Holds(points.back().first, points.back().second))
      << points.back().first << "," << points.back().second << " not in island 2 at "
      << second.x0 << "," << second.y0 << " - " << second.x1 << "," << second.y1;
  // Each step of the line stays short enough to be drawn as dashes.
  for (size_t i = 1; i < points.size(); ++i) {
    const double dx = points[i].first - points[i - 1].first;
    const double dy = points[i].second - points[i - 1].second;
    EXPECT_LT(dx * dx + dy * dy, 40.0 * 40.0) << i;
  }
}

}  // namespace
