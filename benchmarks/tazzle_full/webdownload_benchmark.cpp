// The sharing client's download path end to end on the loopback test server:
// a 1 MB level PNG (a small level whose description fills it) fetched by a
// worker through DownloadFile and taken over by Poll, as the web interface
// polls every 10 ms (here: as often as it can); and an idle Poll, which the
// web interface pays on every step. And the player's path:
// DownloadAndPlayLevel of a shared level's id by the web interface, stepped
// as its 10 ms job does (here: as often as it can), until it has checked the
// arrived picture and hands the cached file to the manager
// ("Game::DragNDropFile(...)", kept by a recording "Game" task).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/http/httprequests.h"
#include "tazzle_full/web/md5.h"
#include "tazzle_full/web/web_api.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/gfx/png/pngfile.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/threads/threads.h"
#include "vemo/utils/digest/digest.h"
#include "vemo/utils/scrambler/scrambler.h"

namespace {

constexpr size_t kLevelBytes = 1024 * 1024;

class CWebBench {
 public:
  CWebBench() {
    tazzle::InitHttp();
    const std::string updates = myHome.Path() + "/.Tazzle/updates";
    std::filesystem::create_directories(updates);
    tazzle_test::WriteWholeFile(updates + "/server.xml",
                                "<Server crypted=\"0\"><ServerAddress>" + myServer.Base() +
                                    "</ServerAddress></Server>");
    // A level picture of 1 MB: a small level whose description fills it.
    const std::string text = "<Level version=\"1.8.0\"><MetaData><LevelDesc>" + std::string(kLevelBytes, 'x') +
                             "</LevelDesc></MetaData><World><Bodies/></World></Level>";
    const std::vector<unsigned char> clear(256 * 192 * 4, 0);
    const vemo::PngTexts keys = {{"TazzleLevel", text}, {"Checksum", vemo::DigestString(text, 32)}};
    const std::string made = myHome.Path() + "/made.png";
    vemo::WritePngFile(made, 256, 192, clear.data(), keys);
    myServer.PutLevel("big", tazzle_test::ReadWholeFile(made));
    tazzle::CWebApiData::SetSingletonPtr(new tazzle::CWebApiData);
  }
  ~CWebBench() {
    vemo::WaitForThreads(20000);
    tazzle::CWebApiData::SetSingletonPtr(nullptr);
    tazzle::ShutdownHttp();
  }
  const tazzle_test::CWebTestServer& Server() const { return myServer; }
  std::string Url() const { return myServer.Base() + "level.png?level_id=big"; }
  std::string Target() const { return myHome.Path() + "/big.png"; }
  bool Started() const { return myServer.Started(); }

 private:
  tazzle_test::CScopedHome myHome;
  tazzle_test::CWebTestServer myServer;
};

void BM_DownloadLevelPngThroughPoll(benchmark::State& state) {
  CWebBench bench;
  if (!bench.Started()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  tazzle::CWebApiData* api = tazzle::CWebApiData::GetSingletonPtr();
  for (auto _ : state) {
    api->DownloadFile(bench.Url(), bench.Target());
    while (!api->Poll()) {
    }
    if (api->TakeDownloadedFiles().size() != 1) state.SkipWithError("the download failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLevelBytes));
}
BENCHMARK(BM_DownloadLevelPngThroughPoll)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_IdlePoll(benchmark::State& state) {
  CWebBench bench;
  tazzle::CWebApiData* api = tazzle::CWebApiData::GetSingletonPtr();
  for (auto _ : state) benchmark::DoNotOptimize(api->Poll());
}
BENCHMARK(BM_IdlePoll);

// Keeps the last line routed to it.
struct CLastLineTask : public vemo::CTask {
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    last = line;
    return true;
  }
  static std::string last;
};
std::string CLastLineTask::last;
const vemo::CTaskPlugFactory::RegisterMaker<CLastLineTask> s_lastLineMaker("bench_last_line");

void BM_DownloadAndPlayLevel(benchmark::State& state) {
  CWebBench bench;
  if (!bench.Started()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  vemo::CTaskFactory::GetSingletonPtr()->StartTask("bench_last_line", "Game", 10, nullptr);
  tazzle::CWebApiData* api = tazzle::CWebApiData::GetSingletonPtr();
  bench.Server().AddAccount("ann%40example.org", tazzle::MD5Hex("pw"), "ann");
  api->LoginWithHash("ann@example.org", tazzle::MD5Hex("pw"));
  for (int i = 0; i < 2000 && !api->Poll(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!api->GetUserData().loggedIn) {
    state.SkipWithError("the login failed");
    return;
  }
  tazzle::CWebInterface::SetSingletonPtr(new tazzle::CWebInterface);
  tazzle::CWebInterface* web = tazzle::CWebInterface::GetSingletonPtr();
  // The cached file of the run before, out of the cache again: each run
  // downloads.
  const std::string handOn = "DragNDropFile(\"" + vemo::GetWritePath("cache/");
  std::string cached;
  for (auto _ : state) {
    state.PauseTiming();
    if (!cached.empty()) std::filesystem::remove(cached);
    CLastLineTask::last.clear();
    state.ResumeTiming();
    web->DownloadAndPlayLevel("big");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!web->IsIdle() && std::chrono::steady_clock::now() < deadline) web->Update();
    const std::string& last = CLastLineTask::last;
    if (last.compare(0, handOn.size(), handOn) != 0) {
      state.SkipWithError("the level was not handed on");
      break;
    }
    cached = last.substr(15, last.size() - 17);
  }
  tazzle::CWebInterface::SetSingletonPtr(nullptr);
  vemo::CFakeThread::UpdateAll(0);
  vemo::CTaskFactory::GetSingletonPtr()->StopTask("Game");
  vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kLevelBytes));
}
BENCHMARK(BM_DownloadAndPlayLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
