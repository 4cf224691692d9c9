// The editor's undo queue: what undo and redo hand back after edits, the
// history limit with its log line, and a disabled queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {
namespace {

using tazzle::CUndoQueue;
using tazzle::XmlTreeHandle;

XmlTreeHandle State(int n) {
  vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
  node->SetName(std::to_string(n));
  return XmlTreeHandle(node);
}

// The state number of a snapshot, -1 for none.
int Number(const XmlTreeHandle& handle) {
  if (!handle) return -1;
  return std::stoi(handle->GetName());
}

class UndoQueueTest : public ::testing::Test {
 protected:
  UndoQueueTest() {
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->editorUndoHistorySize = 50;
  }
  // Each step is 'e' (an edit making the next state), 'u' or 'r'; the
  // answers of the undos and redos in order.
  std::vector<int> Run(const std::string& steps) {
    std::vector<int> answers;
    for (char step : steps) {
      if (step == 'e') queue.Update(State(++edits));
      if (step == 'u') answers.push_back(Number(queue.Undo()));
      if (step == 'r') answers.push_back(Number(queue.Redo()));
    }
    return answers;
  }

  CGameTestEnvironment env;
  CLogRecorder log;
  CUndoQueue queue;
  int edits = 0;
};

TEST_F(UndoQueueTest, UndoAndRedoWalkTheStatesAndAnEditEmptiesRedo) {
  struct Case {
    const char* steps;
    std::vector<int> answers;
  };
  // State 1 is the loaded level; edits make 2, 3, ...
  const Case kCases[] = {
      {"eu", {-1}},
      {"eeeeuuuu", {3, 2, 1, -1}},
      {"eeeeuuurrrr", {3, 2, 1, 2, 3, 4, -1}},
      {"eeeuer", {2, -1}},
      {"eeuerru", {1, -1, -1, 1}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.steps);
    queue.undoList.clear();
    queue.redoList.clear();
    queue.current = XmlTreeHandle();
    edits = 0;
    EXPECT_EQ(Run(c.steps), c.answers);
  }
}

TEST_F(UndoQueueTest, TheHistoryKeepsItsLimitAndLogsTheSizeBeforeTrimming) {
  Run(std::string(51, 'e'));
  EXPECT_EQ(queue.undoList.size(), 50u);
  EXPECT_EQ(log.Count("UndoQueue size: 50"), 1);
  log.Clear();
  Run("e");
  EXPECT_EQ(log.Count("UndoQueue size: 51"), 1);
  EXPECT_EQ(queue.undoList.size(), 50u);
  EXPECT_EQ(Number(queue.undoList.front()), 2) << "the oldest went";

  // A lowered limit is reached one entry per edit.
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->editorUndoHistorySize = 10;
  Run("ee");
  EXPECT_EQ(queue.undoList.size(), 50u);
}

TEST_F(UndoQueueTest, ADisabledQueueRecordsAndAnswersNothing) {
  Run("eee");
  queue.enabled = false;
  log.Clear();
  EXPECT_EQ(Run("eur"), (std::vector<int>{-1, -1}));
  EXPECT_TRUE(log.lines.empty());
  queue.enabled = true;
  EXPECT_EQ(Run("uu"), (std::vector<int>{2, 1}));
}

TEST_F(UndoQueueTest, TheSameSnapshotTwiceStaysCurrentAndIsInTheHistoryOnce) {
  const XmlTreeHandle state = State(7);
  queue.Update(state);
  queue.Update(state);
  EXPECT_EQ(queue.current, state);
  ASSERT_EQ(queue.undoList.size(), 1u);
  EXPECT_EQ(Number(queue.Undo()), 7);
}

}  // namespace
}  // namespace tazzle_test
