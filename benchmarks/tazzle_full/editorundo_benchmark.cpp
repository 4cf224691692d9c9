// The level editor's undo of a busy level: 300 drawn bodies (each with a
// stroke of 40 points as its drawing), 50 wall pins and 5 ropes, on recording
// surfaces (no display). BM_UndoSnapshot times one snapshot into the queue
// (CPhysicsTask::UpdateUndoState: the whole level written to a tree and
// handed to the queue); BM_Undo times one Undo with the load of the snapshot
// it gives. BM_FiftySnapshots reports the memory the queue holds with its
// history full (50 snapshots): "tree_kb", the nodes and texts of the trees
// counted, and "rss_kb", the growth of the resident set while they were
// taken, besides "bodies" and "snapshot_chars" (one snapshot as compact
// text). The median of the single runs is a counter (microseconds).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "support/recordingpixel.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

using Vec = vemo::CVector2<float>;

std::vector<Vec> BoxOutline(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}};
}

// The busy level in a scratch home, with its task (gone before the pictures
// and the home).
struct CBusyEditorLevel {
  CBusyEditorLevel() : home("editorundo_benchmark") {
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->editorUndoHistorySize = 50;
    task = std::make_unique<tazzle::CPhysicsTask>();
    task->SetEditorMode(true);
    for (int i = 0; i < 300; ++i) {
      const float x = static_cast<float>(i % 20) * 1.5f - 15.0f;
      const float y = static_cast<float>(i / 20) * -1.2f + 4.0f;
      rbBody* body = task->AddBox({x, y}, 0.0f, {1.0f, 1.0f}, 0, {}, false, true,
                                  BoxOutline(1.0f, 1.0f));
      tazzle::CTazzleGraphicsBridge* bridge = tazzle::CTazzleGraphicsBridge::OfBody(body);
      if (bridge == nullptr) continue;
      std::vector<Vec> stroke;
      for (int k = 0; k < 40; ++k) {
        const float a = 6.2831853f * static_cast<float>(k) / 40.0f;
        stroke.emplace_back(x * 32.0f + 512.0f + 12.0f * std::cos(a),
                            y * 32.0f + 584.0f + 12.0f * std::sin(a));
      }
      bridge->AddDrawingData(new tazzle::CTazzleDrawingData(
          stroke, vemo::CColor<unsigned char>(40, 40, 60, 255), vemo::CVector2<int>(0, 0)));
    }
    for (int i = 0; i < 50; ++i)
      task->AddWallPin(new tazzle::CWallPin(40 + (i % 25) * 38, 60 + (i / 25) * 40, 2));
    for (int i = 0; i < 5; ++i) {
      const float y = -10.0f + static_cast<float>(i) * 0.8f;
      task->CreateRope({0.0f, 0.0f}, 0.0f, {{-8.0f, y}, {8.0f, y}}, {}, false, true,
                       vemo::CColor<unsigned char>(90, 60, 30, 255));
    }
    task->SetUndoQueue(&queue);
  }
  ~CBusyEditorLevel() {
    task->SetUndoQueue(nullptr);
    task.reset();
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
  }

  tazzle_bench::CScratchHome home;
  vemo_test::CRecordingGfx gfx;
  tazzle::CUndoQueue queue;
  std::unique_ptr<tazzle::CPhysicsTask> task;
};

template <typename Run>
double Timed(Run run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_UndoSnapshot(benchmark::State& state) {
  CBusyEditorLevel level;
  std::vector<double> runs;
  for (auto _ : state) runs.push_back(Timed([&] { level.task->UpdateUndoState(); }));
  tazzle_bench::ReportSamples(state, &runs, true, false);
}
BENCHMARK(BM_UndoSnapshot)->Unit(benchmark::kMillisecond);

void BM_Undo(benchmark::State& state) {
  CBusyEditorLevel level;
  for (int i = 0; i < 10; ++i) level.task->UpdateUndoState();
  std::vector<double> runs;
  for (auto _ : state) {
    runs.push_back(Timed([&] {
      tazzle::XmlTreeHandle snapshot = level.queue.Undo();
      if (snapshot) level.task->LoadLevelFromNode(snapshot.Get());
    }));
    // Back to where the undo began, untimed.
    state.PauseTiming();
    tazzle::XmlTreeHandle again = level.queue.Redo();
    if (again) level.task->LoadLevelFromNode(again.Get());
    state.ResumeTiming();
  }
  tazzle_bench::ReportSamples(state, &runs, true, false);
}
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);

// The bytes of a tree: its nodes and their texts.
double TreeBytes(const vemo::CXmlNode* node) {
  double bytes = sizeof(vemo::CXmlNode) + node->GetName().size() + node->GetContent().size();
  for (int i = 0; i < node->GetAttributeCount(); ++i)
    bytes += node->GetAttributeName(i).size() + node->GetAttributeValue(i)->ToString().size() +
             sizeof(vemo::CAnyContainer);
  for (int i = 0; i < node->GetChildCount(); ++i) bytes += TreeBytes(node->GetChild(i));
  return bytes;
}

double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4.0;
}

void BM_FiftySnapshots(benchmark::State& state) {
  for (auto _ : state) {
    CBusyEditorLevel level;
    const double before = ResidentKb();
    for (int i = 0; i < 51; ++i) level.task->UpdateUndoState();
    const double after = ResidentKb();
    double tree = 0.0;
    for (const tazzle::XmlTreeHandle& snapshot : level.queue.undoList) tree += TreeBytes(snapshot.Get());
    state.counters["snapshots"] = static_cast<double>(level.queue.undoList.size());
    state.counters["bodies"] = static_cast<double>(level.task->GetBodies().size());
    state.counters["snapshot_chars"] = static_cast<double>(
        vemo::XmlTreeToString(level.queue.undoList.front().Get(), true).size());
    state.counters["tree_kb"] = tree / 1024.0;
    state.counters["rss_kb"] = after - before;
  }
}
BENCHMARK(BM_FiftySnapshots)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
