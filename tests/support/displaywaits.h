// Waits of the display tests: each waits for the thing the test checks next
// (a log line, a state, a picture), never a fixed time, and each has a bound.
// On a time-out the test fails with what was waited for and how long, so a
// slow machine is told from a fault.
//
//   vemo_test::WaitFor("the saved picture", [&] { return fs::exists(p); }, 30.0);
//   const CScreenshot menu = vemo_test::WaitForPicture(
//       xvfb, "menu", "the darkened screen", [&](const CScreenshot& s) { ... });
//   const CScreenshot still = vemo_test::WaitForStillPicture(xvfb, "empty", "the editor at rest");
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "support/xvfbsession.h"

namespace vemo_test {

// Waits until `done` holds, for at most `seconds`; true when it held. A
// time-out fails the test, naming `what`.
template <class Condition>
bool WaitFor(const std::string& what, Condition done, double seconds = 30.0) {
  if (WaitUntil(done, seconds)) return true;
  ADD_FAILURE() << "waited " << seconds << " s for " << what;
  return false;
}

// Does `act`, then waits up to `period` seconds for `done`, again and again
// until `done` holds, for at most `seconds` in all; true when it held. For
// input a busy program can miss: a click on a box still gliding in, a key
// sent to a window not yet shown. `act` must do no harm when repeated. A
// time-out fails the test, naming `what`.
template <class Act, class Done>
bool RepeatUntil(const std::string& what, Act act, Done done, double period,
                 double seconds = 60.0) {
  return WaitFor(what,
                 [&] {
                   if (done()) return true;
                   act();
                   return WaitUntil(done, period);
                 },
                 seconds);
}

// The log line `text` of the run, as WaitFor.
inline bool WaitForLog(CProgramRun& run, const std::string& text, double seconds = 30.0) {
  if (run.WaitForLogLine(text, seconds)) return true;
  ADD_FAILURE() << "waited " << seconds << " s for the log line \"" << text << "\""
                << (run.HasExited() ? " (the program has ended)" : "") << "\n"
                << run.Log();
  return false;
}

// Takes pictures named `name` until one `fits`, for at most `seconds`; the
// last picture taken (the one that fits, or the last one seen on a time-out,
// which then fails the test, naming `what`).
template <class Fits>
CScreenshot WaitForPicture(CXvfbSession& xvfb, const std::string& name, const std::string& what,
                           Fits fits, double seconds = 30.0) {
  CScreenshot shot;
  WaitFor("a picture of " + what + " (" + name + ")",
          [&] {
            shot = xvfb.Screenshot(name);
            return shot.IsValid() && fits(shot);
          },
          seconds);
  return shot;
}

// The mean colour difference of two pictures of the same size over the
// screen rectangle [x0, x1) x [y0, y1) (the whole picture when x1 is 0),
// per channel; a large number when they cannot be compared
// (support/pictures.cpp).
double PictureDifference(const CScreenshot& a, const CScreenshot& b, int x0 = 0, int x1 = 0,
                         int y0 = 0, int y1 = 0);

// A screen rectangle [x0, x1) x [y0, y1); x1 0 stands for the whole screen.
struct SScreenRegion {
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

// Takes pictures until two in a row differ by at most `tolerance` (mean per
// channel, over `region`) and the later one `fits`: the screen has come to
// rest, animations and late frames done. The later picture.
template <class Fits>
CScreenshot WaitForStillPicture(CXvfbSession& xvfb, const std::string& name,
                                const std::string& what, Fits fits, double seconds = 60.0,
                                SScreenRegion region = SScreenRegion(), double tolerance = 0.05) {
  CScreenshot previous;
  CScreenshot shot;
  WaitFor("a still picture of " + what + " (" + name + ")",
          [&] {
            previous = shot;
            shot = xvfb.Screenshot(name);
            return shot.IsValid() &&
                   PictureDifference(previous, shot, region.x0, region.x1, region.y0,
                                     region.y1) <= tolerance &&
                   fits(shot);
          },
          seconds);
  return shot;
}

inline CScreenshot WaitForStillPicture(CXvfbSession& xvfb, const std::string& name,
                                       const std::string& what, double seconds = 60.0) {
  return WaitForStillPicture(xvfb, name, what, [](const CScreenshot&) { return true; }, seconds);
}

}  // namespace vemo_test
