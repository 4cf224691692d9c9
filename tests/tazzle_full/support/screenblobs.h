// Colour blobs in a screenshot of the 640 x 480 window: how many pixels of a
// region lie near a colour, and their centre. The map and star display tests
// find boxes, the ball and stars with them, in the shipped map's colours.
#pragma once

#include <cstdlib>
#include <string>

#include "support/xvfbsession.h"

namespace tazzle_test {

using Rgb = vemo_test::CScreenshot::SRgb;

// The shipped map's colours (a completed box, the sea, the ink of the
// drawings) and its first two levels.
inline const Rgb kCompleted{70, 160, 80};
inline const Rgb kSea{150, 200, 228};
inline const Rgb kInk{43, 45, 66};
inline constexpr char kFirst[] = "data/levels/tutorial_draw_a_box.xml";
inline constexpr char kSecond[] = "data/levels/level_02.xml";

inline bool Near(const Rgb& p, const Rgb& c, int tolerance) {
  return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
         std::abs(p.b - c.b) <= tolerance;
}

struct Blob {
  int count = 0;
  double x = 0.0;
  double y = 0.0;
};

// The pixels (x, y) of the window's region for which `take(x, y)` holds,
// and their centre.
template <class Take>
Blob FindWhere(Take take, int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) {
  Blob blob;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      if (!take(x, y)) continue;
      ++blob.count;
      blob.x += x;
      blob.y += y;
    }
  if (blob.count > 0) {
    blob.x /= blob.count;
    blob.y /= blob.count;
  }
  return blob;
}

// The pixels of the window's region near a colour, and their centre.
inline Blob Find(const vemo_test::CScreenshot& shot, const Rgb& colour, int tolerance = 12,
                 int x0 = 0, int y0 = 0, int x1 = 640, int y1 = 480) {
  return FindWhere([&](int x, int y) { return Near(shot.At(x, y), colour, tolerance); }, x0, y0,
                   x1, y1);
}

// The xdotool words that click on the blob's centre.
inline std::string Click(const Blob& blob) {
  return "mousemove " + std::to_string(static_cast<int>(blob.x)) + " " +
         std::to_string(static_cast<int>(blob.y)) + " sleep 0.3 click 1";
}

// A player's level list of the shipped ten levels with the first `completed`
// levels completed, the first level played last and `stars` stars of the
// first level collected.
inline std::string PlayerList(int completed, int stars) {
  std::string text = "<LevelList show_map=\"1\" version=\"2\">\n"
                     "  <LastPlayedLevel>data/levels/tutorial_draw_a_box.xml</LastPlayedLevel>\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string file = i == 1 ? std::string(kFirst)
                                    : "data/levels/level_" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ".xml";
    text += "  <Level position=\"" + std::to_string(i) + "\" filename=\"" + file +
            "\" completed=\"" + (i <= completed ? "1" : "0") + "\"/>\n";
  }
  text += "  <StarManager>\n";
  for (int s = 0; s < stars; ++s)
    text += "    <StarData id=\"data/levels/tutorial_draw_a_box.xml_s" + std::to_string(s) +
            "\" value=\"1\"/>\n";
  return text + "  </StarManager>\n</LevelList>\n";
}

}  // namespace tazzle_test
