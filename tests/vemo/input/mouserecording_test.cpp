// The mouse recorder and player against a fake clock installed as the global
// time source, with a listener that notes every event it gets and the global
// time it got it at.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "inputtestsupport.h"
#include "vemo/input/playbackmouse.h"
#include "vemo/input/recordmouse.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

// Tests the way of mouse input into a file and back: the recorder writes bridge events as timed
// lines, and the player sends such lines to the bridge again while its own timer supplies the
// global time. The fixture's clock moves only when a test sets it, so expected time stamps are
// exact, and a listener notes what arrives and when. Playback advances by setting the clock and
// then calling DoTheMagic. Ownership of the clock is tested as well: the engine deletes an
// installed timer when another is set, and the player borrows the one it finds.
class CFakeClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 0;
};

// Notes "kind args @time" for every event the bridge delivers.
class CNotingListener : public vemo::IMouseListener {
 public:
  CNotingListener() { vemo::CEventBridge::GetSingletonPtr()->AddMouseListener(this); }
  void OnMouseMove(int x, int y) override { Note("mm " + Pair(x, y)); }
  void OnMouseMoveRelative(int dx, int dy) override { Note("rel " + Pair(dx, dy)); }
  void OnMouseButtonDown(int mask) override { Note("md " + std::to_string(mask)); }
  void OnMouseButtonUp(int mask) override { Note("mu " + std::to_string(mask)); }

  // Empties the list, so each call returns just the events since the one before.
  std::string Take() {
    std::string taken;
    for (const std::string& event : events) taken += (taken.empty() ? "" : ", ") + event;
    events.clear();
    return taken;
  }
  std::vector<std::string> events;

 private:
  static std::string Pair(int a, int b) { return std::to_string(a) + " " + std::to_string(b); }
  void Note(const std::string& what) {
    // The time is read during delivery and not in Take, so the note shows the global time a
    // listener sees while it handles the event.
    events.push_back(what + " @" + std::to_string(vemo::GetGlobalTime()));
  }
};

class MouseRecordingTest : public vemo::testing::InputTaskFixture {
 protected:
  void SetUp() override {
    InputTaskFixture::SetUp();
    // On the heap, because SetGlobalTimerImpl takes ownership. The member only serves to set the
    // time and dangles once another source is installed.
    clock = new CFakeClock;
    vemo::SetGlobalTimerImpl(clock);
  }
  void TearDown() override {
    // Deletes the installed source, which is why the fixture has no delete of its own.
    vemo::SetGlobalTimerImpl(nullptr);
    InputTaskFixture::TearDown();
  }

  std::string PathOf(const std::string& name) const { return home.Path() + "/" + name; }
  std::vector<std::string> LinesOf(const std::string& path) const {
    std::istringstream text(vemo_test::ReadFile(path));
    std::vector<std::string> lines;
    // getline yields no extra empty line after a final newline, so a file of five terminated lines
    // counts as five.
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }

  CFakeClock* clock = nullptr;
  CNotingListener listener;
};

TEST_F(MouseRecordingTest, RecorderWritesTheSeedThenOneLinePerEventAtTheGlobalTime) {
  const std::string path = PathOf("rec.txt");
  {
    vemo::CRecordMouse recorder(path);
    EXPECT_TRUE(recorder.IsWriting());
    vemo::CEventBridge* bridge = vemo::CEventBridge::GetSingletonPtr();
    clock->now = 5000;
    // The relative part, 3 and 4, is not recorded; the expected line is "5000 mm 10 20".
    bridge->SendMouseMove(10, 20, 3, 4);
    clock->now = 5100;
    bridge->SendMouseButtonDown(4);
    clock->now = 15890;
    bridge->SendMouseButtonUp(1);
    bridge->SendMouseMove(-3, 7, 0, 0);
    // The file is complete before the recorder ends.
    EXPECT_EQ(LinesOf(path).size(), 5u);
  }
  // Sent after the recorder's scope has closed; the count of five below shows that it no longer
  // listens.
  vemo::CEventBridge::GetSingletonPtr()->SendMouseMove(1, 1, 0, 0);

  const std::vector<std::string> lines = LinesOf(path);
  ASSERT_EQ(lines.size(), 5u);
  // The seed differs from run to run, so only its form is checked: at least one digit, and nothing
  // but digits and minus signs.
  EXPECT_NE(lines[0].find_first_of("0123456789"), std::string::npos);
  EXPECT_EQ(lines[0].find_first_not_of("-0123456789"), std::string::npos) << lines[0];
  const std::vector<std::string> events(lines.begin() + 1, lines.end());
  EXPECT_EQ(events, (std::vector<std::string>{"5000 mm 10 20", "5100 md 4", "15890 mu 1",
                                              "15890 mm -3 7"}));
  // Splitting into lines hides whether the last one is terminated, so the final newline is checked
  // on the raw text.
  EXPECT_EQ(vemo_test::ReadFile(path).back(), '\n');
}

TEST_F(MouseRecordingTest, RecorderThatCannotCreateItsFileSaysSoAndOthersStillGetEvents) {
  vemo::CRecordMouse recorder(PathOf("no/such/folder/rec.txt"));
  EXPECT_FALSE(recorder.IsWriting());
  EXPECT_NE(LogLinesOfType(vemo::CLog::MESSAGE_ERROR).find("cannot create the recording file"),
            std::string::npos);
  vemo::CEventBridge::GetSingletonPtr()->SendMouseButtonDown(1);
  // The clock was never set in this test, hence time 0.
  EXPECT_EQ(listener.Take(), "md 1 @0");
}

TEST_F(MouseRecordingTest, EventLinesParseIntoRecordsAndOtherLinesAddNone) {
  // refused: an event line that is not taken, with a reason.
  enum { kRecord, kNone, kRefused };
  // In the rows, kind 0 is a move, 1 a release and 2 a press. The fields after outcome are
  // compared for kRecord rows only.
  struct LineCase {
    const char* line;
    int outcome;
    unsigned int time;
    int kind;
    int x, y;
    unsigned int button;
  };
  // Limits are tested from both sides: 4294967295 is the largest time taken and 4294967296 is
  // refused; 1023 and 767 are the last positions on the screen. Missing numbers read as 0, so "7
  // mm" is a move to 0, 0. A sign alone spoils a time, even in "-0". An unknown kind is passed
  // over without a reason, also when only its letter case is wrong.
  const LineCase kCases[] = {
      {"5000 mm 10 20", kRecord, 5000, 0, 10, 20, 0},
      {"5100 md 4", kRecord, 5100, 2, 0, 0, 4},
      {"15890 mu 1", kRecord, 15890, 1, 0, 0, 1},
      {"  7   mm   3  8 ", kRecord, 7, 0, 3, 8, 0},
      {"7 mm", kRecord, 7, 0, 0, 0, 0},
      {"9 md", kRecord, 9, 2, 0, 0, 0},
      {"4294967295 mm 1023 767", kRecord, 4294967295u, 0, 1023, 767, 0},
      {"12 xx 3", kNone, 0, 0, 0, 0, 0},
      {"12 MM 3 4", kNone, 0, 0, 0, 0, 0},
      {"12", kNone, 0, 0, 0, 0, 0},
      {"", kNone, 0, 0, 0, 0, 0},
      // A time that is no unsigned 32-bit number would wrap or block the queue.
      {"-5 md 1", kRefused, 0, 0, 0, 0, 0},
      {"-0 md 1", kRefused, 0, 0, 0, 0, 0},
      {"4294967296 mu 1", kRefused, 0, 0, 0, 0, 0},
      {"12x mm 1 2", kRefused, 0, 0, 0, 0, 0},
      {"abc mu 1", kRefused, 0, 0, 0, 0, 0},
      // Positions off the internal screen, or no numbers at all.
      {"7 mm -3 8", kRefused, 0, 0, 0, 0, 0},
      {"7 mm 1024 0", kRefused, 0, 0, 0, 0, 0},
      {"7 mm 0 768", kRefused, 0, 0, 0, 0, 0},
      {"7 mm 2147483647 5", kRefused, 0, 0, 0, 0, 0},
      {"7 mm 99999999999999999999 5", kRefused, 0, 0, 0, 0, 0},
      {"7 mm 10x 5", kRefused, 0, 0, 0, 0, 0},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.line);
    vemo::CPlaybackMouse::SMouseEventRecord record;
    std::string refusal;
    ASSERT_EQ(vemo::CPlaybackMouse::ParseLine(c.line, &record, &refusal), c.outcome == kRecord);
    // ParseLine returns false for both other outcomes; only the reason text tells a refused line
    // from one that is no event.
    EXPECT_EQ(!refusal.empty(), c.outcome == kRefused) << refusal;
    if (c.outcome != kRecord) continue;
    EXPECT_EQ(record.time, c.time);
    EXPECT_EQ(record.kind, c.kind);
    EXPECT_EQ(record.x, c.x);
    EXPECT_EQ(record.y, c.y);
    EXPECT_EQ(record.button, c.button);
  }
}

TEST_F(MouseRecordingTest, RefusedLinesAreSkippedWithTheFileAndLineAndTheRestPlays) {
  const std::string path = PathOf("bad\tname.txt");
  vemo_test::WriteFile(path,
                       "42\n-5 md 1\n5000 md 2\n5000 mm 2147483647 3\n6000 mu 2\n7000 mm 0 9\x01\n");
  clock->now = 3000;
  vemo::CPlaybackMouse player(path);
  EXPECT_EQ(player.GetPendingCount(), 2u);
  const std::string escaped = home.Path() + "/bad\\tname.txt";
  EXPECT_EQ(LogLinesOfType(vemo::CLog::MESSAGE_WARNING),
            "PlaybackInput: line 2 of the recording file \"" + escaped +
                "\" is skipped, its time is not an unsigned number: \"-5 md 1\"\n"
                "PlaybackInput: line 4 of the recording file \"" + escaped +
                "\" is skipped, its position lies outside the 1024 x 768 screen: "
                "\"5000 mm 2147483647 3\"\n"
                "PlaybackInput: line 6 of the recording file \"" + escaped +
                "\" is skipped, its position lies outside the 1024 x 768 screen: "
                "\"7000 mm 0 9\\x01\"\n");
  std::string replayed;
  // Each record takes two steps: at 5100 the time is held at 5000, and at 5200 the press is
  // replayed; 6100 and 6200 do the same for the release.
  for (unsigned int now : {5100u, 5200u, 6100u, 6200u}) {
    clock->now = now;
    player.DoTheMagic();
    const std::string events = listener.Take();
    if (!events.empty()) replayed += (replayed.empty() ? "" : ", ") + events;
  }
  EXPECT_EQ(replayed, "md 2 @5000, mu 2 @6000");
}

// One frame of playback: the clock is set, the player steps; then the global
// time and the events replayed in that frame.
struct FrameCase {
  unsigned int clock;
  unsigned int globalAfter;
  const char* replayed;
};

TEST_F(MouseRecordingTest, PlaybackHoldsTheTimeAtTheNextRecordAndReplaysItInTheNextFrame) {
  const std::string path = PathOf("play.txt");
  vemo_test::WriteFile(path, "42\n5000 mm 10 20\nnot a record\n5000 md 1\n6000 mu 1\n");
  clock->now = 3000;
  vemo::CPlaybackMouse player(path);
  EXPECT_EQ(player.GetPendingCount(), 3u);
  EXPECT_EQ(vemo::GetGlobalTime(), 3000u);

  // At clock 5200 the record for 5000 is due, so the time stops at 5000 and nothing is sent yet.
  // The frame at 5300 first replays both records of 5000, still at that time, and then lets the
  // time go on to 5300. The file holds no relative moves, hence "rel 0 0".
  const FrameCase kFrames[] = {
      {3000, 3000, ""}, {4500, 4500, ""},
      {5200, 5000, ""}, {5300, 5300, "mm 10 20 @5000, rel 0 0 @5000, md 1 @5000"},
      {7000, 6000, ""}, {7100, 7100, "mu 1 @6000"},
      {7200, 7200, ""},
  };
  unsigned int previous = vemo::GetGlobalTime();
  for (const FrameCase& frame : kFrames) {
    SCOPED_TRACE(frame.clock);
    clock->now = frame.clock;
    player.DoTheMagic();
    EXPECT_EQ(vemo::GetGlobalTime(), frame.globalAfter);
    EXPECT_EQ(listener.Take(), frame.replayed);
    // Holding the time at a record must never turn it back.
    EXPECT_GE(vemo::GetGlobalTime(), previous);
    previous = vemo::GetGlobalTime();
  }
  // One error line per replayed move.
  const std::string errors = LogLinesOfType(vemo::CLog::MESSAGE_ERROR);
  EXPECT_EQ(errors,
            "CPlaybackMouse::CPlayback::DoTheMagic() - HelperPlayback doesn't work properly with "
            "delta\n");
}

TEST_F(MouseRecordingTest, RecordsBehindTheStartAreCaughtUpOneTimeStampPerFrameWhileTimeStands) {
  const std::string path = PathOf("late.txt");
  vemo_test::WriteFile(path, "1\n1000 md 1\n1000 mu 1\n2000 md 2\n9500 mu 2\n");
  clock->now = 9000;
  vemo::CPlaybackMouse player(path);
  // Playback starts at 9000, so going to 1000 or 2000 would turn the time back. It stands at 9000
  // instead while the two records of 1000 go out in one frame and that of 2000 in the next. The
  // record of 9500 lies ahead and is held and replayed in the usual two frames.
  const FrameCase kFrames[] = {
      {9100, 9000, "md 1 @9000, mu 1 @9000"},
      {9200, 9000, "md 2 @9000"},
      {9600, 9500, ""},
      {9700, 9700, "mu 2 @9500"},
  };
  for (const FrameCase& frame : kFrames) {
    SCOPED_TRACE(frame.clock);
    clock->now = frame.clock;
    player.DoTheMagic();
    EXPECT_EQ(vemo::GetGlobalTime(), frame.globalAfter);
    EXPECT_EQ(listener.Take(), frame.replayed);
  }
}

TEST_F(MouseRecordingTest, AfterThePlayerGoesTheClockIsBackAndTheTimeKeepsRising) {
  const std::string path = PathOf("play.txt");
  vemo_test::WriteFile(path, "1\n8000 md 1\n");
  clock->now = 3000;
  auto player = std::make_unique<vemo::CPlaybackMouse>(path);
  clock->now = 9000;
  player->DoTheMagic();
  EXPECT_EQ(vemo::GetGlobalTime(), 8000u);
  // The player goes with its record still unplayed. The time leaps from the held 8000 to the
  // clock's 9000, forward and not back.
  player.reset();
  EXPECT_EQ(vemo::GetGlobalTimerImpl(), clock);
  EXPECT_EQ(vemo::GetGlobalTime(), 9000u);
  clock->now = 9500;
  EXPECT_EQ(vemo::GetGlobalTime(), 9500u);
}

TEST_F(MouseRecordingTest, PlayerNeverDeletesAClockItDidNotMake) {
  // A clock that is no heap object: deleting it would be caught by ASan.
  static CFakeClock s_staticClock;
  vemo::SetGlobalTimerImpl(&s_staticClock);
  clock = nullptr;  // deleted by the line above
  s_staticClock.now = 100;
  {
    vemo::CPlaybackMouse player(PathOf("missing.txt"));
    EXPECT_NE(LogLinesOfType(vemo::CLog::MESSAGE_ERROR).find("cannot open the recording file"),
              std::string::npos);
    // With no file there is nothing to hold the time at, so it follows the borrowed clock.
    s_staticClock.now = 250;
    player.DoTheMagic();
    EXPECT_EQ(vemo::GetGlobalTime(), 250u);
  }
  EXPECT_EQ(vemo::GetGlobalTimerImpl(), &s_staticClock);
  // The exchange hands the pointer back without deleting it; otherwise TearDown would delete a
  // static object.
  EXPECT_EQ(vemo::ExchangeGlobalTimerImpl(nullptr), &s_staticClock);
}

// A clock that notes its deletion.
class CWatchedClock : public CFakeClock {
 public:
  explicit CWatchedClock(bool* deleted) : m_deleted(deleted) {}
  ~CWatchedClock() override { *m_deleted = true; }

 private:
  bool* m_deleted;
};

TEST_F(MouseRecordingTest, TheBorrowedClockIsFreedWhenAnotherSourceReplacedThePlaybackTimer) {
  bool clockDeleted = false;
  auto* watched = new CWatchedClock(&clockDeleted);
  vemo::SetGlobalTimerImpl(watched);
  clock = nullptr;  // deleted by the line above
  {
    vemo::CPlaybackMouse player(PathOf("missing.txt"));
    // Another source takes over; the engine deletes the playback timer.
    auto* other = new CFakeClock;
    other->now = 77;
    // This deletes the playback timer, not the clock it was put over. From here on no installed
    // source owns that clock, so it falls to the player.
    vemo::SetGlobalTimerImpl(other);
    // The step must work although the player's own timer is gone, and must leave the borrowed
    // clock alive.
    player.DoTheMagic();
    EXPECT_FALSE(clockDeleted);
  }
  EXPECT_TRUE(clockDeleted) << "the player owned the clock and must free it";
  // The player must not put its old clock back over the source that replaced it.
  EXPECT_EQ(vemo::GetGlobalTime(), 77u);

  // The clock itself put back over the playback timer belongs to the engine.
  clockDeleted = false;
  watched = new CWatchedClock(&clockDeleted);
  vemo::SetGlobalTimerImpl(watched);
  {
    vemo::CPlaybackMouse player(PathOf("missing.txt"));
    // Now the borrowed clock is itself the installed source, so the player's end must neither free
    // it nor replace it.
    vemo::SetGlobalTimerImpl(watched);
  }
  EXPECT_FALSE(clockDeleted);
  EXPECT_EQ(vemo::GetGlobalTimerImpl(), watched);
}

TEST_F(MouseRecordingTest, RecordingAndPlaybackPutTheGeneratorOnTheSameSeed) {
  const std::string path = PathOf("seed.txt");
  double recorded = 0;
  {
    vemo::CRecordMouse recorder(path);
    // The first number drawn after the recorder has set the seed it wrote to the file.
    recorded = vemo::RandomUnit();
  }
  vemo::RandomUnit();  // the generator moves on in between
  vemo::CPlaybackMouse player(path);
  // Exact comparison is right here, since the same seed gives the same sequence. After the extra
  // draw, only a seed set again by the player can make the two equal.
  EXPECT_EQ(vemo::RandomUnit(), recorded);
}

}  // namespace
