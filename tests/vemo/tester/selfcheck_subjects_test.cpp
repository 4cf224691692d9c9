// The subjects of the engine's self-checks on their edge cases, and the
// checks themselves run directly: the text writers of rectangles and vectors,
// the statistics helpers, the timers, and connections that belong to no
// signal.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

#include "support/selfchecktable.h"
#include "vemo/utils/math/statisticshelper.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"
#include "vemo/utils/signalslot/genericevent.h"
#include "vemo/utils/signalslot/slotconnection.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
namespace test {
int StringTest();
int CTimerTest();
int CStatisticsHelperTest();
int IsPointInsidePolygonTest();
int CRectSerializeTest();
int SignalSlotTest();
int VSSObjectTest();
int VSSObjectSerializeTest();
int CCalculatorTest();
int CInfixToPostfixTest();
int CPostfixSinCosinTest();
}  // namespace test
namespace ui::test {
int CWidgetTest();
}  // namespace ui::test
}  // namespace vemo

namespace {

// The program's real time, as the running game has it; the engine owns the
// installed source.
class CSteadyClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override {
    return static_cast<unsigned int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now().time_since_epoch())
                                         .count());
  }
};

void InstallSteadyClock() { vemo::SetGlobalTimerImpl(new CSteadyClock); }

TEST(TextWriters, RectanglesAndVectorsWriteTheirFieldsAndSkipAFailedStream) {
  std::ostringstream good;
  good << vemo::CRect<int>(-5, 0, 2147483647, 3) << "|" << vemo::CVector2<int>(7, -8);
  EXPECT_EQ(good.str(), "x:-5 y:0 w:2147483647 h:3|x:7 y:-8");

  std::ostringstream failed;
  failed << "kept";
  failed.setstate(std::ios::failbit);
  failed << vemo::CRect<int>(0, 1, 2, 3) << vemo::CVector2<int>(0, 1);
  EXPECT_EQ(failed.str(), "kept");
  EXPECT_TRUE(failed.fail());
  EXPECT_FALSE(failed.bad());
}

TEST(StatisticsHelper, TheSameSampleThirtyTimesIsMinimumMaximumAndAverage) {
  vemo::math::CStatisticsHelper<float> helper;
  float average = 0.0f;
  for (int i = 0; i < 30; ++i) average = helper.Add(2.5f);
  EXPECT_EQ(average, 2.5f);
  EXPECT_EQ(helper.m_minimum, 2.5f);
  EXPECT_EQ(helper.m_maximum, 2.5f);
}

TEST(Timer, ResumeWhileRunningAndPauseResumeKeepTheReading) {
  InstallSteadyClock();
  vemo::CTimer timer;
  timer.SetTime(500);
  timer.Resume();
  EXPECT_GE(timer.GetMilliseconds(), 500u);
  EXPECT_LT(timer.GetMilliseconds(), 550u);
  timer.Pause();
  const unsigned int held = timer.GetMilliseconds();
  timer.Resume();
  EXPECT_GE(timer.GetMilliseconds(), held);
  EXPECT_LT(timer.GetMilliseconds(), held + 50);
}

struct SReceiver {
  vemo::CSlotHolder holder;
  void Slot() {}
};

TEST(SlotConnection, AConnectionOfNoSignalIsMadeAndDestroyedOnItsOwn) {
  SReceiver receiver;
  auto* connection = new vemo::CSlotConnection;
  connection->m_event = new vemo::CGenericEvent0<SReceiver, void>(&receiver, &SReceiver::Slot);
  receiver.holder.AddConnection(connection);
  EXPECT_EQ(receiver.holder.GetConnections().size(), 1u);
  delete connection;  // deletes its event and leaves the holder
  EXPECT_TRUE(receiver.holder.GetConnections().empty());
}

TEST(SelfChecks, StringTimerMathSignalCalculatorAndWidgetChecksPass) {
  InstallSteadyClock();
  vemo_test::ExpectSelfChecksPass({
      {"StringTest", &vemo::test::StringTest},
      {"CTimerTest", &vemo::test::CTimerTest},
      {"CStatisticsHelperTest", &vemo::test::CStatisticsHelperTest},
      {"IsPointInsidePolygonTest", &vemo::test::IsPointInsidePolygonTest},
      {"CRectSerializeTest", &vemo::test::CRectSerializeTest},
      {"SignalSlotTest", &vemo::test::SignalSlotTest},
      {"VSSObjectTest", &vemo::test::VSSObjectTest},
      {"VSSObjectSerializeTest", &vemo::test::VSSObjectSerializeTest},
      {"CCalculatorTest", &vemo::test::CCalculatorTest},
      {"CInfixToPostfixTest", &vemo::test::CInfixToPostfixTest},
      {"CPostfixSinCosinTest", &vemo::test::CPostfixSinCosinTest},
      {"CWidgetTest", &vemo::ui::test::CWidgetTest},
  });
}

}  // namespace
