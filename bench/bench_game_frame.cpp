// One physics step plus one frame of the full game logic on the largest board the authored
// data allows, with every block moving, against the 8.33 ms budget of 120 frames a second.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchBoard.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "scene/PlayScene.h"

namespace zel {
namespace {

using bench::fillEveryTower;
using bench::kBudgetNs;
using bench::widestLevel;

void BM_GameFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "zelvora-bench-frame";
    std::filesystem::remove_all(dir);
    EngineConfig config;
    config.dataDir = dir;
    config.echoLog = false;
    // One physics step in every frame.
    config.frameTime = 0.02;
    Engine engine(config);
    const GameData& data = GameData::shipped();
    engine.prefs().setInt("LevelNumber", widestLevel(data));
    engine.prefs().setInt("FirstOpen", 1);
    engine.loadScene([&](Scene& scene) { buildPlayScene(scene, true, data); });
    engine.runFrames(3);
    if (M_Level::I) M_Level::I->PlayButtonForLevelFake();
    engine.runFrames(3);
    fillEveryTower(engine.scene(), [](int i) { return 1 + (2 * i) % 12; });
    engine.runFrames(2);

    int towers = static_cast<int>(M_Input::I->TowerList.size());
    int blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The game goes on: no wave falls due while the board is measured.
        M_Input::I->TimeCounter = 0.0f;
        // Every block in the air: a rise of one slot, as a wave gives.
        blocks = 0;
        for (auto& t : M_Input::I->TowerList) {
            Tower* tower = t->getComponent<Tower>();
            for (int i = 0; i < tower->blockCount(); ++i, ++blocks) {
                Transform& b = tower->blockAt(i)->transform();
                engine.tweens().kill(b.gameObject());
                b.setLocalPosition(Tower::slotPosition(i) - Vec3(0, 0.7f, 0));
                tween::localMove(b, Tower::slotPosition(i), 0.3f);
            }
        }
        state.ResumeTiming();
        engine.frame();
    }
    state.counters["game_running"] = M_Input::I->isGameStarted && !M_Input::I->isGameEnded;
    state.counters["towers"] = towers;
    state.counters["blocks"] = blocks;
    state.counters["budget_ms"] = kBudgetNs / 1e6;
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
