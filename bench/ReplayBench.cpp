// A minute of flight is at most 3,750 samples. These measure encoding and
// decoding a run of one and of ten minutes (the save after a success, a
// downloaded replay) and the per-frame position query of one ghost at a
// random run time (the query walks the samples from the start).
#include <benchmark/benchmark.h>

#include <cmath>

#include "game/replay/ReplayBlob.h"

namespace {

RunRecording Flight(int samples) {
  RunRecording recording;
  for (int i = 1; i <= samples; ++i) {
    const double t = i * 0.016;
    recording.AddSample(t, static_cast<float>(std::cos(t) * t * 40.0), static_cast<float>(std::sin(t * 1.3) * 500.0));
  }
  return recording;
}

void BM_EncodeReplay(benchmark::State& state) {
  const RunRecording recording = Flight(static_cast<int>(state.range(0)));
  ReplayBlob blob;
  for (auto _ : state) benchmark::DoNotOptimize(EncodeReplay(recording, Sha1("", 0), blob));
  state.counters["bytes"] = static_cast<double>(blob.bytes.size());
}
BENCHMARK(BM_EncodeReplay)->Arg(3750)->Arg(37500)->Unit(benchmark::kMillisecond);

void BM_DecodeReplay(benchmark::State& state) {
  ReplayBlob blob;
  EncodeReplay(Flight(static_cast<int>(state.range(0))), Sha1("", 0), blob);
  for (auto _ : state) {
    RunRecording decoded;
    benchmark::DoNotOptimize(DecodeReplay(blob.bytes, decoded));
  }
}
BENCHMARK(BM_DecodeReplay)->Arg(3750)->Arg(37500)->Unit(benchmark::kMillisecond);

void BM_GhostPositionAt(benchmark::State& state) {
  const RunRecording recording = Flight(static_cast<int>(state.range(0)));
  const double duration = recording.LastTime() / 1000.0;
  double t = 0.0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(recording.PositionAt(t));
    t = std::fmod(t + 0.3711, duration);
  }
}
BENCHMARK(BM_GhostPositionAt)->Arg(3750)->Arg(37500);

}  // namespace
