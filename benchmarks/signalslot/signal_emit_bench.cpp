// What one emit of a user-interface signal costs: the argument containers are
// made per connection, and the walk checks each connection is still alive.
#include <benchmark/benchmark.h>

#include "vemo/utils/signalslot/signal.h"

namespace {

class CReceiver {
 public:
  vemo::CSlotHolder& GetSlotHolder() { return m_holder; }
  void OnMove(int x, int y) { m_sum += x + y; }
  void OnFloats(float x, float y) { m_sum += static_cast<int>(x + y); }
  int m_sum = 0;

 private:
  vemo::CSlotHolder m_holder;
};

void BM_EmitTwoIntsToConnections(benchmark::State& state) {
  CReceiver receiver;
  vemo::CSignal signal;
  for (int i = 0; i < state.range(0); ++i) {
    if (i % 2 == 0)
      signal.Connect(&receiver, &CReceiver::OnMove);
    else
      signal.Connect(&receiver, &CReceiver::OnFloats);
  }
  int x = 0;
  for (auto _ : state) {
    signal.Emit<int, int>(x++, 7);
    benchmark::DoNotOptimize(receiver.m_sum);
  }
}
BENCHMARK(BM_EmitTwoIntsToConnections)->Arg(1)->Arg(4)->Arg(16);

}  // namespace
