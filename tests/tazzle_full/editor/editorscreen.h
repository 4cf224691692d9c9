// What the editor's display tests share: the editor camera's way from scene
// pixels to the pixels of the 640 x 480 test window (the editor shows the
// page and the toolbars below it at 0.85, the scene centre 58 pixels up), the shipped key
// bindings, and the picture measures.
#pragma once

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/shippedgame.h"

namespace tazzle_test {

constexpr double kEditorZoom = 0.85;
constexpr double kEditorOffsetY = 326.0;

inline int EditorScreenX(double x) {
  return static_cast<int>(((x - 512.0) * kEditorZoom + 512.0) * 640.0 / 1024.0);
}
inline int EditorScreenY(double y) {
  return static_cast<int>(((y - 384.0) * kEditorZoom + kEditorOffsetY) * 480.0 / 768.0);
}
// A scene point as the "x y" of xdotool in the window.
inline std::string EditorScreenPoint(double x, double y) {
  return std::to_string(EditorScreenX(x)) + " " + std::to_string(EditorScreenY(y));
}
// A screen point of the 1024 x 768 layout (the stop window, the menu).
inline std::string LayoutPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// The shipped start-up script's key bindings.
inline std::string ShippedBindings() {
  std::istringstream script(
      vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/autoexec.txt"));
  std::string bindings;
  std::string line;
  while (std::getline(script, line))
    if (line.rfind("Keyboard::Bind(", 0) == 0) bindings += line + "\n";
  return bindings;
}

// The start-up lines of an editor run in a 640 x 480 window.
inline std::string EditorStartLines() {
  SPlatformTasks tasks;
  tasks.keyboard = true;
  tasks.ui = true;
  return PlatformTasks(tasks) + ShippedBindings();
}

inline int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The mean difference of the colours of two shots over a region of the
// window (screen pixels).
inline double RegionDifference(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b,
                               int x0, int x1, int y0, int y1) {
  return vemo_test::PictureDifference(a, b, x0, x1, y0, y1);
}

// The pixels of a region that are ink, far from the paper and its squares.
inline int InkPixels(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (std::abs(p.r - 246) + std::abs(p.g - 238) + std::abs(p.b - 218) > 150) ++ink;
    }
  return ink;
}

// The mean brightness of a region.
inline double Brightness(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  double sum = 0.0;
  long count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return count > 0 ? sum / count : 0.0;
}

// The toolbars' cards on the dark strip below the page: the editor is drawn.
inline bool ShowsTheToolbars(const vemo_test::CScreenshot& shot) {
  const auto card = shot.At(EditorScreenX(255), EditorScreenY(870));
  const auto below = shot.At(EditorScreenX(505), EditorScreenY(880));
  return card.r + card.g + card.b > 3 * 150 && below.r + below.g + below.b < 3 * 80;
}

// The editor at rest (the camera's zoom and late frames done) with its
// toolbars drawn, and `fits` true for the picture.
template <class Fits>
vemo_test::CScreenshot EditorAtRest(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                    const std::string& what, Fits fits) {
  return vemo_test::WaitForStillPicture(
      xvfb, name, "the editor at rest with its toolbars: " + what,
      [&](const vemo_test::CScreenshot& shot) { return ShowsTheToolbars(shot) && fits(shot); });
}
inline vemo_test::CScreenshot EditorAtRest(vemo_test::CXvfbSession& xvfb,
                                           const std::string& name) {
  return vemo_test::WaitForStillPicture(xvfb, name, "the editor at rest with its toolbars",
                                        ShowsTheToolbars);
}

inline void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

}  // namespace tazzle_test
