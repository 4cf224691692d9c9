// A fresh kernel and a fake clock for every test; leftover fake threads are
// killed and swept away afterwards so every test ends leak-free.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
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

  // At its first update `self` does `kind` to `target` (itself when none is
  // given): "pause", "kill", "pause then resume", or "delete", which destroys
  // the target the way its owner would.
  void OnFirstUpdate(CRecordingTask* self, const std::string& kind, CTask* target = nullptr) {
    auto done = std::make_shared<bool>(false);
    self->onUpdate = [this, self, kind, target, done] {
      if (*done) return;
      *done = true;
      // Copied to the stack: destroying `self` destroys this closure.
      CKernel* k = kernel;
      auto& owned = tasks;
      const std::string what = kind;
      CTask* victim = target != nullptr ? target : self;
      if (what == "pause" || what == "pause then resume") k->PauseTask(victim);
      if (what == "pause then resume") k->ResumeTask(victim);
      if (what == "kill") k->KillTask(victim);
      if (what == "delete") {
        for (auto& task : owned) {
          if (task.get() == victim) task.reset();
        }
      }
    };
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
