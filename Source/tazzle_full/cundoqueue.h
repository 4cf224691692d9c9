// CUndoQueue: the level editor's queue of level snapshots. The physics task
// hands it a snapshot (a "Level" tree) after every change of the level when
// the editor has given it the queue and the queue is enabled.
//
// This form only keeps the snapshots it is given, in order; stepping back
// and forth through them comes with the level editor. Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/utils/xmlnodedeletor.h"

namespace tazzle {

class CUndoQueue {
 public:
  CUndoQueue() = default;
  virtual ~CUndoQueue() = default;

  // Takes the snapshot into the queue.
  virtual void Update(const XmlTreeHandle& snapshot) { snapshots.push_back(snapshot); }

  bool enabled = true;
  std::vector<XmlTreeHandle> snapshots;
};

}  // namespace tazzle
