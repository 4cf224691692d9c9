// Load and save times of a busy level file: 100 drawn bodies (circles, boxes
// and six-cornered polygons), each with its strokes as drawing data (one
// stroke of 40 points), plus three stars and a ball. LoadLevel parses the
// file, clears the level and builds every body with its bridge, rendering
// each body's drawing into its sprite (on recording surfaces, no display);
// SaveLevelToFile writes the whole level through a temporary file and a
// rename. The median and mean of the single runs are reported as counters
// (microseconds) besides the benchmark's own mean.
//
// Generated levels of 128 KB to 1 MB measure how loading grows with the size
// of a level: a grid of small boxes, each nailed by a wall pin and pushed by
// an arrow through a second pin, each box's name carrying tag pairs the
// loader fills with the box's listener number, and one body whose name is a
// long run of tag pairs (a quarter of the file).
//
// The co-located level puts N wall pins on one point inside N arrows that
// all start at one point, over one box: every pin lies inside every arrow.
// It is run once per N and reports the process's peak resident size; run
// each N alone (--benchmark_filter=CoLocated/N) for a figure of its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "support/recordingpixel.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/web/levelpicture.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/utils/digest/digest.h"

namespace {

struct CScratch {
  CScratch() : home("levelfile_benchmark") { tazzle::CGlobalOptions::GetSingletonPtr(); }
  ~CScratch() { tazzle::CGlobalOptions::SetSingletonPtr(nullptr); }
  tazzle_bench::CScratchHome home;
};

std::string Stroke(float cx, float cy) {
  std::ostringstream points;
  for (int i = 0; i < 40; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 40.0f;
    points << static_cast<int>(cx + 20.0f * std::cos(a)) << ","
           << static_cast<int>(cy + 20.0f * std::sin(a)) << ";";
  }
  return "<DrawingData><MoveBy x=\"0\" y=\"0\"/><DrawData version=\"1.3.1\">"
         "<Color r=\"40\" g=\"40\" b=\"60\" a=\"255\"/><CenterPoint x=\"" +
         std::to_string(static_cast<int>(cx)) + "\" y=\"" + std::to_string(static_cast<int>(cy)) +
         "\"/><Points><DrawData>" + points.str() + "</DrawData></Points></DrawData></DrawingData>";
}

std::string Shape(int kind) {
  switch (kind % 3) {
    case 0:
      return "<Shape shape_type=\"0\"><Density>1</Density><Radius>0.6</Radius></Shape>";
    case 1:
      return "<Shape shape_type=\"1\"><Density>1</Density></Shape>";
    default:
      return "<Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-1\" y=\"-1\"/>"
             "<Vertex x=\"1\" y=\"-1\"/><Vertex x=\"1.5\" y=\"0\"/><Vertex x=\"1\" y=\"1\"/>"
             "<Vertex x=\"-1\" y=\"1\"/><Vertex x=\"-1.5\" y=\"0\"/></Vertices></Shape>";
  }
}

std::string BusyLevel() {
  std::ostringstream level;
  level << "<Level version=\"1.8.0\"><MetaData><LevelName>Busy</LevelName></MetaData>"
        << "<Collectables>";
  for (int i = 0; i < 3; ++i)
    level << "<Collectable gfx_file=\"data/gfx/star.png\"><Position x=\"" << (i * 4 - 4)
          << "\" y=\"-8\"/><Radius>1</Radius></Collectable>";
  level << "</Collectables><World><Bodies>";
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>(i % 10) * 3.0f - 14.0f;
    const float y = static_cast<float>(i / 10) * -3.0f + 10.0f;
    level << "<Body><Position x=\"" << x << "\" y=\"" << y << "\"/><Rotation>0</Rotation><Shapes>"
          << Shape(i) << "</Shapes><Gfx shape=\"-1\" type=\"drawing_collection\">"
          << "<GameSpecificData>body" << i << "</GameSpecificData>"
          << "<InitialRotation>0</InitialRotation><CenterPoint x=\"0.5\" y=\"0.5\"/>"
          << Stroke(x * 32.0f + 512.0f, y * 32.0f + 584.0f) << "</Gfx></Body>";
  }
  level << "<Body><Position x=\"0\" y=\"-12\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
           "<Radius>0.5</Radius></Shape></Shapes><Gfx shape=\"1\"><GameSpecificData>da_ball"
           "</GameSpecificData></Gfx></Body></Bodies></World></Level>";
  return level.str();
}

// `run` once per iteration, each run timed; the single runs' median and mean
// reported.
template <typename Run>
void RunTimed(benchmark::State& state, Run run) {
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    runs.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  tazzle_bench::ReportSamples(state, &runs, true, false);
}

// One load of the file per iteration, each a reload of the level before.
void RunTimedLoads(benchmark::State& state, tazzle::CPhysicsTask* task, const std::string& file) {
  RunTimed(state, [&] { task->LoadLevel(file); });
}

// The busy level written to "busy.xml" in a scratch home, with a task to load
// it (gone before the pictures and the home).
struct CBusyScene {
  CBusyScene() {
    gfx.factory.AddImage("data/gfx/star.png", 32, 32);
    std::ofstream("busy.xml") << BusyLevel();
    task = std::make_unique<tazzle::CPhysicsTask>();
  }
  ~CBusyScene() { task.reset(); }
  CScratch scratch;
  vemo_test::CRecordingGfx gfx;
  std::unique_ptr<tazzle::CPhysicsTask> task;
};

void BM_LoadBusyLevel(benchmark::State& state) {
  CBusyScene scene;
  RunTimedLoads(state, scene.task.get(), "busy.xml");
}
BENCHMARK(BM_LoadBusyLevel)->Unit(benchmark::kMillisecond);

void BM_SaveBusyLevel(benchmark::State& state) {
  CBusyScene scene;
  scene.task->LoadLevel("busy.xml");
  RunTimed(state, [&] { benchmark::DoNotOptimize(scene.task->SaveLevelToFile("saved.xml")); });
}
BENCHMARK(BM_SaveBusyLevel)->Unit(benchmark::kMillisecond);

void BM_SaveBusyLevelToPng(benchmark::State& state) {
  CBusyScene scene;
  scene.task->LoadLevel("busy.xml");
  RunTimed(state, [&] { benchmark::DoNotOptimize(tazzle::SaveLevelToPng(scene.task.get(), "busy.png")); });
}
BENCHMARK(BM_SaveBusyLevelToPng)->Unit(benchmark::kMillisecond);

void BM_LoadLevelTextFromBusyPng(benchmark::State& state) {
  CBusyScene scene;
  scene.task->LoadLevel("busy.xml");
  if (!tazzle::SaveLevelToPng(scene.task.get(), "busy.png")) {
    state.SkipWithError("the picture was not written");
    return;
  }
  size_t bytes = 0;
  RunTimed(state, [&] { bytes = tazzle::LoadLevelTextFromPng("busy.png").size(); });
  if (bytes == 0) state.SkipWithError("the picture gave no level");
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size("busy.png"));
}
BENCHMARK(BM_LoadLevelTextFromBusyPng)->Unit(benchmark::kMillisecond);

std::string GeneratedLevel(size_t bytes, float spacing = 2.0f, int columns = 40);

void BM_LoadLevelTextFromPngWith1MbText(benchmark::State& state) {
  CScratch scratch;
  const std::string text = GeneratedLevel(1024 * 1024);
  const std::vector<unsigned char> clear(256 * 192 * 4, 0);
  const vemo::PngTexts keys = {{"TazzleLevel", text},
                               {"Checksum", vemo::DigestString(text, 32)},
                               {"Version", "1.0.0"},
                               {"TazzleVersion", tazzle::kTazzleVersion}};
  if (!vemo::WritePngFile("big.png", 256, 192, clear.data(), keys)) {
    state.SkipWithError("the picture was not written");
    return;
  }
  size_t bytes = 0;
  RunTimed(state, [&] { bytes = tazzle::LoadLevelTextFromPng("big.png").size(); });
  if (bytes != text.size()) state.SkipWithError("the picture gave another level");
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_LoadLevelTextFromPngWith1MbText)->Unit(benchmark::kMillisecond);

// A level of about `bytes` bytes: boxes 2 m apart on a grid, each with a
// wall pin above its centre (holding it to the background), an arrow across
// its lower half with a second pin inside (a force pin), a scripted listener
// and tag pairs in its name; then one body named by a run of tag pairs.
// The boxes stand `spacing` metres apart in `columns` columns; every piece
// scales with the spacing.
std::string GeneratedLevel(size_t bytes, float spacing, int columns) {
  const float k = spacing / 2.0f;
  std::ostringstream pins, arrows, bodies;
  const size_t tagBytes = bytes / 4;
  size_t used = 400 + tagBytes;
  int n = 0;
  while (used < bytes) {
    const float x = static_cast<float>(n % columns) * spacing - 40.0f;
    const float y = static_cast<float>(n / columns) * spacing - 40.0f;
    std::ostringstream pin, arrow, body;
    pin << "<WallPin gfx_file=\"data/gfx/pin_02.xml\"><Position x=\"" << x << "\" y=\""
        << y - 0.3f * k << "\"/><Radius>0.25</Radius></WallPin><WallPin gfx_file=\"data/gfx/"
        << "pin_03.xml\"><Position x=\"" << x << "\" y=\"" << y + 0.3f * k
        << "\"/><Radius>0.25</Radius></WallPin>";
    arrow << "<ForceObject><ForcePosition x=\"" << x - 0.3f * k << "\" y=\"" << y + 0.3f * k
          << "\"/><ForceDirection x=\"" << 0.6f * k << "\" y=\"0\"/></ForceObject>";
    body << "<Body><Position x=\"" << x << "\" y=\"" << y << "\"/><Rotation>0</Rotation><Shapes>"
         << "<Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"" << -0.4f * k
         << "\" y=\"" << -0.4f * k << "\"/><Vertex x=\"" << 0.4f * k << "\" y=\"" << -0.4f * k
         << "\"/><Vertex x=\"" << 0.4f * k << "\" y=\"" << 0.4f * k << "\"/><Vertex x=\""
         << -0.4f * k << "\" y=\"" << 0.4f * k << "\"/></Vertices></Shape></Shapes><Gfx shape=\"2\"><GameSpecificData>box" << n
         << "[UID][/UID]_[UID]old[/UID]</GameSpecificData><CollisionListener type=\"scripted\"/>"
         << "</Gfx></Body>";
    used += pin.str().size() + arrow.str().size() + body.str().size();
    pins << pin.str();
    arrows << arrow.str();
    bodies << body.str();
    ++n;
  }
  std::string tags;
  tags.reserve(tagBytes + 11);
  while (tags.size() < tagBytes) tags += "[UID][/UID]";
  return "<Level version=\"1.8.0\"><MetaData><LevelName>Generated</LevelName></MetaData>"
         "<WallPins>" + pins.str() + "</WallPins><ForceObjects>" + arrows.str() +
         "</ForceObjects><World><Bodies>" + bodies.str() +
         "<Body><Position x=\"0\" y=\"45\"/><Shapes><Shape shape_type=\"0\"><Density>0</Density>"
         "<Radius>0.5</Radius></Shape></Shapes><Gfx shape=\"0\"><GameSpecificData>" + tags +
         "</GameSpecificData><CollisionListener type=\"scripted\"/></Gfx></Body>"
         "</Bodies></World></Level>";
}

// Argument: the level's size in KB.
void BM_LoadGeneratedLevel(benchmark::State& state) {
  CScratch scratch;
  vemo_test::CRecordingGfx gfx;
  const std::string text = GeneratedLevel(static_cast<size_t>(state.range(0)) * 1024);
  std::ofstream("generated.xml") << text;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  RunTimedLoads(state, task.get(), "generated.xml");
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["bodies"] = static_cast<double>(task->GetBodies().size());
  task.reset();
}
BENCHMARK(BM_LoadGeneratedLevel)->Arg(128)->Arg(256)->Arg(512)->Arg(1024)
    ->Unit(benchmark::kMillisecond);

// A level of the largest size the game reads (16 MB): the same pieces packed
// 0.5 m apart (160 columns). Reports the process's peak resident size
// ("peak_rss_mb"); run it alone (--benchmark_filter=AtTheBound) for a figure
// of its own.
void BM_LoadLevelAtTheBound(benchmark::State& state) {
  CScratch scratch;
  vemo_test::CRecordingGfx gfx;
  const std::string text = GeneratedLevel(16u * 1024u * 1024u - 4096u, 0.5f, 160);
  std::ofstream("bound.xml") << text;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  for (auto _ : state) task->LoadLevel("bound.xml");
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["bodies"] = static_cast<double>(task->GetBodies().size());
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  task.reset();
}
BENCHMARK(BM_LoadLevelAtTheBound)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string CoLocatedLevel(int n) {
  std::string pins, arrows;
  for (int i = 0; i < n; ++i) {
    pins += "<WallPin><Position x=\"0.5\" y=\"0\"/><Radius>0.25</Radius></WallPin>";
    arrows += "<ForceObject><ForcePosition x=\"0\" y=\"0\"/><ForceDirection x=\"5\" y=\"0\"/>"
              "</ForceObject>";
  }
  return "<Level version=\"1.8.0\"><MetaData><LevelName>CoLocated</LevelName></MetaData>"
         "<WallPins>" + pins + "</WallPins><ForceObjects>" + arrows +
         "</ForceObjects><World><Bodies><Body><Position x=\"0.5\" y=\"0\"/><Rotation>0</Rotation>"
         "<Shapes><Shape shape_type=\"2\"><Density>1</Density><Vertices><Vertex x=\"-1\" y=\"-1\"/>"
         "<Vertex x=\"1\" y=\"-1\"/><Vertex x=\"1\" y=\"1\"/><Vertex x=\"-1\" y=\"1\"/>"
         "</Vertices></Shape></Shapes><Gfx shape=\"2\"><GameSpecificData>box</GameSpecificData>"
         "</Gfx></Body></Bodies></World></Level>";
}

// Argument: the number of pins and of arrows.
void BM_LoadCoLocatedPins(benchmark::State& state) {
  CScratch scratch;
  vemo_test::CRecordingGfx gfx;
  const std::string text = CoLocatedLevel(static_cast<int>(state.range(0)));
  std::ofstream("colocated.xml") << text;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  for (auto _ : state) task->LoadLevel("colocated.xml");
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
  task.reset();
}
BENCHMARK(BM_LoadCoLocatedPins)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(8000)->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
