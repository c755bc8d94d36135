// The saved game on the largest board the authored data allows (the widest level, every tower
// filled to its height): one autosave (capture, preferences, serialise, atomic write) and one
// restore (read, parse, check, rebuild the row), against the 8.33 ms frame of 120 frames a
// second. The save runs on the main thread every few seconds; the goal is under 2% of a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchBoard.h"
#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "game/M_Level.h"
#include "levels/LevelSaveSystem.h"
#include "platform/Engine.h"
#include "scene/PlayScene.h"

namespace zel {
namespace {

using bench::fillEveryTower;
using bench::kBudgetNs;
using bench::widestLevel;

// A running level game on the widest board, every tower full.
class LargestBoard {
  public:
    explicit LargestBoard(const char* name)
        : dir_(std::filesystem::temp_directory_path() / name), engine_(config(dir_)) {
        const GameData& data = GameData::shipped();
        engine_.prefs().setInt("LevelNumber", widestLevel(data));
        engine_.prefs().setInt("FirstOpen", 1);
        engine_.loadScene([&](Scene& scene) { buildPlayScene(scene, true, data); });
        engine_.runFrames(3);
        M_Level::I->PlayButtonForLevelFake();
        engine_.runFrames(3);
        blocks = fillEveryTower(engine_.scene(), [](int i) { return 1 + (i * 5 + 3) % 14; });
        engine_.runFrames(1);
    }
    ~LargestBoard() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Engine& engine() { return engine_; }
    LevelSaveSystem& saver() { return *LevelSaveSystem::I; }
    int blocks = 0;

  private:
    static EngineConfig config(const std::filesystem::path& dir) {
        std::filesystem::remove_all(dir);
        EngineConfig c;
        c.dataDir = dir;
        c.echoLog = false;
        return c;
    }
    std::filesystem::path dir_;
    Engine engine_;
};

void report(benchmark::State& state, const LargestBoard& board) {
    state.counters["towers"] = static_cast<double>(M_Input::I->TowerList.size());
    state.counters["blocks"] = board.blocks;
    state.counters["budget_ms"] = kBudgetNs / 1e6;
}

void BM_Autosave(benchmark::State& state) {
    LargestBoard board("zelvora-bench-save");
    for (auto _ : state) {
        board.saver().LevelSaveFunc();
    }
    report(state, board);
    auto size = board.engine().files().read("LevelObject.json").value_or("").size();
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_Autosave)->Unit(benchmark::kMicrosecond);

void BM_Restore(benchmark::State& state) {
    LargestBoard board("zelvora-bench-restore");
    LevelSaveSystem& saver = board.saver();
    saver.LevelSaveFunc();
    std::string name = saver.LevelObject->name();
    Scene& scene = board.engine().scene();
    for (auto _ : state) {
        state.PauseTiming();
        // The restore builds its row afresh, as at scene start.
        for (Transform* tower : saver.LevelObject->transform().child(1)->children())
            scene.destroy(tower->gameObject());
        scene.flushDestroyed();
        state.ResumeTiming();
        saver.Json_Load(name);
    }
    report(state, board);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMicrosecond);

// The autosave's three steps apart: where its time goes.
void BM_AutosaveStep(benchmark::State& state) {
    LargestBoard board("zelvora-bench-steps");
    LevelSaveSystem& saver = board.saver();
    LevelType level = saver.captureLevel();
    std::string text = toJson(level).dump();
    Files& files = board.engine().files();
    switch (state.range(0)) {
        case 0:
            state.SetLabel("capture");
            for (auto _ : state) benchmark::DoNotOptimize(saver.captureLevel());
            break;
        case 1:
            state.SetLabel("serialise");
            for (auto _ : state) benchmark::DoNotOptimize(toJson(level).dump());
            break;
        default:
            state.SetLabel("atomic write");
            for (auto _ : state) files.write("LevelObject.json", text);
    }
}
BENCHMARK(BM_AutosaveStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
