// A receiver for the widgets' signals that writes every call into a journal
// ("click", "click7", "drag20,15", "change1"), so that tests compare the
// order of reports across several signals as one text.
#pragma once

#include <string>

#include "uitesting.h"
#include "vemo/utils/signalslot/signal.h"
#include "vemo/utils/signalslot/slotholder.h"

namespace vemo_test {

class CSlotRecorder {
 public:
  explicit CSlotRecorder(CJournal* journal) : m_journal(journal) {}

  // A slot that writes `name`, or name followed by its argument.
  void Connect0(vemo::CSignal& signal, void (CSlotRecorder::*slot)()) {
    signal.Connect(this, slot, holder);
  }

  void Click() { m_journal->Add("click"); }
  void DoubleClick() { m_journal->Add("double"); }
  void DragEnd() { m_journal->Add("dragend"); }
  void Drag(int dx, int dy) {
    m_journal->Add("drag" + std::to_string(dx) + "," + std::to_string(dy));
  }
  void ClickId(int id) { m_journal->Add("click" + std::to_string(id)); }
  void DoubleId(int id) { m_journal->Add("double" + std::to_string(id)); }
  void OverId(int id) { m_journal->Add("over" + std::to_string(id)); }
  void OutId(int id) { m_journal->Add("out" + std::to_string(id)); }
  void DownId(int id) { m_journal->Add("down" + std::to_string(id)); }
  void UpId(int id) { m_journal->Add("up" + std::to_string(id)); }
  void Checked(bool on) { m_journal->Add(std::string("change") + (on ? "1" : "0")); }
  void Value(float value) { m_journal->Add("value" + std::to_string(value)); }
  void Enter() { m_journal->Add("enter"); }

  vemo::CSlotHolder holder;

 private:
  CJournal* m_journal;
};

// The looks played on the stub sprite of `file`, blank-separated, taken out
// of the factory's journal (everything else there is dropped).
inline std::string TakeLooks(CStubSpriteFactory& sprites, const std::string& file) {
  const std::string journal = sprites.journal.Take();
  const std::string marker = file + ".play=";
  std::string looks;
  std::string::size_type at = 0;
  while ((at = journal.find(marker, at)) != std::string::npos) {
    at += marker.size();
    const std::string::size_type end = journal.find(' ', at);
    if (!looks.empty()) looks += ' ';
    looks += journal.substr(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return looks;
}

}  // namespace vemo_test
