// The sharing client's download path end to end on the loopback test server:
// a 1 MB level PNG fetched by a worker through DownloadFile and taken over by
// Poll, as the web interface polls every 10 ms (here: as often as it can);
// and an idle Poll, which the web interface pays on every step.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "tazzle_full/buildsettings.h"
#include "tazzle_full/http/httprequests.h"
#include "tazzle_full/utils/web_api.h"
#include "tazzle_full/web/webtestserver.h"
#include "vemo/threads/threads.h"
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
    std::string level("\x89PNG\r\n\x1a\n", 8);
    std::mt19937 random(7);
    while (level.size() < kLevelBytes) level.push_back(static_cast<char>(random()));
    myServer.PutLevel("big", level);
    tazzle::CWebApiData::SetSingletonPtr(new tazzle::CWebApiData);
  }
  ~CWebBench() {
    vemo::WaitForThreads(20000);
    tazzle::CWebApiData::SetSingletonPtr(nullptr);
    tazzle::ShutdownHttp();
  }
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

}  // namespace
