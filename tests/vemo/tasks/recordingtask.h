// Test tasks and fake threads that write what happens to them into a shared
// journal ("U:a" update, "I:a" init, "X:a" exit, "P:a" pause, "R:a" resume),
// with optional behaviour injected per step.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/task.h"

namespace vemo::testing {

class CJournal {
 public:
  void Add(const std::string& entry) {
    if (!m_text.empty()) m_text += ' ';
    m_text += entry;
  }
  // Empties the record as it returns it, so a test's next check sees just what was added in
  // between; Text() leaves the record in place.
  std::string Take() { return std::exchange(m_text, std::string()); }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

class CRecordingTask : public CTask {
 public:
  CRecordingTask(CJournal* journal, const std::string& name, int priority = 10)
      : m_journal(journal) {
    SetName(name);
    SetPriority(priority);
  }

  bool Init() override {
    // The name is read at the call, not at construction, so a task renamed after it was made
    // journals under its new name.
    m_journal->Add("I:" + GetName());
    return initResult;
  }
  void Update() override {
    // The entry goes in before the hook runs, so whatever the hook causes follows it: a task that
    // pauses itself gives "U:self P:self".
    m_journal->Add("U:" + GetName());
    if (onUpdate) onUpdate();
  }
  void Exit() override { m_journal->Add("X:" + GetName()); }
  void OnPause() override { m_journal->Add("P:" + GetName()); }
  void OnResume() override { m_journal->Add("R:" + GetName()); }
  bool PauseOnFocusLoss() const override { return pauseOnFocusLoss; }
  unsigned int MillisecondsUntilWork() const override { return untilWork; }

  bool initResult = true;
  bool pauseOnFocusLoss = false;
  unsigned int untilWork = 0;
  std::function<void()> onUpdate;

 private:
  // Not owned; it must outlive the task, whose steps write through it unchecked.
  CJournal* m_journal;
};

class CRecordingThread : public CFakeThread {
 public:
  CRecordingThread(CJournal* journal, const std::string& name) : m_journal(journal), m_name(name) {}
  // Writes "D:" and the name as the thread is destroyed, so the journal must still exist then;
  // updates write "T:".
  ~CRecordingThread() override { m_journal->Add("D:" + m_name); }
  void Update() override {
    m_journal->Add("T:" + m_name);
    if (onUpdate) onUpdate();
  }

  std::function<void()> onUpdate;

 private:
  CJournal* m_journal;
  std::string m_name;
};

}  // namespace vemo::testing
