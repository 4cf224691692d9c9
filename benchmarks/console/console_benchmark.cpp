// Console lines of 1, 2, 4 and 8 MB: a million statements "x;x;...", and one
// call with a million arguments "f(1,1,...)". Splitting, the quote-aware
// searches and the statement walk work on positions of the one line, so the
// time per byte stays the same as the line grows.
#include <benchmark/benchmark.h>

#include <string>

#include "vemo/tasks/console.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/parameterlist.h"

namespace {

class CCountArguments : public vemo::CConsoleCommand {
 public:
  std::string Execute() override { return "0"; }
  std::string ExecuteWithParameters(vemo::CParameterList* parameters) override {
    return std::to_string(parameters->GetCount());
  }
};

// `unit` repeated to `bytes`, with `head` before and `tail` after.
std::string Line(const std::string& head, const std::string& unit, const std::string& tail,
                 long bytes) {
  std::string line = head;
  line.reserve(static_cast<std::size_t>(bytes) + tail.size());
  while (static_cast<long>(line.size() + unit.size() + tail.size()) <= bytes) line += unit;
  line += tail;
  return line;
}

void RunLine(benchmark::State& state, const std::string& line) {
  CCountArguments count;
  vemo::CConsole console;
  console.AddCommand("f", &count);
  for (auto _ : state) benchmark::DoNotOptimize(console.Execute(line));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(line.size()));
}

void BM_ConsoleStatements(benchmark::State& state) {
  RunLine(state, Line("", "x;", "", state.range(0) << 20));
}

void BM_ConsoleArguments(benchmark::State& state) {
  RunLine(state, Line("f(1", ",1", ")", state.range(0) << 20));
}

}  // namespace

BENCHMARK(BM_ConsoleStatements)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsoleArguments)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);
