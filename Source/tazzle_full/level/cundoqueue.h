// CUndoQueue: the level editor's undo and redo by whole-level snapshots. The
// physics task hands it a snapshot (a "Level" tree) after every change of the
// level while the queue is attached and enabled (UpdateUndoState); Undo and
// Redo hand back an earlier or later snapshot, which the editor loads into its
// physics task. Nothing is diffed: every snapshot is the whole level.
//
// What a caller must know:
// - Snapshots pass between the lists as counted handles; a tree goes with its
//   last handle, so a handle given back by Undo or Redo stays valid after the
//   queue is gone.
// - The undo history is held to the gameplay option editorUndoHistorySize,
//   read at every Update; one entry is dropped per Update, so a lowered limit
//   is reached step by step.
// - While disabled (the editor simulates) the queue records and answers
//   nothing.
// Main thread only.
#pragma once

#include <deque>

#include "tazzle_full/utils/xmlnodedeletor.h"

namespace tazzle {

class CUndoQueue {
 public:
  CUndoQueue() = default;
  virtual ~CUndoQueue() = default;

  CUndoQueue(const CUndoQueue&) = delete;
  CUndoQueue& operator=(const CUndoQueue&) = delete;

  // Records a new state: the present one goes to the undo history, the
  // snapshot becomes current, the redo history is emptied. Logs
  // "UndoQueue size: " with the history's size before it is trimmed.
  virtual void Update(const XmlTreeHandle& snapshot);
  // The state before the present one, or an empty handle.
  XmlTreeHandle Undo();
  // The state undone last, or an empty handle.
  XmlTreeHandle Redo();
  // Empties the redo history (while enabled).
  void ClearRedo();

  // Oldest first.
  std::deque<XmlTreeHandle> undoList;
  // The most recently undone state last.
  std::deque<XmlTreeHandle> redoList;
  // The level in its present state; empty before the first Update.
  XmlTreeHandle current;
  bool enabled = true;
};

// Keeps a queue (null: none) from recording for its own lifetime and gives it
// back the enabled flag it had: a change made of several steps of the level
// records one state at its end.
class CUndoPause {
 public:
  explicit CUndoPause(CUndoQueue* queue) : m_queue(queue), m_wasEnabled(queue && queue->enabled) {
    if (m_queue) m_queue->enabled = false;
  }
  ~CUndoPause() {
    if (m_queue) m_queue->enabled = m_wasEnabled;
  }
  CUndoPause(const CUndoPause&) = delete;
  CUndoPause& operator=(const CUndoPause&) = delete;

 private:
  CUndoQueue* m_queue;
  bool m_wasEnabled;
};

}  // namespace tazzle
