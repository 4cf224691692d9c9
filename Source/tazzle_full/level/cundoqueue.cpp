/*
 * Keeps the present snapshot between two stacks: Undo pushes it onto the redo stack and takes its
 * replacement from the back of the undo stack, Redo does the reverse, and a new state cuts the
 * redo stack off.
 */
#include "tazzle_full/level/cundoqueue.h"

#include <ostream>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

void CUndoQueue::Update(const XmlTreeHandle& snapshot) {
  if (!enabled) return;
  if (current) undoList.push_back(current);
  if (current.Get() != snapshot.Get()) current = snapshot;
  const size_t size = undoList.size();
  vemo::CLog::GetSingletonPtr()->Debug() << "UndoQueue size: " << size << std::endl;
  const int limit = CGlobalOptions::GetSingletonPtr()->gameplayOptions->editorUndoHistorySize;
  // Size counts an entry just pushed: with a limit of 3, the fourth entry drops the oldest. The
  // signed compare keeps a negative limit negative.
  if (static_cast<long long>(size) > static_cast<long long>(limit) && !undoList.empty())
    undoList.pop_front();
  ClearRedo();
}

XmlTreeHandle CUndoQueue::Undo() {
  if (!enabled || undoList.empty()) return XmlTreeHandle();
  redoList.push_back(current);
  current = undoList.back();
  undoList.pop_back();
  return current;
}

XmlTreeHandle CUndoQueue::Redo() {
  if (!enabled || redoList.empty()) return XmlTreeHandle();
  undoList.push_back(current);
  current = redoList.back();
  redoList.pop_back();
  return current;
}

void CUndoQueue::ClearRedo() {
  if (enabled) redoList.clear();
}

}  // namespace tazzle
