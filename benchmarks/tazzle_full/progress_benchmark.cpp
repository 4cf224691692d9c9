// The player's progress at scale: an installed list of 500 levels on 10
// islands, a player's copy of the same version with every other level
// completed and three stars each, and 20 solutions per level in the solution
// manager (every fifth level solved in all three ways).
//  - StartupReadAndMerge: the level list made from both files, as at start.
//  - CompleteLevelAndSave: one finished level: the flag, the move on and the
//    safe write of the player's copy.
//  - CountSolutionStars: the recount the map asks for when it is built.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "benchsupport.h"
#include "tazzle_full/progress/csolutionmanager.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/solutionsummary.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "vemo/io/userfolders.h"

namespace {

constexpr int kLevels = 500;
constexpr int kSolutionsPerLevel = 20;

std::string LevelFile(int position) {
  return "data/levels/level_" + std::to_string(position) + ".xml";
}

std::string ListText(bool progress) {
  std::string text = "<LevelList version=\"2\" show_map=\"1\">\n";
  text += "  <LastPlayedLevel>" + LevelFile(1) + "</LastPlayedLevel>\n";
  for (int p = 1; p <= kLevels; ++p) {
    text += "  <Level position=\"" + std::to_string(p) + "\" filename=\"" + LevelFile(p) +
            "\" level_name=\"Level " + std::to_string(p) + "\" completed=\"" +
            (progress && p % 2 == 0 ? "1" : "0") + "\" island_id=\"" + std::to_string(p % 10) +
            "\"/>\n";
  }
  text += "  <StarManager>\n";
  if (progress)
    for (int p = 2; p <= kLevels; p += 2)
      for (int s = 0; s < 3; ++s)
        text += "    <StarData id=\"" + LevelFile(p) + "_s" + std::to_string(s) +
                "\" value=\"1\"/>\n";
  text += "  </StarManager>\n</LevelList>\n";
  return text;
}

struct CProgressScratch {
  CProgressScratch() : home("progress_benchmark") {
    std::filesystem::create_directories("data");
    std::ofstream("data/level_list.xml") << ListText(false);
    std::ofstream(vemo::GetWritePath("data/player_level_list.xml")) << ListText(true);
    tazzle::CSolutionManager* solutions = tazzle::CSolutionManager::GetSingletonPtr();
    solutions->Clear();
    for (int p = 1; p <= kLevels; ++p) {
      for (int s = 0; s < kSolutionsPerLevel; ++s) {
        tazzle::CLevelStats stats;
        stats.LevelFilename = LevelFile(p);
        stats.PlaybackFile = "My Solutions/" + std::to_string(p) + "_" + std::to_string(s) + ".xml";
        stats.drawn_objects = 2;
        stats.drawn_pins = 1;
        if (p % 5 == 0 && s == kSolutionsPerLevel - 1) stats.has_awesome_solution = true;
        if (p % 5 == 0 && s == kSolutionsPerLevel - 2) stats.drawn_objects = 1;
        if (p % 5 == 0 && s == kSolutionsPerLevel - 3) stats.drawn_pins = 0;
        solutions->AddSolution(stats);
      }
    }
  }
  ~CProgressScratch() {
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CSolutionManager::SetSingletonPtr(nullptr);
  }
  tazzle_bench::CScratchHome home;
};

void StartupReadAndMerge(benchmark::State& state) {
  CProgressScratch scratch;
  for (auto _ : state) {
    std::unique_ptr<tazzle::CTazzleLevelList> list(new tazzle::CTazzleLevelList);
    benchmark::DoNotOptimize(list->GetLevelCount());
    state.PauseTiming();
    list.reset();  // its exit save is not part of the start
    state.ResumeTiming();
  }
}
BENCHMARK(StartupReadAndMerge)->Unit(benchmark::kMillisecond);

void CompleteLevelAndSave(benchmark::State& state) {
  CProgressScratch scratch;
  tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
  int position = 1;
  for (auto _ : state) {
    state.PauseTiming();
    list->SetCurrentLevel(LevelFile(position));
    position = position % kLevels + 1;
    state.ResumeTiming();
    benchmark::DoNotOptimize(list->CompleteCurrentLevel());
  }
}
BENCHMARK(CompleteLevelAndSave)->Unit(benchmark::kMillisecond);

void CountSolutionStars(benchmark::State& state) {
  CProgressScratch scratch;
  tazzle::CTazzleLevelList::GetSingletonPtr();
  int stars = 0;
  for (auto _ : state) {
    stars = tazzle::CountSolutionStars();
    benchmark::DoNotOptimize(stars);
  }
  state.counters["solution_stars"] = stars;
}
BENCHMARK(CountSolutionStars)->Unit(benchmark::kMicrosecond);

}  // namespace
