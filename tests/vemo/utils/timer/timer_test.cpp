/*
 * Checks timers that measure time on the scale of a parent timer, up to a root that reads the
 * installed time source. The fixture installs a hand-driven clock, so readings change just when a
 * test advances it and can be compared exactly. RunScript turns short words into timer calls for
 * the pause, reset and set cases, while the other tests cover copying, arithmetic, ownership of
 * the source, focus events and XML. The XML tests go through WriteTimer and ReadTimer, which run
 * the same Serialize method in both directions.
 */
#include "vemo/utils/timer/timer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace vemo {
namespace {

using testing::CFakeClock;
using testing::InstallFakeClock;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { clock = InstallFakeClock(1000); }
  // Installing null makes the engine delete the current source, so `clock` is dangling afterwards.
  // The same holds for a test that replaces the source itself.
  void TearDown() override { SetGlobalTimerImpl(nullptr); }
  CFakeClock* clock = nullptr;
};

// Runs a script on a fresh timer of the root and returns "" or the first
// failed expectation. Words: +N advance the clock, p pause, r resume,
// z reset, sN SetTime(N), bN move back by N, mN MarkUpdate, =N expect the
// reading, dN expect the delta, P / R expect paused / running.
std::string RunScript(CFakeClock* clock, const std::string& script) {
  // The timer starts at 0 on the root's current reading, so the caller has to set the clock before
  // this point.
  CTimer timer;
  std::istringstream words(script);
  std::string word;
  while (words >> word) {
    const char op = word[0];
    // Words without a number get 0. An operand that does not start with a number makes stoul
    // throw.
    const unsigned int n =
        word.size() > 1 ? static_cast<unsigned int>(std::stoul(word.substr(1))) : 0u;
    std::ostringstream failure;
    switch (op) {
      case '+':
        clock->Advance(n);
        break;
      case 'p':
        timer.Pause();
        break;
      case 'r':
        timer.Resume();
        break;
      case 'z':
        timer.Reset();
        break;
      case 's':
        timer.SetTime(n);
        break;
      case 'b':
        timer -= n;
        break;
      case 'm':
        timer.MarkUpdate();
        break;
      case '=':
        if (timer.GetMilliseconds() != n) failure << word << " read " << timer.GetMilliseconds();
        break;
      case 'd':
        if (timer.GetDeltaMilliseconds() != n)
          failure << word << " delta " << timer.GetDeltaMilliseconds();
        break;
      case 'P':
        if (!timer.IsPaused()) failure << "expected paused";
        break;
      case 'R':
        if (timer.IsPaused()) failure << "expected running";
        break;
      default:
        failure << "bad word " << word;
    }
    if (!failure.str().empty()) return failure.str();
  }
  return "";
}

TEST_F(TimerTest, ScriptedReadings) {
  struct Case {
    const char* what;
    const char* script;
  };
  // Moving a timer at 40 back by 100 puts it at -60: it reads 0 for the next 60 ms and counts from
  // there, which gives 10 after 59 + 1 + 10. Deltas are unsigned and are not held at 0: a mark at
  // 40 and a reading of 5 give 2^32 - 35 = 4294967261. SetTime(5000) asks for a start before the
  // zero of a root that reads 1000, and the timer then reads 0.
  const Case kCases[] = {
      {"new timer reads 0, then follows the parent", "=0 +25 =25 +5 =30"},
      {"pause at 40, 100 ms paused, resume", "+40 p P +100 =40 r R =40 +10 =50"},
      {"pausing a paused timer changes nothing", "+40 p +10 p +10 =40 r =40"},
      {"resuming a running timer changes nothing", "+40 r =40 +5 =45"},
      {"reset while paused stays paused at 0", "+40 p z =0 P +30 =0 r +20 =20"},
      {"SetTime on a paused timer", "+40 p s500 =500 P +30 =500 r =500 +7 =507"},
      {"running timer moved back past zero", "+40 b100 =0 +59 =0 +1 =0 +10 =10"},
      {"paused timer moved back past zero", "+40 p b100 =0 r =0 +59 =0 +1 =0 +10 =10"},
      {"delta below the update mark wraps", "+40 m d0 +10 d10 s5 d4294967261"},
      {"SetTime beyond the parent reads 0", "s5000 =0 +100 =0"},
      {"reset keeps a running timer running from 0", "+40 z =0 R +3 =3"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Each script starts from the same root reading. The SetTime(5000) case depends on it, since
    // the clock must still be well below 5000.
    clock->Set(1000);
    EXPECT_EQ(RunScript(clock, c.script), "");
  }
}

TEST_F(TimerTest, NoTimeSourceMeansZeroEverywhere) {
  SetGlobalTimerImpl(nullptr);
  CTimer timer;
  EXPECT_EQ(GetGlobalTime(), 0u);
  EXPECT_EQ(CTimer::GetGlobalTimer()->GetMilliseconds(), 0u);
  EXPECT_EQ(timer.GetMilliseconds(), 0u);
}

TEST_F(TimerTest, RootTimerReadsTheSourceAndIgnoresPause) {
  CTimer* root = CTimer::GetGlobalTimer();
  EXPECT_EQ(root->GetMilliseconds(), 1000u);
  root->Pause();
  clock->Advance(50);
  EXPECT_EQ(root->GetMilliseconds(), 1050u);
  // The root is shared by later tests, so the pause request is taken back although it had no
  // effect on the reading.
  root->Resume();
}

// Copying does not duplicate the reading. The copy starts at 0 with the source as its parent, so
// pausing the source also stops the copy.
TEST_F(TimerTest, CopyIsAChildOfTheSource) {
  CTimer source;
  clock->Advance(500);
  CTimer copy(source);
  EXPECT_EQ(copy.GetParent(), &source);
  EXPECT_EQ(copy.GetMilliseconds(), 0u);
  clock->Advance(20);
  EXPECT_EQ(copy.GetMilliseconds(), 20u);
  source.Pause();
  clock->Advance(100);
  EXPECT_EQ(copy.GetMilliseconds(), 20u);
}

TEST_F(TimerTest, AssignmentKeepsOwnParentAndCopiesStartPoint) {
  CTimer parentA;
  clock->Advance(100);
  CTimer parentB;  // 100 ms behind parentA
  // parentA reads 100 here and parentB reads 0, so the two children start at 100 and 0 on their
  // parents' scales.
  CTimer onA(&parentA);
  CTimer onB(&parentB);
  clock->Advance(30);
  ASSERT_EQ(onA.GetMilliseconds(), 30u);
  onB = onA;  // start point 100 of parentA's scale
  EXPECT_EQ(onB.GetParent(), &parentB);
  EXPECT_EQ(onB.GetMilliseconds(), 0u);  // parentB reads 30 < 100
  // parentB now reads 130, and with the copied start point of 100 that gives 30.
  clock->Advance(100);
  EXPECT_EQ(onB.GetMilliseconds(), 30u);
}

TEST_F(TimerTest, SubtractingGivesADelayedChild) {
  CTimer timer;
  clock->Advance(10);
  // The timer reads 10, so the child starts counting when it reaches 60. After 49 ms it is at 59
  // and the child still reads 0; after 11 more it is at 70 and the child reads 10.
  CTimer delayed = timer - 50u;
  EXPECT_EQ(delayed.GetParent(), &timer);
  clock->Advance(49);
  EXPECT_EQ(delayed.GetMilliseconds(), 0u);
  clock->Advance(11);
  EXPECT_EQ(delayed.GetMilliseconds(), 10u);

  CTimer amount(CTimer::GetGlobalTimer());
  clock->Advance(5);  // amount reads 5
  // The timer reads 75 and the amount 5, so the child starts at 80. The amount is taken at this
  // moment: although it keeps running, 7 ms later the child reads 82 - 80 = 2.
  CTimer byTimer = timer - amount;
  clock->Advance(7);
  EXPECT_EQ(byTimer.GetMilliseconds(), 2u);
  timer -= amount;  // amount reads 12 now
  EXPECT_EQ(timer.GetMilliseconds(), 82u - 12u);
}

TEST_F(TimerTest, SecondsAreMillisecondsOverAThousand) {
  CTimer timer;
  clock->Advance(1500);
  EXPECT_FLOAT_EQ(timer.GetSeconds(), 1.5f);
  timer.MarkUpdate();
  clock->Advance(250);
  EXPECT_FLOAT_EQ(timer.GetDeltaSeconds(), 0.25f);
}

// The destructor writes through the pointer, so the counter must outlive the installed source.
class CountingSource : public IGlobalTimerImpl {
 public:
  explicit CountingSource(int* deleted) : m_deleted(deleted) {}
  ~CountingSource() override { ++*m_deleted; }
  unsigned int GetTicks() override { return 7; }

 private:
  int* m_deleted;
};

TEST_F(TimerTest, InstallingASourceDeletesTheOldOneOnce) {
  int deleted = 0;
  auto* first = new CountingSource(&deleted);
  // This deletes the fixture's clock, so `clock` must not be used in the rest of the test.
  SetGlobalTimerImpl(first);
  SetGlobalTimerImpl(first);  // the same one: kept
  EXPECT_EQ(deleted, 0);
  EXPECT_EQ(GetGlobalTime(), 7u);
  SetGlobalTimerImpl(new CountingSource(&deleted));
  EXPECT_EQ(deleted, 1);
  // Needed before the test body ends: otherwise TearDown would delete the source after the local
  // counter it writes to is gone.
  SetGlobalTimerImpl(nullptr);
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(GetGlobalTimerImpl(), nullptr);
}

TEST_F(TimerTest, ApplicationTimerStopsWithoutFocus) {
  CGlobalAppTimer* app = CGlobalAppTimer::GetSingletonPtr();
  // A child of the application timer shows that stopping the parent stops the timers below it.
  CTimer onApp(app);
  clock->Advance(40);
  const unsigned int before = onApp.GetMilliseconds();
  EXPECT_EQ(before, 40u);

  CEventBridge::GetSingletonPtr()->SendFocus(false);
  CEventBridge::GetSingletonPtr()->SendFocus(false);  // repeated: harmless
  EXPECT_TRUE(app->IsPaused());
  clock->Advance(1000);
  EXPECT_EQ(onApp.GetMilliseconds(), before);

  // The 1000 ms without focus are not made up afterwards. Focus also has to come back before the
  // test ends, because the application timer is shared and would stay paused.
  CEventBridge::GetSingletonPtr()->SendFocus(true);
  CEventBridge::GetSingletonPtr()->SendFocus(true);
  EXPECT_FALSE(app->IsPaused());
  EXPECT_EQ(onApp.GetMilliseconds(), before);
  clock->Advance(10);
  EXPECT_EQ(onApp.GetMilliseconds(), before + 10);
}

}  // namespace
}  // namespace vemo

namespace vemo {
namespace {

std::string WriteTimer(CTimer& timer) {
  CXmlNode* root = CXmlNode::CreateNode();
  root->SetName("Timer");
  CXmlSerializer writer(CXmlSerializer::kWrite, root);
  timer.Serialize(&writer);
  std::string text = XmlTreeToString(root, true);
  // The text has been copied out of the tree by now, so the tree can go.
  CXmlNode::DeleteNode(root);
  return text;
}

void ReadTimer(CTimer& timer, const std::string& text) {
  CXmlNode* root = XmlParseStringToTree(text);
  // ASSERT leaves just this helper, so after a parse failure the calling test carries on with an
  // unchanged timer.
  ASSERT_NE(root, nullptr);
  CXmlSerializer reader(CXmlSerializer::kRead, root);
  timer.Serialize(&reader);
  CXmlNode::DeleteNode(root);
}

TEST_F(TimerTest, PausedTimerRoundTripsThroughXml) {
  CTimer timer;
  clock->Advance(1234);
  timer.Pause();
  clock->Advance(50);
  const std::string text = WriteTimer(timer);
  // The 50 ms after the pause are not part of the saved time.
  EXPECT_EQ(text, "<Timer><time>1234</time><pause>1</pause></Timer>");

  CTimer fresh;
  ReadTimer(fresh, text);
  EXPECT_TRUE(fresh.IsPaused());
  // The restored timer holds the saved reading although it was made at a different root time, so
  // the XML stores a reading and not a start point.
  EXPECT_EQ(fresh.GetMilliseconds(), 1234u);
  clock->Advance(100);
  EXPECT_EQ(fresh.GetMilliseconds(), 1234u);
  fresh.Resume();
  clock->Advance(6);
  EXPECT_EQ(fresh.GetMilliseconds(), 1240u);
}

TEST_F(TimerTest, TimeOnlyXmlSetsTheReadingAndKeepsTheTimerRunning) {
  CTimer timer;
  // The pause element is left out for a running timer, and a missing one leaves the pause state
  // alone on reading.
  EXPECT_EQ(WriteTimer(timer), "<Timer><time>0</time></Timer>");
  ReadTimer(timer, "<Timer><time>700</time></Timer>");
  EXPECT_FALSE(timer.IsPaused());
  EXPECT_EQ(timer.GetMilliseconds(), 700u);
  clock->Advance(25);
  EXPECT_EQ(timer.GetMilliseconds(), 725u);
}

}  // namespace
}  // namespace vemo
