// A fresh kernel and a fake clock for every test; leftover fake threads are
// killed and swept away afterwards so every test ends leak-free.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "recordingtask.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/kernel.h"
#include "vemo/utils/timer/fakeclock.h"

namespace vemo::testing {

class KernelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = InstallFakeClock(1000);
    if (CKernel::HasInstance()) delete CKernel::GetSingletonPtr();
    kernel = CKernel::GetSingletonPtr();
  }

  void TearDown() override {
    tasks.clear();
    for (CFakeThread* thread : CFakeThread::Snapshot()) thread->Kill();
    CFakeThread::UpdateAll(0);
    delete CKernel::GetSingletonPtr();
    SetGlobalTimerImpl(nullptr);
  }

  CRecordingTask* MakeTask(const std::string& name, int priority = 10) {
    tasks.push_back(std::make_unique<CRecordingTask>(&journal, name, priority));
    return tasks.back().get();
  }

  CRecordingTask* AddTask(const std::string& name, int priority = 10) {
    CRecordingTask* task = MakeTask(name, priority);
    kernel->AddTask(task);
    return task;
  }

  // The names of the listed tasks, front to back, "TimedTasks" left out.
  static std::string Names(const CKernel::TaskList& list) {
    std::string names;
    for (CTask* task : list) {
      if (task->GetName() == "TimedTasks") continue;
      if (!names.empty()) names += ' ';
      names += task->GetName();
    }
    return names;
  }

  CFakeClock* clock = nullptr;
  CKernel* kernel = nullptr;
  CJournal journal;
  std::vector<std::unique_ptr<CRecordingTask>> tasks;
};

}  // namespace vemo::testing
