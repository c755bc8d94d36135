#include "Engine.h"

#include <cassert>
#include <cmath>
#include <stdexcept>

namespace zel {

namespace {
// One engine per thread: a simulator runs a game on each of its threads.
thread_local Engine* gCurrent = nullptr;

// The data directory asked for, or the default one (with a note when it is a last resort).
std::filesystem::path dataDirOf(const EngineConfig& config, std::string& note) {
    return config.dataDir.empty() ? Files::defaultDataDir(&note) : config.dataDir;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      files_(dataDirOf(config_, dataDirNote_), &log_),
      random_(config_.seed),
      prefs_(files_, log_),
      analytics_(files_, log_),
      screenSize_(config_.screenSize) {
    log_.setEcho(config_.echoLog);
    if (gCurrent) throw std::logic_error("only one engine may run at a time on a thread");
    gCurrent = this;
    scene_ = std::make_unique<Scene>(*this);
    if (!dataDirNote_.empty()) log_.warning(dataDirNote_);
    files_.prepare();
    prefs_.load();
}

Engine::~Engine() {
    shutdown();
    tweens_.killAll();
    scene_.reset();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    assert(gCurrent);
    return *gCurrent;
}

bool Engine::hasCurrent() {
    return gCurrent != nullptr;
}

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (scene_) scene_->runApplicationQuit();
    prefs_.flushIfChanged();
}

void Engine::loadScene(SceneBuilder builder) {
    builder_ = std::move(builder);
    rebuildScene();
}

void Engine::rebuildScene() {
    reloadRequested_ = false;
    // A new scene starts with time running, whatever the one before left (a pause, say).
    time_.timeScale_ = 1.0f;
    tweens_.killAll();
    scene_->clearForReload();
    if (builder_) scene_->build([&] { builder_(*scene_); });
}

void Engine::frame() {
    frame(config_.frameTime);
}

void Engine::frame(double realDelta) {
    time_.unscaledDeltaTime_ = static_cast<float>(realDelta);
    time_.deltaTime_ = static_cast<float>(realDelta * time_.timeScale_);
    time_.unscaledTime_ += realDelta;
    time_.time_ += realDelta * time_.timeScale_;
    ++time_.frameCount_;

    input_.beginFrame();
    ui_.process(*scene_, input_);
    runFixedSteps(realDelta * time_.timeScale_);
    scene_->runStartsAndUpdates();
    routines_.tickFrame(time_.time_, time_.frameCount_);
    delayedCalls_.tick(time_.time_);
    tweens_.update(time_.deltaTime_, time_.unscaledDeltaTime_);
    if (renderHook_) renderHook_();
    routines_.tickEndOfFrame(time_.time_, time_.frameCount_);
    scene_->flushDestroyed();
    if (reloadRequested_) rebuildScene();
    prefs_.flushIfChanged();
}

void Engine::runFixedSteps(double scaledDelta) {
    // Scaled time is accumulated; a small tolerance keeps rounding from losing a step.
    time_.fixedAccumulator_ += scaledDelta;
    const double step = time_.fixedDeltaTime_;
    while (time_.fixedAccumulator_ + 1e-7 >= step) {
        time_.fixedAccumulator_ -= step;
        time_.inFixedStep_ = true;
        ++time_.fixedStepCount_;
        input_.beginFixedStep();
        scene_->runFixedUpdates();
        physics_.step(*scene_, time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
        input_.afterFixedStep();
    }
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Engine::runSeconds(double seconds) {
    runFrames(static_cast<int>(framesIn(seconds)));
}

long Engine::framesIn(double seconds) const {
    return std::lround(seconds / config_.frameTime);
}

}  // namespace zel
