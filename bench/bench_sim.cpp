// The simulator's speed. Live play: greedy games of the first level (waves coming, the bot
// moving) on one thread, as game seconds played per wall second, against the goal of 2,000
// times real time (600 s of play in 0.3 s of one core). Throughput: games a second at 1, 2,
// 4, 8 and all threads, with the process's peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <time.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/sim/SimGame.h"
#include "app/sim/SimRun.h"
#include "scene/GameData.h"

namespace zel {
namespace {

std::shared_ptr<const GameData> shipped() {
    return std::shared_ptr<const GameData>(&GameData::shipped(), [](const GameData*) {});
}

// CPU seconds of this thread: the machine may be shared, one core's work is what counts.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Games one after the other until 600 s of game time are played; the counter is the game
// time played per CPU second of the thread that plays them.
void BM_LiveGameSpeed(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double gameSeconds = 0.0, cpuSeconds = 0.0;
    long games = 0;
    std::filesystem::path dir = scratchFolder(0);
    for (auto _ : state) {
        double played = 0.0;
        double start = threadSeconds();
        while (played < 600.0) {
            GameSetup setup{level, gameSeed(1, level, games++), "greedy", shipped(), dir, false};
            played += playGame(setup).seconds;
        }
        cpuSeconds += threadSeconds() - start;
        gameSeconds += played;
    }
    std::filesystem::remove_all(dir);
    state.counters["times_real_time"] = gameSeconds / cpuSeconds;
    state.counters["cpu_s_per_600_s"] = 600.0 * cpuSeconds / gameSeconds;
    state.counters["goal"] = 2000;
    state.counters["games"] = static_cast<double>(games);
}
BENCHMARK(BM_LiveGameSpeed)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GamesPerSecond(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    RunOptions o;
    o.levels = {1, 5, 10};
    o.games = 20 * threads;
    o.bots = {"greedy"};
    o.threads = threads;
    o.data = shipped();
    double games = 0.0, wall = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RunReport r = runSimulation(o, nullptr);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const LevelRecord& l : r.levels) games += static_cast<double>(l.games.size());
    }
    state.counters["games_per_s"] = games / wall;
    state.counters["per_thread"] = games / wall / threads;
    state.counters["peak_mb"] = peakMegabytes();
}
BENCHMARK(BM_GamesPerSecond)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
