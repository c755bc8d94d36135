// Rendering the demo scene scaled up (5 columns of 10 labelled blocks, 1,000 particles and 30
// user-interface elements) at 1080 x 1920 on whatever OpenGL ES the machine has; without a
// display that is SDL's offscreen driver on the software renderer. Each frame is a whole
// engine frame, finished on the GPU (glFinish) before the next starts.
//
// Reported: frames a second (wall clock), CPU milliseconds per frame on the main thread (the
// game, the renderer's batching and the GL driver's front end), and on all threads (a software
// renderer rasterises on worker threads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/DemoScene.h"
#include "app/desktop/Window.h"
#include "app/headless/ScriptRunner.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "render/CameraView.h"
#include "render/Gl.h"
#include "render/Renderer.h"
#include "scene/PlayScene.h"

namespace {

using namespace zel;

double cpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

EngineConfig benchConfig() {
    EngineConfig config;
    config.dataDir = std::filesystem::temp_directory_path() / "zelvora-bench-render";
    config.screenSize = Vec2(1080.0f, 1920.0f);
    config.echoLog = false;
    return config;
}

void countScene(benchmark::State& state, const Scene& scene) {
    int blocks = static_cast<int>(scene.findComponents<TextLabel3D>().size());
    int particles = 0;
    for (auto* burst : scene.findComponents<ParticleBurst>()) particles += burst->aliveCount();
    int ui = 0;
    for (auto* rt : scene.findComponents<RectTransform>())
        if (rt->gameObject().activeInHierarchy()) ++ui;
    state.counters["blocks"] = blocks;
    state.counters["particles"] = particles;
    state.counters["ui_elements"] = ui;
}

void BM_RenderDemoSceneScaledUp(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window("Zelvora render benchmark", Vec2(1080.0f, 1920.0f), false);
    if (!window.ok()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    Engine engine(benchConfig());
    render::Renderer renderer(ZEL_ASSETS_DIR, engine.log());
    render::FrameStats stats;
    engine.setRenderHook([&] {
        stats = renderer.render(engine.scene(), render::mainCameraView(), engine.screenSize());
        glFinish();
    });
    engine.loadScene([](Scene& s) { buildDemoScene(s, DemoLayout::benchmark()); });
    engine.runFrames(10);  // the burst is out, every cache warm

    double thread0 = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) engine.frame();
    double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["main_cpu_ms"] = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread0) * 1e3 / frames;
    state.counters["all_cpu_ms"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
    countScene(state, engine.scene());
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_RenderDemoSceneScaledUp)->Unit(benchmark::kMillisecond)->UseRealTime();

// The play scene itself at 1080 x 1920: a game in progress (the README's picture), with its
// bars, floor and a block held over a tower, drawn frame after frame.
void BM_RenderGameInProgress(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    Window window("Zelvora render benchmark", Vec2(1080.0f, 1920.0f), false);
    if (!window.ok()) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    EngineConfig config = benchConfig();
    std::filesystem::remove_all(config.dataDir);
    config.seed = 3;
    Engine engine(config);
    render::Renderer renderer(ZEL_ASSETS_DIR, engine.log());
    render::FrameStats stats;
    engine.setRenderHook([&] {
        stats = renderer.render(engine.scene(), render::mainCameraView(), engine.screenSize());
        glFinish();
    });
    engine.loadScene(sceneBuilder("endless"));
    engine.runFrames(1);
    std::ifstream script(std::filesystem::path(ZEL_ASSETS_DIR).parent_path() / "docs" /
                         "game-in-progress.txt");
    std::ostringstream out, err;
    ScriptRunner(engine, out, err).run(script);

    double process0 = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) engine.frame();
    double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["all_cpu_ms"] = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process0) * 1e3 / frames;
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["instances"] = stats.instances;
}
BENCHMARK(BM_RenderGameInProgress)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up: from nothing to the first frame of the play scene on screen (the window, the GL
// context, the renderer with its font, the scene and one frame).
void BM_StartUpToFirstFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    double fontMs = 0.0;
    for (auto _ : state) {
        Window window("Zelvora start-up benchmark", Vec2(1080.0f, 1920.0f), false);
        if (!window.ok()) {
            state.SkipWithError(window.error().c_str());
            return;
        }
        EngineConfig config = benchConfig();
        Engine engine(config);
        auto t0 = std::chrono::steady_clock::now();
        render::Renderer renderer(ZEL_ASSETS_DIR, engine.log());
        fontMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                      .count();
        engine.setRenderHook([&] {
            renderer.render(engine.scene(), render::mainCameraView(), engine.screenSize());
            glFinish();
        });
        engine.loadScene(sceneBuilder("endless"));
        engine.runFrames(1);
    }
    state.counters["renderer_ms"] = fontMs / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The font baked from its TrueType file, as a start without the build's baked font does.
void BM_BakeFontFromTrueType(benchmark::State& state) {
    for (auto _ : state) {
        render::Font font(std::filesystem::path(ZEL_ASSETS_DIR) / render::Renderer::kFontFile);
        benchmark::DoNotOptimize(font.atlas().data());
    }
}
BENCHMARK(BM_BakeFontFromTrueType)->Unit(benchmark::kMillisecond);

// The renderer's CPU side alone: gathering the frame's batches from the scene.
void BM_CollectDemoSceneBatches(benchmark::State& state) {
    Engine engine(benchConfig());
    render::Font font(std::filesystem::path(ZEL_ASSETS_DIR) / render::Renderer::kFontFile);
    engine.loadScene([](Scene& s) { buildDemoScene(s, DemoLayout::benchmark()); });
    engine.runFrames(10);
    render::DrawLists lists;
    render::View view = render::mainCameraView();
    for (auto _ : state) {
        lists.clear();
        render::collectWorld(engine.scene(), view, font, lists);
        render::collectUi(engine.scene(), font, lists);
        benchmark::DoNotOptimize(lists.ui.data());
    }
    countScene(state, engine.scene());
}
BENCHMARK(BM_CollectDemoSceneBatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
