// The shipped sea map read from its files by their formats, without the game:
// the sea route's points, each island's picture on the sea view (3.4188035
// times the island's GfxPosition and 3.4188035 times its PNG's size), the
// harbour boxes of the map data, and the sea view's camera (island 0's
// camera settings: its position is the middle of its rectangle, its zoom the
// camera scale). A scene point p shows on the 1024 x 768 screen at
// (p - (512, 384)) * zoom + position, and the display tests' 640 x 480
// window shows the screen at 0.625.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "vemo/io/temphome.h"

namespace tazzle_test {

inline constexpr double kSeaEnlarge = 3.4188035;

using Point = std::pair<double, double>;

inline std::string ShippedFile(const std::string& name) {
  return vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/" + name);
}

// The number in the attribute `name` of the first element at or after `from`.
inline double Attribute(const std::string& text, size_t from, const std::string& name) {
  const size_t at = text.find(" " + name + "=\"", from);
  if (at == std::string::npos) return -1e9;
  return std::stod(text.substr(at + name.size() + 3));
}

// The points of the first stroke at or after `from`: "x,y;" pairs.
inline std::vector<Point> StrokePoints(const std::string& text, size_t from) {
  std::vector<Point> points;
  const size_t begin = text.find("<Points><DrawData>", from);
  if (begin == std::string::npos) return points;
  const size_t end = text.find("</DrawData>", begin);
  std::stringstream list(text.substr(begin + 18, end - begin - 18));
  std::string point;
  while (std::getline(list, point, ';')) {
    double x = 0, y = 0;
    if (std::sscanf(point.c_str(), "%lf,%lf", &x, &y) == 2) points.emplace_back(x, y);
  }
  return points;
}

// The route of the first SeaRoute of data/map/sea_routes.xml.
inline std::vector<Point> ShippedSeaRoute() {
  const std::string routes = ShippedFile("data/map/sea_routes.xml");
  const size_t route = routes.find("<SeaRoute");
  return route == std::string::npos ? std::vector<Point>() : StrokePoints(routes, route);
}

struct SceneRect {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Holds(const Point& p) const {
    return p.first >= x0 && p.first <= x1 && p.second >= y0 && p.second <= y1;
  }
  Point Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

// Island `id`'s picture on the sea view, in scene units.
inline SceneRect IslandOnSea(int id) {
  const std::string islands = ShippedFile("data/map/island_data.xml");
  const size_t entry = islands.find("island_id=\"" + std::to_string(id) + "\"");
  if (entry == std::string::npos) return {};
  const size_t image = islands.find("<ImageFile>", entry);
  const size_t end = islands.find("</ImageFile>", image);
  const std::string file = islands.substr(image + 11, end - image - 11);
  const size_t position = islands.find("<GfxPosition", entry);
  const double x = Attribute(islands, position, "x") * kSeaEnlarge;
  const double y = Attribute(islands, position, "y") * kSeaEnlarge;
  // A PNG's width and height: big-endian words at bytes 16 and 20.
  const std::string png = ShippedFile(file);
  if (png.size() < 24) return {};
  const auto word = [&png](size_t at) {
    unsigned long v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return static_cast<double>(v);
  };
  return {x, y, x + word(16) * kSeaEnlarge, y + word(20) * kSeaEnlarge};
}

// The GfxPosition of island `id`'s harbour box (its LevelEntry of type 1).
inline Point HarbourBox(int id) {
  const std::string map = ShippedFile("data/map/map_data.xml");
  for (size_t at = map.find("<LevelEntry"); at != std::string::npos;
       at = map.find("<LevelEntry", at + 1)) {
    if (Attribute(map, at, "type") != 1 || Attribute(map, at, "island_id") != id) continue;
    const size_t position = map.find("<GfxPosition", at);
    return {Attribute(map, position, "x"), Attribute(map, position, "y")};
  }
  return {-1e9, -1e9};
}

struct SeaView {
  double x = 0, y = 0, zoom = 0;
  // A scene point in the pixels of the 640 x 480 window.
  Point OnWindow(const Point& p) const {
    return {((p.first - 512) * zoom + x) * 0.625, ((p.second - 384) * zoom + y) * 0.625};
  }
};

inline SeaView ShippedSeaView() {
  const std::string camera = ShippedFile("data/map/camera_island00.xml");
  const size_t low = camera.find("<CameraRectLow");
  const size_t high = camera.find("<CameraRectHigh");
  const size_t scale = camera.find("<CameraScale>");
  SeaView view;
  if (low == std::string::npos || high == std::string::npos || scale == std::string::npos)
    return view;
  view.x = (Attribute(camera, low, "x") + Attribute(camera, high, "x")) / 2;
  view.y = (Attribute(camera, low, "y") + Attribute(camera, high, "y")) / 2;
  view.zoom = std::stod(camera.substr(scale + 13));
  return view;
}

inline double Distance(const Point& a, const Point& b) {
  const double dx = a.first - b.first, dy = a.second - b.second;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace tazzle_test
