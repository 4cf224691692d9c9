// Support for tests of the shared console, its bridge and the basic commands:
// a log recorder, task types the task factory can make ("probe" answers
// routed lines through a private console of its own and journals what happens
// to it; "deaf" keeps no console), and a fixture with a temporary HOME, a
// recorded log and both types registered.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "recordingcommand.h"
#include "vemo/io/temphome.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"

namespace vemo::testing {

inline CCallRecord& ProbeRecord() {
  static CCallRecord record;
  return record;
}

class CProbeTask : public CTask {
 public:
  CProbeTask()
      : m_console(CApplicationFactory::GetSingletonPtr()->CreateConsole()),
        m_echo(&ProbeRecord(), "Echo", "echoed") {
    m_console->AddCommand("Echo", &m_echo);
  }
  ~CProbeTask() override { delete m_console; }

  bool InitWithParameters(CParameterList* parameters) override {
    ProbeRecord().Add("init:" + GetName() + ":" + std::to_string(GetPriority()) + "[" +
                      DescribeArguments(*parameters) + "]");
    return true;
  }
  void Update() override {}
  void Exit() override { ProbeRecord().Add("exit:" + GetName()); }
  void OnPause() override { ProbeRecord().Add("pause:" + GetName()); }
  void OnResume() override { ProbeRecord().Add("resume:" + GetName()); }
  bool ExecuteCommand(const std::string& line) override {
    m_console->Execute(line);
    return true;
  }

 private:
  CConsole* m_console;
  CRecordingCommand m_echo;
};

class CDeafTask : public CTask {
 public:
  void Update() override {}
};

class CLogRecorder : public ILogListener {
 public:
  void OnLog(const std::string& text, int type) override {
    if (!text.empty()) lines.emplace_back(text, type);
  }
  // The texts of the recorded lines, each ending in "\n", joined.
  std::string Text() const {
    std::string joined;
    for (const auto& line : lines) joined += line.first;
    return joined;
  }
  std::vector<std::pair<std::string, int>> lines;
};

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    CLog::GetSingletonPtr()->AddListener(&log);
    CTaskFactory* tasks = CTaskFactory::GetSingletonPtr();
    // The factory is the process's: from the second test of a program on the
    // names are taken, and a maker that is not entered stays the caller's.
    auto add = [tasks](const std::string& name, CTaskFactory::Maker* maker) {
      if (!tasks->AddMaker(name, maker)) delete maker;
    };
    add("probe", CTaskPlugFactory::NewMaker<CProbeTask>());
    add("deaf", CTaskPlugFactory::NewMaker<CDeafTask>());
    console = CApplicationFactory::GetSingletonPtr()->GetConsole();
    ProbeRecord().Take();
  }
  void TearDown() override { CLog::GetSingletonPtr()->RemoveListener(&log); }

  vemo_test::CTempHome home;
  CLogRecorder log;
  CConsole* console = nullptr;
};

}  // namespace vemo::testing
