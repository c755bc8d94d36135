// The frames of a shuffle on the largest board the authored data allows, every tower full:
// every block shakes and spins, the deal relabels and recolours them all and throws sparks in
// the new colours. Measured per frame against the 8.33 ms budget of 120 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchBoard.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel {
namespace {

using bench::fillEveryTower;
using bench::kBudgetNs;
using bench::widestLevel;

// From the press to just after the deal step.
constexpr int kFramesMeasured = 120;

void BM_ShuffleFrames(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "zelvora-bench-skills";
    std::filesystem::remove_all(dir);
    EngineConfig config;
    config.dataDir = dir;
    config.echoLog = false;
    Engine engine(config);
    const GameData& data = GameData::shipped();
    engine.prefs().setInt("LevelNumber", widestLevel(data));
    engine.prefs().setInt("FirstOpen", 1);
    engine.loadScene([&](Scene& scene) { buildPlayScene(scene, true, data); });
    engine.runFrames(3);
    if (M_Level::I) M_Level::I->PlayButtonForLevelFake();
    engine.runFrames(3);

    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        M_Input::I->TimeCounter = 0.0f;
        // Slot i holds 1 + i everywhere, so no two equal numbers stand next to each other.
        for (auto& t : M_Input::I->TowerList)
            for (int i = 0; i < t->getComponent<Tower>()->blockCount(); ++i)
                t->getComponent<Tower>()->blockAt(i)->BlockNumber = 1 + i;
        blocks = fillEveryTower(engine.scene(), [](int i) { return 1 + i; });
        engine.runFrames(1);
        M_Level::I->MoneyAmount = M_Input::I->ShufflePrice;
        M_Input::I->ShuffleSkillButton();
        state.ResumeTiming();
        engine.runFrames(kFramesMeasured);
        state.PauseTiming();
        // The merges the deal has made, and the panel's way back, end before the next round.
        engine.runSeconds(3.0);
        state.ResumeTiming();
    }
    state.counters["blocks"] = blocks;
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFramesMeasured,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["budget_ms"] = kBudgetNs / 1e6;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ShuffleFrames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
