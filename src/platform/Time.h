// Game time and frame counters. Game time is real time scaled by the time scale.
#pragma once

namespace zel {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;

    // Seconds of game time since the engine started.
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    // Game seconds of this frame; inside a physics step, the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    long frameCount() const { return frameCount_; }
    long fixedStepCount() const { return fixedStepCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

  private:
    friend class Engine;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kFixedDeltaTime;
    float timeScale_ = 1.0f;
    long frameCount_ = 0;
    long fixedStepCount_ = 0;
    bool inFixedStep_ = false;
    int targetFrameRate_ = 120;
};

}  // namespace zel
