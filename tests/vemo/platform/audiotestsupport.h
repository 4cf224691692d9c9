// A fixture for the audio task without a sound device: a temporary HOME, the
// fake mixer installed behind the audio seam, a hand-driven clock, the log's
// lines recorded, and one task named "Audio" that a test starts with the
// values it wants. TearDown ends the task and checks that every handle the
// fake gave out was freed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "audiofakemixer.h"
#include "vemo/io/temphome.h"
#include "vemo/platform/audiotask.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace vemo::testing {

inline bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

class CAudioLogRecorder : public ILogListener {
 public:
  void OnLog(const std::string& text, int type) override {
    if (!text.empty()) lines.emplace_back(text, type);
  }
  // The recorded lines of one type (all types for -1), each ending in "\n".
  std::string Text(int type = -1) const {
    std::string joined;
    for (const auto& line : lines) {
      if (type == -1 || line.second == type) joined += line.first;
    }
    return joined;
  }
  std::vector<std::pair<std::string, int>> lines;
};

class AudioTaskFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // One clock for the whole process, only ever moved forward, so that the
    // application timer (made once) never sees time go back. It stands in for
    // the installed source during each test only: the source before it (the
    // SDL clock installed before main) comes back afterwards, for the tests
    // of this program that run later.
    static CFakeClock* sharedClock = new CFakeClock(100000);
    clock = sharedClock;
    myPreviousSource = ExchangeGlobalTimerImpl(sharedClock);
    // The application timer counts from its first use; a reading of 0 would
    // mean "not waiting" to the playlist rule, so start each test past it.
    CGlobalAppTimer::GetSingletonPtr();
    clock->Advance(1000);
    SetAudioMixer(&mixer);
    CLog::GetSingletonPtr()->AddListener(&log);
    task.SetName("Audio");
  }

  void TearDown() override {
    if (started) task.Exit();
    EXPECT_EQ(mixer.liveHandles, 0);
    CLog::GetSingletonPtr()->RemoveListener(&log);
    SetAudioMixer(nullptr);
    // The shared clock goes back to the fixture, undeleted.
    if (GetGlobalTimerImpl() == clock) ExchangeGlobalTimerImpl(myPreviousSource);
  }

  // Starts the task (no values: the defaults) and forgets what start-up did.
  bool Start(CParameterList* values = nullptr) {
    started = true;
    const bool ok = task.InitWithParameters(values);
    mixer.Take();
    log.lines.clear();
    return ok;
  }

  // Runs one line in the task's namespace and returns the mixer calls it made.
  std::string Run(const std::string& line) {
    task.ExecuteCommand(line);
    return mixer.Take();
  }

  std::string Warnings() const { return log.Text(CLog::MESSAGE_WARNING); }
  std::string Errors() const { return log.Text(CLog::MESSAGE_ERROR); }

  vemo_test::CTempHome home;
  CFakeAudioMixer mixer;
  CFakeClock* clock = nullptr;
  CAudioLogRecorder log;
  CTaskAudioSDLMixer task;
  bool started = false;

 private:
  IGlobalTimerImpl* myPreviousSource = nullptr;
};

}  // namespace vemo::testing
