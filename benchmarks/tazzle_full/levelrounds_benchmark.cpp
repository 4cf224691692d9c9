// The ten shipped levels played one after another in one game task, round
// after round, as a player who wins each with its mouse recording (the
// recordings of tests/tazzle_full/gameplay/recordings) and, after the last
// level, picks the first one on the map again. The clock is set by hand, one
// 16 ms frame at a time: the game task's frame, the fake threads, the
// animation step and the screen layer, as the kernel and the graphics task
// run them.
// - ShippedLevelRounds/Straight: a won level loads the next one at once (the
//   gameplay option showMapAfterLevelFinish off);
// - ShippedLevelRounds/ViaMap: with the shipped options, the map opens after
//   every won level and the next level is picked there.
// Both run on the engine's null surfaces when there is no display, and on a
// real OpenGL window when there is one (run under Xvfb with Mesa's software
// OpenGL, e.g. `xvfb-run -a -s "-screen 0 1280x1024x24" ./levelrounds_benchmark`),
// where every level's pictures are loaded into textures and drawn.
//
// Measured at the end of each round, on the map after the last level: the
// heap in use (mallinfo2's uordblks plus hblkhd, bytes) and the resident set
// (VmRSS). Counters: heap_MB_<round> and rss_MB_<round> for each round,
// heap_growth_KB_per_round (the mean growth per round from round 2 to the
// last), log_lines_per_round and log_KB_per_round (what the log received),
// won (levels won over all rounds) and rounds. Each round also prints what
// the engine holds (live textures and their RAM copies, texture-manager
// entries, fake threads, animated sprites, sprite handles) to stderr.
// The first round fills what the game keeps for the rest of the run. On the
// null surfaces the heap then stays within a kilobyte; on OpenGL the game's
// textures, RAM copies and sprites stay the same from round to round, while
// the heap outside them moves by up to about 1.5 MB a round, by different
// amounts from run to run, and the resident set levels off.
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "benchsupport.h"
#include "gfx/openglbenchwindow.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/platform/taskgfx.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/log/loglistener.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/smartptr/smartptrmanager.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

constexpr int kLevels = 10;
constexpr int kRounds = 6;
constexpr unsigned int kFrame = 16;
// In the game a recording starts with the program, and the level is loaded
// about this long after the start.
constexpr unsigned int kLevelLoadedAt = 1500;
// A level its recording has not won by then is left for the next one.
constexpr unsigned int kLevelTimeout = 90000;
// How long the player looks at the map before picking a level.
constexpr unsigned int kMapTime = 1500;

class CHandClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 10000;
};

struct SMouseEvent {
  unsigned int time = 0;
  std::string kind;
  int a = 0;
  int b = 0;
};

// A mouse recording: the random seed on the first line, then one event a
// line: "<ms> mm <x> <y>", "<ms> md <mask>" or "<ms> mu <mask>".
struct SRecording {
  double seed = 0.0;
  std::vector<SMouseEvent> events;
};

SRecording ReadRecording(const std::string& path) {
  SRecording recording;
  std::ifstream in(path);
  std::string line;
  if (std::getline(in, line)) recording.seed = std::strtod(line.c_str(), nullptr);
  while (std::getline(in, line)) {
    std::istringstream words(line);
    SMouseEvent event;
    if (words >> event.time >> event.kind >> event.a) {
      words >> event.b;
      recording.events.push_back(event);
    }
  }
  return recording;
}

std::string LevelName(int number) {
  if (number == 1) return "tutorial_draw_a_box";
  return std::string("level_") + (number < 10 ? "0" : "") + std::to_string(number);
}

std::string LevelFile(int number) {
  return "data/levels/" + LevelName(number) + ".xml";
}

struct SMemory {
  double heapBytes = 0.0;
  double rssBytes = 0.0;
};

SMemory MeasureMemory() {
  SMemory memory;
  const struct mallinfo2 info = mallinfo2();
  memory.heapBytes = static_cast<double>(info.uordblks + info.hblkhd);
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      memory.rssBytes = std::strtod(line.c_str() + 6, nullptr) * 1024.0;
  return memory;
}

// What the engine holds: live textures and the words of their RAM copies,
// texture-manager entries, fake threads, animated sprites, sprite handles.
std::string Census() {
  std::size_t textures = 0;
  double ramWords = 0.0;
  for (vemo::COpenGLTexture* texture : vemo::COpenGLTexture::Snapshot()) {
    ++textures;
    if (texture->ramImage != nullptr)
      ramWords +=
          static_cast<double>(texture->ramImage->pixels.width) * texture->ramImage->pixels.height;
  }
  const std::size_t entries = vemo::CSingleton<vemo::CTextureManagerOpenGL>::HasInstance()
                                  ? vemo::CTextureManagerOpenGL::Get()->GetEntries().size()
                                  : 0;
  const std::size_t sprites =
      vemo::CSmartPtrManager<vemo::CSprite,
                             vemo::CSmartPtrDefaultDeletor<vemo::CSprite>>::HasInstance()
          ? vemo::CSmartPtrManager<vemo::CSprite,
                                   vemo::CSmartPtrDefaultDeletor<vemo::CSprite>>::GetSingletonPtr()
                ->CountAddresses()
          : 0;
  return "textures " + std::to_string(textures) + " ram_MB " + std::to_string(ramWords * 4 / 1e6) +
         " manager " + std::to_string(entries) + " fakethreads " +
         std::to_string(vemo::CFakeThread::Snapshot().size()) + " animated " +
         std::to_string(vemo::CAnimationUpdator::GetSingletonPtr()->GetSprites().size()) + "/" +
         std::to_string(vemo::CAnimationUpdator::GetSingletonPtr()->GetAnimators().size()) +
         " sprites " + std::to_string(sprites);
}

// The game's folder as the game sees it: HOME and the working folder a new
// scratch folder, the shipped data linked in as "data", and the player's
// gameplay options the shipped ones with one option set.
struct SGameFolder {
  explicit SGameFolder(bool straight) : home("levelrounds_benchmark") {
    std::error_code error;
    std::filesystem::create_directory_symlink(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data",
                                              "data", error);
    std::ifstream in(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                     "/data/dev/default_gameplayoptions.xml");
    std::stringstream text;
    text << in.rdbuf();
    std::string options = text.str();
    const std::string open = "<showMapAfterLevelFinish>";
    const size_t start = options.find(open);
    const size_t end = options.find("</showMapAfterLevelFinish>");
    if (start != std::string::npos && end != std::string::npos)
      options.replace(start + open.size(), end - start - open.size(), straight ? "0" : "1");
    std::filesystem::create_directories(home.path + "/.Tazzle/data/dev", error);
    std::ofstream(home.path + "/.Tazzle/data/dev/gameplayoptions.xml") << options;
  }
  tazzle_bench::CScratchHome home;
};

class CLevelRounds {
 public:
  CLevelRounds(CHandClock* clock, bool drawing) : m_clock(clock), m_drawing(drawing) {
    for (int level = 1; level <= kLevels; ++level)
      m_recordings.push_back(
          ReadRecording(std::string(TAZZLE_RECORDINGS_DIR) + "/" + LevelName(level) + ".txt"));
  }

  // Plays one round of the ten levels; the number won.
  int PlayRound() {
    int won = 0;
    for (int level = 1; level <= kLevels; ++level) {
      StartLevel(level);
      if (PlayUntilLevelEnds(level)) ++won;
    }
    // The player looks at the map after the last level.
    Wait(kMapTime);
    return won;
  }

  void End() {
    m_impl.reset();
    for (int i = 0; i < 400; ++i) Frame();
  }

 private:
  unsigned int Now() const { return vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds(); }

  void Frame() {
    m_clock->now += kFrame;
    vemo::CFakeThread::UpdateAll(0);
    if (m_impl) m_impl->Update();
    if (vemo::CTaskGfx::AnimationStep step = vemo::CTaskGfx::GetAnimationStep()) step(Now());
    vemo::CScreenLayer::GetSingletonPtr()->Update();
    if (m_drawing) {
      if (Gfx::ScreenSurface != nullptr) Gfx::ScreenSurface->Flip();
      vemo::OpenGL_UpdateDirtyTextures();
    }
  }

  void Wait(unsigned int milliseconds) {
    const unsigned int start = Now();
    while (Now() - start < milliseconds) Frame();
  }

  // The level as the player reaches it: the first of all with a new game
  // task, the next one after a won level already loaded by the game (the
  // straight flow), or picked on the map.
  void StartLevel(int level) {
    vemo::SetRandomSeed(m_recordings[level - 1].seed);
    if (!m_impl) {
      m_impl.reset(new Impl(LevelFile(level)));
    } else if (m_impl->GetLevelMap().IsShown()) {
      Wait(kMapTime);
      m_impl->LoadLevel(LevelFile(level));
    } else if (m_impl->GetLevelFile() != LevelFile(level)) {
      m_impl->StartLevel(LevelFile(level));
    }
  }

  // Replays the level's recording until the game moves on (the next level
  // loaded or the map opened): true when it did so by itself, false when the
  // level was still not won after the time-out.
  bool PlayUntilLevelEnds(int level) {
    const SRecording& recording = m_recordings[level - 1];
    const std::string file = LevelFile(level);
    const unsigned int start = Now();
    std::size_t next = 0;
    while (Now() - start < kLevelTimeout) {
      const unsigned int programTime = Now() - start + kLevelLoadedAt;
      while (next < recording.events.size() && recording.events[next].time <= programTime) {
        const SMouseEvent& e = recording.events[next++];
        if (e.kind == "mm") m_impl->OnMouseMove(e.a, e.b);
        if (e.kind == "md") m_impl->OnMouseButtonDown(e.a);
        if (e.kind == "mu") m_impl->OnMouseButtonUp(e.a);
      }
      Frame();
      if (m_impl->GetLevelMap().IsShown() || m_impl->GetLevelFile() != file) return true;
    }
    return false;
  }

  CHandClock* m_clock;
  bool m_drawing;
  std::vector<SRecording> m_recordings;
  std::unique_ptr<Impl> m_impl;
};

// Counts the log lines and their bytes.
class CLogCounter : public vemo::ILogListener {
 public:
  CLogCounter() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLogCounter() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int) override {
    ++lines;
    bytes += text.size();
  }
  double lines = 0.0;
  double bytes = 0.0;
};

bench_support::COpenGLBenchWindow* Window() {
  // Made at the first OpenGL run and kept to the end of the program.
  static auto* window = new bench_support::COpenGLBenchWindow;
  return window;
}

void ShippedLevelRounds(benchmark::State& state, bool straight, bool openGL) {
  if (openGL && (getenv("DISPLAY") == nullptr || !Window()->ok)) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  std::vector<SMemory> rounds;
  int won = 0;
  CLogCounter logged;
  for (auto _ : state) {
    SGameFolder folder(straight);
    auto* clock = new CHandClock;
    vemo::SetGlobalTimerImpl(clock);
    {
      CLevelRounds player(clock, openGL);
      for (int round = 1; round <= kRounds; ++round) {
        won += player.PlayRound();
        rounds.push_back(MeasureMemory());
        std::fprintf(
            stderr, "%s %s round %d: heap %.0f bytes, rss %.0f bytes, log %.0f lines; %s\n",
            openGL ? "opengl" : "null", straight ? "straight" : "via map", round,
            rounds.back().heapBytes, rounds.back().rssBytes, logged.lines, Census().c_str());
      }
      player.End();
    }
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }
  for (std::size_t i = 0; i < rounds.size(); ++i) {
    const std::string round = std::to_string(i + 1);
    state.counters["heap_MB_" + round] = rounds[i].heapBytes / 1e6;
    state.counters["rss_MB_" + round] = rounds[i].rssBytes / 1e6;
  }
  if (rounds.size() > 2)
    state.counters["heap_growth_KB_per_round"] = (rounds.back().heapBytes - rounds[1].heapBytes) /
                                                 1e3 / static_cast<double>(rounds.size() - 2);
  if (!rounds.empty()) {
    state.counters["log_lines_per_round"] = logged.lines / static_cast<double>(rounds.size());
    state.counters["log_KB_per_round"] = logged.bytes / 1e3 / static_cast<double>(rounds.size());
  }
  state.counters["won"] = won;
  state.counters["rounds"] = static_cast<double>(rounds.size());
}

BENCHMARK_CAPTURE(ShippedLevelRounds, Straight, true, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ShippedLevelRounds, ViaMap, false, false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ShippedLevelRounds, StraightOpenGL, true, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(ShippedLevelRounds, ViaMapOpenGL, false, true)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
