// The fail screen pays one flying coin per 10 points of score, all made in one frame. For a
// score of 100,000 (10,000 coins): the frame that starts the fail screen, and the frames while
// the coins fly, against the 8.33 ms budget of 120 frames a second.
#include <benchmark/benchmark.h>

#include <time.h>
#include <algorithm>

#include <chrono>
#include <filesystem>
#include <memory>

#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel {
namespace {

constexpr double kBudgetMs = 1000.0 / 120.0;
constexpr int kScore = 100000;

struct LostGame {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "zelvora-bench-coins";
    std::unique_ptr<Engine> engine;

    LostGame() {
        std::filesystem::remove_all(dir);
        EngineConfig config;
        config.dataDir = dir;
        config.echoLog = false;
        engine = std::make_unique<Engine>(config);
        engine->loadScene([](Scene& s) { buildPlayScene(s, false, GameData::shipped()); });
        engine->runFrames(2);
        M_Level::I->PlayButton(1);
        engine->runFrames(2);
        M_Level::I->ScoreInt = kScore;
        M_Input::I->isGameEnded = true;
    }
    ~LostGame() {
        engine.reset();
        std::filesystem::remove_all(dir);
    }
};

double millisecondsOf(auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// CPU milliseconds of this thread, page faults included, waits for a busy machine not.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_FailScreenFrame(benchmark::State& state) {
    // The first such frame of the process (the benchmark runs first) pays for memory the
    // process has not touched yet: it is reported apart (also in CPU time), with the slowest.
    double first = -1.0, firstCpu = 0.0, slowest = 0.0;
    for (auto _ : state) {
        LostGame game;
        // The delayed call runs inside a frame; this is that frame.
        double cpu = threadMilliseconds();
        double ms = millisecondsOf([&] {
            M_Level::I->ShowFailScreen();
            game.engine->frame();
        });
        cpu = threadMilliseconds() - cpu;
        if (first < 0.0) {
            first = ms;
            firstCpu = cpu;
        }
        slowest = std::max(slowest, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["first_ms"] = first;
    state.counters["first_cpu_ms"] = firstCpu;
    state.counters["slowest_ms"] = slowest;
    state.counters["coins"] = kScore / 10;
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_FailScreenFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Every frame from the fail screen until the last coin has landed; reports the slowest.
void BM_CoinFlightFrames(benchmark::State& state) {
    double slowest = 0.0, total = 0.0;
    int frames = 0;
    for (auto _ : state) {
        LostGame game;
        M_Level::I->ShowFailScreen();
        game.engine->frame();
        int coinsBefore = M_Level::I->MoneyAmount;
        double flight = 0.0;
        // The coins land between 1.2 and 2 seconds; three seconds see them all home.
        for (int i = 0; i < 120 * 3; ++i) {
            double ms = millisecondsOf([&] { game.engine->frame(); });
            slowest = std::max(slowest, ms);
            flight += ms;
            ++frames;
        }
        total += flight;
        state.SetIterationTime(flight / 1000.0);
        state.counters["coins_paid"] = M_Level::I->MoneyAmount - coinsBefore;
    }
    state.counters["slowest_frame_ms"] = slowest;
    state.counters["mean_frame_ms"] = frames ? total / frames : 0.0;
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_CoinFlightFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
