// The message box in a screenshot of the 640 x 480 window at the screen's top
// left corner. The box slides to (251, 250) of the game's 1024 x 768, which
// the window shows at 0.625: its ink rim runs down near x 160, with paper
// just inside.
#pragma once

#include "support/displaywaits.h"
#include "support/xvfbsession.h"

namespace tazzle_test {

inline bool ShowsTheMessageBox(const vemo_test::CScreenshot& shot) {
  if (!shot.IsValid()) return false;
  int rim = 0;
  for (int y = 175; y < 250; y += 5)
    for (int x = 157; x < 165; ++x) {
      const auto p = shot.At(x, y);
      if (p.r < 110 && p.g < 110 && p.b < 130) {
        ++rim;
        break;
      }
    }
  const auto paper = shot.At(170, 240);
  return rim >= 12 && paper.r > 200 && paper.g > 190;
}

// The xdotool words that click the box's close button, at (459..568,
// 374..417) of the game. The pointer comes from beside the box: a button
// takes a click only once the pointer has moved onto it.
inline constexpr char kCloseTheMessageBox[] =
    "search --name '^Tazzle$' mousemove --window %1 300 300 sleep 0.2 "
    "mousemove --window %1 320 247 sleep 0.2 click 1";

// Clicks the box's close button until the program logs "Popups closed" once
// more; whether it did within `seconds`. A popup box takes no click while it
// still glides in, and its last steps are under a pixel, so a picture can
// show the box at rest before it takes the click. The button is clicked
// again, every 3 s, only while a fresh picture still shows the box.
inline bool CloseTheMessageBox(vemo_test::CXvfbSession& xvfb, vemo_test::CProgramRun& run,
                               double seconds = 60.0) {
  const int before = run.LogCount("Popups closed");
  return vemo_test::RepeatUntil(
      "\"Popups closed\" after a click on the message box's close button",
      [&] {
        if (ShowsTheMessageBox(xvfb.Screenshot("message_box_close")))
          xvfb.Xdotool(kCloseTheMessageBox);
      },
      [&] { return run.LogCount("Popups closed") > before; }, 3.0, seconds);
}

}  // namespace tazzle_test
