// The engine loop: owns the scene and every service, and runs frames in a fixed order:
//   input events; fixed steps (each: every fixedUpdate, then the physics integration);
//   start for new components, then update; routines and delayed calls that are due; tweens;
//   rendering; end-of-frame routines; deferred destruction (and a scene reload if asked, which
//   starts the new scene at time scale 1); preferences written if they changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "Analytics.h"
#include "Audio.h"
#include "DelayedCalls.h"
#include "Files.h"
#include "Handle.h"
#include "Haptics.h"
#include "Input.h"
#include "Log.h"
#include "Math.h"
#include "Physics.h"
#include "Prefs.h"
#include "Random.h"
#include "Routine.h"
#include "Scene.h"
#include "Time.h"
#include "Tween.h"
#include "Ui.h"

namespace zel {

struct EngineConfig {
    std::filesystem::path dataDir;  // empty: Files::defaultDataDir()
    std::uint32_t seed = 1;
    Vec2 screenSize{1080.0f, 1920.0f};  // pixels
    double frameTime = 1.0 / 120.0;     // real seconds of one headless frame
    bool echoLog = true;
};

// Builds the objects of a scene into an empty scene.
using SceneBuilder = std::function<void(Scene&)>;

class Engine {
  public:
    explicit Engine(EngineConfig config = {});
    Engine(const Engine&) = delete;
    ~Engine();

    // The engine running on this thread (one a thread), for code with no object at hand.
    static Engine& current();
    static bool hasCurrent();

    Scene& scene() { return *scene_; }
    Time& time() { return time_; }
    Input& input() { return input_; }
    Physics& physics() { return physics_; }
    TweenManager& tweens() { return tweens_; }
    RoutineScheduler& routines() { return routines_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    Random& random() { return random_; }
    Files& files() { return files_; }
    Prefs& prefs() { return prefs_; }
    Analytics& analytics() { return analytics_; }
    Audio& audio() { return audio_; }
    Haptics& haptics() { return haptics_; }
    Log& log() { return log_; }
    UiEvents& ui() { return ui_; }
    const EngineConfig& config() const { return config_; }

    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 size) { screenSize_ = size; }

    // Replaces the scene's contents with what the builder makes (kept objects stay).
    void loadScene(SceneBuilder builder);
    // Rebuilds the scene from its builder at the end of the current frame.
    void requestReload() { reloadRequested_ = true; }
    bool reloadPending() const { return reloadRequested_; }

    // One frame of config().frameTime real seconds, or of realDelta seconds.
    void frame();
    void frame(double realDelta);
    void runFrames(int count);
    void runSeconds(double seconds);
    // Headless frames of config().frameTime in the given seconds, rounded to the nearest.
    long framesIn(double seconds) const;

    // Called in the rendering slot of every frame (desktop and web front ends).
    void setRenderHook(std::function<void()> hook) { renderHook_ = std::move(hook); }

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Tells the scene's components that the application quits, then writes what must outlive
    // the process (the preferences).
    void shutdown();

  private:
    void runFixedSteps(double scaledDelta);
    void rebuildScene();

    EngineConfig config_;
    Log log_;
    std::string dataDirNote_;
    Files files_;
    Time time_;
    Input input_;
    Random random_;
    Prefs prefs_;
    Analytics analytics_;
    Audio audio_;
    Haptics haptics_;
    Physics physics_;
    TweenManager tweens_;
    RoutineScheduler routines_;
    DelayedCalls delayedCalls_;
    UiEvents ui_;
    std::unique_ptr<Scene> scene_;
    SceneBuilder builder_;
    std::function<void()> renderHook_;
    Vec2 screenSize_;
    bool reloadRequested_ = false;
    bool quitRequested_ = false;
    bool shutDown_ = false;
};

}  // namespace zel
