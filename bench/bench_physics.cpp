// Costs of the physics module at the scale of a board: a few hundred box colliders (towers and
// their blocks), rays from the camera through the pointer, and the step with one thrown block.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"

namespace zel {
namespace {

EngineConfig quietConfig() {
    EngineConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / "zelvora-bench-physics";
    c.echoLog = false;
    return c;
}

// Rows of turned, scaled boxes in front of the origin, half of them on layer 1.
void fillBoard(Scene& scene, int colliders) {
    for (int i = 0; i < colliders; ++i) {
        auto& o = scene.createObject("box");
        o.setLayer(i % 2);
        o.transform().setLocalPosition({(i % 20) * 1.5f - 15.0f, (i / 20) * 1.1f, 10.0f});
        o.transform().setLocalRotation(eulerDegrees({0, 5.0f * (i % 7), 0}));
        o.transform().setLocalScale(Vec3(0.9f));
        o.addComponent<BoxCollider>();
    }
}

void BM_RaycastNearest(benchmark::State& state) {
    Engine engine(quietConfig());
    fillBoard(engine.scene(), static_cast<int>(state.range(0)));
    Ray ray{Vec3(0.3f, 2.2f, 0.0f), Vec3(0.01f, 0.02f, 1.0f)};
    for (auto _ : state) {
        auto hit = engine.physics().raycast(ray, 100.0f, layerBit(1));
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RaycastNearest)->Arg(50)->Arg(300)->Arg(1000);

void BM_StepWithOneBody(benchmark::State& state) {
    Engine engine(quietConfig());
    fillBoard(engine.scene(), static_cast<int>(state.range(0)));
    auto& thrown = engine.scene().createObject("thrown");
    thrown.addComponent<BoxCollider>();
    auto& body = thrown.addComponent<Rigidbody>();
    for (auto _ : state) {
        thrown.transform().setPosition({0.0f, 30.0f, 10.0f});
        body.velocity = Vec3(0.0f);
        engine.physics().step(engine.scene(), Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_StepWithOneBody)->Arg(50)->Arg(300)->Arg(1000);

}  // namespace
}  // namespace zel

BENCHMARK_MAIN();
