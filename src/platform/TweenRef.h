// A small value that names one tween. Every method is a no-op (or answers false) once the
// tween is gone: completed, killed, or its target destroyed. Setters chain:
//   tween::move(t, end, 0.3f).setEase(Ease::InQuart).onComplete([] { ... });
#pragma once

#include <cstdint>
#include <functional>

#include "Easing.h"
#include "PoolId.h"

namespace zel {

class Curve;
class TweenManager;

// How a tween with several loops plays each loop after the first.
enum class LoopType : std::uint8_t {
    Restart,      // from the start value to the end value again
    Yoyo,         // back and forth: every second loop plays backwards in time
    Incremental,  // each loop carries on from where the last ended, by the same change
};

class TweenRef {
  public:
    TweenRef() = default;
    TweenRef(TweenManager* manager, PoolId id) : manager_(manager), id_(id) {}

    TweenRef setEase(Ease ease) const;
    // The curve maps normalized time 0..1 to eased progress (0 at the start, 1 at the end).
    TweenRef setEase(const Curve& curve) const;
    // Seconds to wait before the tween starts; the start value is read when it starts.
    TweenRef setDelay(float seconds) const;
    // count plays in all (-1: endless); 0 and 1 both mean once.
    TweenRef setLoops(int count, LoopType type = LoopType::Restart) const;
    // The tween's own speed, on top of the game's time scale (2: twice as fast).
    TweenRef setTimeScale(float scale) const;
    // Runs on real time, ignoring the game's time scale (still applies its own).
    TweenRef setUpdateUnscaled(bool unscaled = true) const;
    // Called after each update that moves the value, and once more at the end.
    TweenRef onUpdate(std::function<void()> callback) const;
    // Called once when the last loop ends (never for endless loops, a kill or a dead target).
    TweenRef onComplete(std::function<void()> callback) const;

    // Back to the start value and playing again from the beginning, delay included.
    void restart() const;
    // Back to the start value, stopped (play() starts it again from the beginning).
    void rewind() const;
    // Removes the tween. With complete, it first jumps to its end value and calls onComplete.
    void kill(bool complete = false) const;
    void pause() const;
    void play() const;

    // Alive: not completed, not killed, target not destroyed.
    bool isActive() const;
    // Alive and not paused (a tween waiting out its delay is playing).
    bool isPlaying() const;
    // The tween's own time scale; 1 when it is gone.
    float timeScale() const;
    // Loops played to their end so far; 0 when it is gone.
    int completedLoops() const;

    // Forgets the tween (the tween itself runs on).
    void reset() { manager_ = nullptr; }

    friend bool operator==(const TweenRef& a, const TweenRef& b) {
        return a.manager_ == b.manager_ && a.id_ == b.id_;
    }

  private:
    TweenManager* manager_ = nullptr;
    PoolId id_;
};

}  // namespace zel
