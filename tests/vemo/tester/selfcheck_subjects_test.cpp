// The subjects of the engine's self-checks on their edge cases, and the
// checks themselves run directly: the text writers of rectangles and vectors,
// the statistics helpers, the timers, and connections that belong to no
// signal; the registered source files; the file-system checks over a file
// system that reads nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/selfchecktable.h"
#include "vemo/io/filesystem.h"
#include "vemo/io/filesystembasicimpl.h"
#include "vemo/tester/tester.h"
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
int CPostfixTest();
int CPostfixAndInfixToPostfix();
int CColorTest();
int CTextureManagerTest();
int CStaticArrayTester();
int CAveragerTest();
int CVector2Test();
int CMathUtilsTest();
int CMathFunctionsTest();
int CRectTest();
int CRectFunctionsTest();
int CFileSystemTest();
int CInputStreamTest();
int CheckInputStreamsOn(const std::string& path);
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

// Whole milliseconds as SDL counts them: from a start that is not on a
// millisecond, so that in part of each second a reading is rounded up and in
// the rest down. Here the first 50 ms are rounded up and the rest down: a
// sleep of 100 ms from the first part into the second reads 99.
class CRoundingClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override {
    const double passed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
            .count();
    const auto whole = static_cast<unsigned int>(passed);
    return 1000u + (passed < 50.0 && passed > whole ? whole + 1 : whole);
  }

 private:
  const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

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

TEST(SelfChecks, TheTimerCheckPassesOnAClockThatRoundsAsSdlsDoes) {
  vemo::SetGlobalTimerImpl(new CRoundingClock);
  EXPECT_EQ(vemo::test::CTimerTest(), 0);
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
      {"CPostfixTest", &vemo::test::CPostfixTest},
      {"CPostfixAndInfixToPostfix", &vemo::test::CPostfixAndInfixToPostfix},
      {"CColorTest", &vemo::test::CColorTest},
      {"CTextureManagerTest", &vemo::test::CTextureManagerTest},
      {"CStaticArrayTester", &vemo::test::CStaticArrayTester},
      {"CAveragerTest", &vemo::test::CAveragerTest},
      {"CVector2Test", &vemo::test::CVector2Test},
      {"CMathUtilsTest", &vemo::test::CMathUtilsTest},
      {"CMathFunctionsTest", &vemo::test::CMathFunctionsTest},
      {"CRectTest", &vemo::test::CRectTest},
      {"CRectFunctionsTest", &vemo::test::CRectFunctionsTest},
  });
}

// Every check this program registers names its source file by a full path
// that exists, whatever the build made of __FILE__ (ccache's base folder
// makes it relative).
TEST(SelfChecks, RegisteredSourceFilesAreFullPathsOfFilesInAnEngineTestsFolder) {
  vemo::tester::CTester* registry = vemo::tester::CTester::GetSingletonPtr();
  ASSERT_GT(registry->GetTestCount(), 0);
  for (int i = 0; i < registry->GetTestCount(); ++i) {
    const std::string file = registry->GetTestFile(i);
    SCOPED_TRACE(registry->GetTestName(i) + " " + file);
    EXPECT_EQ(file.front(), '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_NE(file.find("/Source/vemo/"), std::string::npos);
    EXPECT_NE(file.find("/tests/"), std::string::npos);
  }
}

// A file system in which nothing exists: no folder lists a name and every
// file opens to a stream that reads nothing.
class CEmptyFileSystem : public vemo::IFileSystemImpl {
 public:
  vemo::CFileName GetFileName(const vemo::CPath& path, const vemo::CPath&) override {
    return vemo::CFileName(path);
  }
  vemo::CFileInfo GetFileInfo(const vemo::CPath&) override { return vemo::CFileInfo(); }
  vemo::CSmartPtr<vemo::IAbstractObject> Open(const vemo::CPath&) override {
    return vemo::CSmartPtr<vemo::IAbstractObject>();
  }
  int Read(vemo::CSmartPtr<vemo::IAbstractObject>, char*, int, int) override { return 0; }
  void Close(vemo::CSmartPtr<vemo::IAbstractObject>) override {}
};

void InstallFileSystem(vemo::IFileSystemImpl* implementation) {
  vemo::CSmartPtr<vemo::IFileSystemImpl> handle(implementation);
  vemo::CFileSystem::GetSingletonPtr()->SetImplementation(handle);
}

// The file-system checks pass over the program's own file system and fail
// over one in which their source file cannot be listed or read.
TEST(SelfChecks, FileSystemChecksFailWhenTheirOwnFileCannotBeListedOrRead) {
  InstallFileSystem(new vemo::CFileSystemBasicImpl);
  EXPECT_EQ(vemo::test::CFileSystemTest(), 0);
  EXPECT_EQ(vemo::test::CInputStreamTest(), 0);
  InstallFileSystem(new CEmptyFileSystem);
  EXPECT_NE(vemo::test::CFileSystemTest(), 0);
  EXPECT_NE(vemo::test::CInputStreamTest(), 0);
  InstallFileSystem(new vemo::CFileSystemBasicImpl);
}

// A program run where its sources are not (copied elsewhere after the build)
// has no file to read: the stream check fails rather than throw.
TEST(SelfChecks, InputStreamCheckFailsOnAFileThatIsNotThere) {
  InstallFileSystem(new vemo::CFileSystemBasicImpl);
  const std::string missing =
      (std::filesystem::temp_directory_path() / "no-such-folder-of-tazzle" / "gone_test.cpp")
          .string();
  int verdict = 0;
  EXPECT_NO_THROW(verdict = vemo::test::CheckInputStreamsOn(missing));
  EXPECT_NE(verdict, 0);
}

}  // namespace
