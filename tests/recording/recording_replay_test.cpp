// Recorded mouse input plays back the same way: run 1 of the probe records
// real pointer input (xdotool on an X server of its own) through
// "Debug::RecordInput", run 2 plays the file back through
// "Debug::PlaybackInput" with no real input. Run 2's mouse logger sees exactly
// the recorded events at the recorded global times, run 1's the same events
// in the same order, and both draw the same random number.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

// Both runs start the same tasks; only the device line differs.
std::string Script(const std::string& deviceLine) {
  return "setfocuslose(0)\n"
         "taskload(opengl)\n"
         "starttask(window, Window, 10, 320, 240, 0, 0, 1, \"Replay\")\n"
         "starttask(event, Event, 0)\n"
         "starttask(debug, Debug, 1)\n"
         "starttask(mouselogger, Logger, 30)\n" +
         deviceLine + "\n";
}

// The probe's "Mouse ..." and "Random ..." lines, in order, without markers.
std::vector<std::string> ProbeLines(const std::string& log) {
  std::vector<std::string> lines;
  std::istringstream text(log);
  for (std::string line; std::getline(text, line);) {
    for (const char* prefix : {"Mouse ", "Random "}) {
      const size_t at = line.find(prefix);
      if (at != std::string::npos && at <= 4) lines.push_back(line.substr(at));
    }
  }
  return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// A logged "Mouse <event> at <time>" line, split.
struct SLogged {
  std::string event;
  unsigned long time = 0;
};
SLogged Parse(const std::string& line) {
  SLogged logged;
  const size_t at = line.rfind(" at ");
  if (line.rfind("Mouse ", 0) != 0 || at == std::string::npos) return logged;
  logged.event = line.substr(6, at - 6);
  logged.time = std::stoul(line.substr(at + 4));
  return logged;
}

// The logged mouse lines in the recording file's form "<time> <event>".
std::vector<std::string> AsFileLines(const std::vector<std::string>& lines) {
  std::vector<std::string> fileLines;
  for (const std::string& line : lines) {
    const SLogged logged = Parse(line);
    if (!logged.event.empty())
      fileLines.push_back(std::to_string(logged.time) + " " + logged.event);
  }
  return fileLines;
}

TEST(RecordingReplay, PlaybackOfARecordedRunDeliversTheRecordedEventsAtTheRecordedTimes) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  const std::string last = "Mouse mu 4 at ";

  std::vector<std::string> recorded;
  {
    vemo_test::WriteFile(home.Path() + "/start.txt", Script("Debug::RecordInput(\"rec.txt\")"));
    vemo_test::CProgramRun run(xvfb, TAZZLE_RECORDING_PROBE, home.Path(), "start.txt");
    ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
    ASSERT_TRUE(run.WaitForLogLine("Random ")) << run.Log();
    // The first event comes well after start-up, so that run 2, whose start
    // may take longer on a loaded machine, has its playback running before
    // the first record is due (records already behind are replayed late).
    EXPECT_EQ(xvfb.Xdotool("sleep 3"), 0);
    const char* const kActions[] = {
        "mousemove 40 50", "mousemove 120 90",  "click 1",   "mousemove 200 60",
        "mousedown 1",     "mousemove 220 150", "mouseup 1", "click 3",
    };
    for (const char* action : kActions) {
      EXPECT_EQ(xvfb.Xdotool(std::string(action) + " sleep 0.15"), 0) << action;
    }
    ASSERT_TRUE(run.WaitForLogLine(last)) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
    recorded = ProbeLines(run.Log());
  }

  // The recording file: the seed, then only the three event forms.
  const std::string file = vemo_test::ReadFile(home.Path() + "/.Tazzle/rec.txt");
  std::istringstream fileLines(file);
  std::string seed;
  ASSERT_TRUE(std::getline(fileLines, seed)) << file;
  EXPECT_TRUE(std::regex_match(seed, std::regex("-?[0-9]+"))) << seed;
  const std::regex eventForm("[0-9]+ (mm -?[0-9]+ -?[0-9]+|md [0-9]+|mu [0-9]+)");
  int events = 0;
  for (std::string line; std::getline(fileLines, line); ++events)
    EXPECT_TRUE(std::regex_match(line, eventForm)) << line;
  EXPECT_GE(events, 8) << file;

  // Run 1's log must not answer run 2's waits.
  std::remove((home.Path() + "/.Tazzle/log.txt").c_str());
  std::vector<std::string> replayed;
  {
    vemo_test::WriteFile(home.Path() + "/start.txt", Script("Debug::PlaybackInput(\"rec.txt\")"));
    vemo_test::CProgramRun run(xvfb, TAZZLE_RECORDING_PROBE, home.Path(), "start.txt");
    ASSERT_TRUE(run.WaitForLogLine(last, 60.0)) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
    replayed = ProbeLines(run.Log());
  }

  ASSERT_GE(recorded.size(), 9u) << Joined(recorded);
  EXPECT_EQ(recorded.front(), replayed.front()) << "the same random number in both runs";
  EXPECT_EQ(recorded.front().rfind("Random ", 0), 0u) << Joined(recorded);

  // Run 2 sees exactly the recorded events at exactly the recorded times.
  EXPECT_EQ(Joined(AsFileLines(replayed)), file.substr(file.find('\n') + 1));
  // Run 1 sees the same events in the same order. Its clock runs on while the
  // bridge hands one event round (the recorder writes its file first or
  // after), so its logger may read a few milliseconds more than the recorder
  // did; the playback clock stands still for the round.
  ASSERT_EQ(recorded.size(), replayed.size()) << Joined(recorded) << Joined(replayed);
  for (size_t i = 1; i < recorded.size(); ++i) {
    SCOPED_TRACE(recorded[i] + " / " + replayed[i]);
    const SLogged inRun1 = Parse(recorded[i]);
    const SLogged inRun2 = Parse(replayed[i]);
    EXPECT_EQ(inRun1.event, inRun2.event);
    EXPECT_LE(inRun2.time, inRun1.time + 2);
    EXPECT_LE(inRun1.time, inRun2.time + 100);
  }
}

// The Dev-tool window's right edge dragged with real input in run 1 and by
// playback in run 2: both runs end with the window at the same rectangle,
// and the mouse logger sees the same events in both.
std::string WindowScript(const std::string& deviceLine) {
  return "setfocuslose(0)\n"
         "taskload(opengl)\n"
         "starttask(window, Window, 10, 1024, 768, 0, 0, 1, \"Replay\")\n"
         "starttask(event, Event, 0)\n"
         "starttask(mouse, Mouse, 20)\n"
         "starttask(ui, UI, 30)\n"
         "starttask(debug, Debug, 1)\n"
         "starttask(mouselogger, Logger, 30)\n"
         "starttask(gfx, Gfx, 1000)\n"
         // After the graphics task, which the window's pictures need.
         "Debug::ToggleConsole()\n" +
         deviceLine + "\n";
}

// The last column of row y that differs from the black desktop; -1 if none.
int RightEdge(const vemo_test::CScreenshot& shot, int y) {
  for (int x = shot.width - 1; x >= 0; --x) {
    const vemo_test::CScreenshot::SRgb p = shot.At(x, y);
    if (p.r + p.g + p.b > 60) return x;
  }
  return -1;
}

TEST(RecordingReplay, ADraggedWindowEdgePlaysBackToTheSameWindowRectangle) {
  vemo_test::CXvfbSession xvfb(1024, 768);
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  const std::string last = "Mouse mu 1 at ";

  std::vector<std::string> recorded;
  int recordedEdge = -1;
  {
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         WindowScript("Debug::RecordInput(\"rec.txt\")"));
    vemo_test::CProgramRun run(xvfb, TAZZLE_RECORDING_PROBE, home.Path(),
                               home.Path() + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
    ASSERT_TRUE(run.WaitForLogLine("Random ")) << run.Log();
    // Well after start-up, as above; then the right edge (x = 409) of the
    // window at (10, 10, 400, 200) is dragged 100 pixels to the right.
    EXPECT_EQ(xvfb.Xdotool("sleep 3"), 0);
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return RightEdge(xvfb.Screenshot("before"), 100) == 409; }, 10.0));
    EXPECT_EQ(xvfb.Xdotool("mousemove 408 100 sleep 0.2 mousedown 1 sleep 0.2 mousemove 458 100 "
                           "sleep 0.2 mousemove 508 100 sleep 0.3 mouseup 1 sleep 0.2"),
              0);
    ASSERT_TRUE(run.WaitForLogLine(last)) << run.Log();
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] {
          recordedEdge = RightEdge(xvfb.Screenshot("recorded"), 100);
          return recordedEdge > 409;
        },
        10.0));
    // Not the exit code: once textures are drawn, the sanitized build's leak
    // checker reports two blocks of Mesa's software renderer under a wrong
    // module name, which the display suppressions cannot match.
    EXPECT_NE(run.Stop(SIGTERM, 120.0), -1) << run.Output();
    recorded = ProbeLines(run.Log());
  }
  EXPECT_NEAR(recordedEdge, 509, 2);

  const std::string file = vemo_test::ReadFile(home.Path() + "/.Tazzle/rec.txt");
  std::istringstream fileLines(file);
  std::string seed;
  ASSERT_TRUE(std::getline(fileLines, seed)) << file;
  EXPECT_TRUE(std::regex_match(seed, std::regex("-?[0-9]+"))) << seed;
  const std::regex eventForm("[0-9]+ (mm -?[0-9]+ -?[0-9]+|md [0-9]+|mu [0-9]+)");
  for (std::string line; std::getline(fileLines, line);)
    EXPECT_TRUE(std::regex_match(line, eventForm)) << line;

  std::remove((home.Path() + "/.Tazzle/log.txt").c_str());
  std::vector<std::string> replayed;
  int replayedEdge = -1;
  {
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         WindowScript("Debug::PlaybackInput(\"rec.txt\")"));
    vemo_test::CProgramRun run(xvfb, TAZZLE_RECORDING_PROBE, home.Path(),
                               home.Path() + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine(last, 60.0)) << run.Log();
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] {
          replayedEdge = RightEdge(xvfb.Screenshot("replayed"), 100);
          return replayedEdge == recordedEdge;
        },
        10.0));
    EXPECT_NE(run.Stop(SIGTERM, 120.0), -1) << run.Output();
    replayed = ProbeLines(run.Log());
  }
  EXPECT_EQ(replayedEdge, recordedEdge) << "the same window rectangle in both runs";
  EXPECT_EQ(Joined(AsFileLines(replayed)), file.substr(file.find('\n') + 1));
  ASSERT_EQ(recorded.size(), replayed.size()) << Joined(recorded) << Joined(replayed);
  for (size_t i = 0; i < recorded.size(); ++i)
    EXPECT_EQ(Parse(recorded[i]).event, Parse(replayed[i]).event) << recorded[i];
}

}  // namespace
