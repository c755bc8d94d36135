// The frames of a shuffle on the largest board the authored data allows, every tower full:
// every block shakes and spins, the deal relabels and recolours them all and throws sparks in
// the new colours. Measured per frame against the 8.33 ms budget of 120 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel {
namespace {

constexpr double kBudgetNs = 1e9 / 120.0;
// From the press to just after the deal step.
constexpr int kFramesMeasured = 120;

int widestLevel(const GameData& data) {
    int best = 0;
    for (std::size_t i = 0; i < data.levelTable.size(); ++i)
        if (data.levelTable[i].TowerAmount > data.levelTable[best].TowerAmount)
            best = static_cast<int>(i);
    return best;
}

// Fills every tower to its height with numbers that never stand equal next to each other.
int fillEveryTower(Scene& scene) {
    int blocks = 0;
    for (auto& t : M_Input::I->TowerList) {
        Tower* tower = t->getComponent<Tower>();
        for (int i = 0; i < tower->blockCount(); ++i) tower->blockAt(i)->BlockNumber = 1 + i;
        while (tower->blockCount() < tower->TowerHeight) {
            int i = tower->blockCount();
            GameObject& b = scene.instantiate(tower->BlockPrefab, &tower->BlockParent->transform());
            b.transform().setLocalPosition(Tower::slotPosition(i));
            b.getComponent<Block>()->BlockNumber = 1 + i;
            tower->Blocks.push_back(b);
        }
        blocks += tower->blockCount();
    }
    return blocks;
}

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
        blocks = fillEveryTower(engine.scene());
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
