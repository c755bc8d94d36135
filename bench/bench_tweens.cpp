// 10,000 position tweens advanced for 500 frames, beside the floor: a plain loop that eases
// and interpolates the local positions of the same 10,000 transforms. Both report the time of
// one tween update (one position written) in nanoseconds as ns_per_update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/Engine.h"
#include "platform/Tween.h"

namespace zel {
namespace {

constexpr int kTweens = 10000;
constexpr int kFrames = 500;
constexpr float kFrameTime = 1.0f / 120.0f;
constexpr float kDuration = 5.0f;  // longer than 500 frames: every tween runs throughout

struct Board {
    Engine engine;
    std::vector<Transform*> targets;
    std::vector<Vec3> ends;

    Board() : engine(config()) {
        Random& random = engine.random();
        for (int i = 0; i < kTweens; ++i) {
            Transform& t = engine.scene().createObject("block").transform();
            t.setLocalPosition(random.insideUnitSphere() * 10.0f);
            targets.push_back(&t);
            ends.push_back(random.insideUnitSphere() * 10.0f);
        }
    }

    static EngineConfig config() {
        EngineConfig c;
        c.dataDir = std::filesystem::temp_directory_path() / "zelvora-bench-tweens";
        c.echoLog = false;
        return c;
    }
};

// Runs the 500 frames of one iteration and adds their nanoseconds per update to the counter,
// which reports the mean over the iterations.
template <class Frames>
void timeFrames(benchmark::State& state, Frames&& frames) {
    auto begin = std::chrono::steady_clock::now();
    frames();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    benchmark::Counter& counter = state.counters["ns_per_update"];
    counter.flags = benchmark::Counter::kAvgIterations;
    counter.value += spent.count() / (static_cast<double>(kTweens) * kFrames);
}

void BM_TweenManager(benchmark::State& state) {
    Board board;
    TweenManager& tweens = board.engine.tweens();
    for (auto _ : state) {
        state.PauseTiming();
        tweens.killAll();
        for (int i = 0; i < kTweens; ++i)
            tween::localMove(*board.targets[i], board.ends[i], kDuration);
        state.ResumeTiming();
        timeFrames(state, [&] {
            for (int f = 0; f < kFrames; ++f) tweens.update(kFrameTime, kFrameTime);
        });
    }
    benchmark::DoNotOptimize(board.targets.front()->localPosition());
}
BENCHMARK(BM_TweenManager)->Unit(benchmark::kMillisecond);

// The floor: what any tweening must do at least, with the same default easing (OutQuad).
void BM_PlainInterpolationFloor(benchmark::State& state) {
    Board board;
    std::vector<Vec3> starts(kTweens);
    std::vector<float> elapsed(kTweens);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kTweens; ++i) {
            starts[i] = board.targets[i]->localPosition();
            elapsed[i] = 0.0f;
        }
        state.ResumeTiming();
        timeFrames(state, [&] {
            for (int f = 0; f < kFrames; ++f) {
                for (int i = 0; i < kTweens; ++i) {
                    elapsed[i] += kFrameTime;
                    float t = std::min(1.0f, elapsed[i] / kDuration);
                    float e = 1.0f - (1.0f - t) * (1.0f - t);
                    board.targets[i]->setLocalPosition(starts[i] + (board.ends[i] - starts[i]) * e);
                }
                benchmark::ClobberMemory();
            }
        });
    }
    benchmark::DoNotOptimize(board.targets.front()->localPosition());
}
BENCHMARK(BM_PlainInterpolationFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
