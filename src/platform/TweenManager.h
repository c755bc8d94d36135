// Runs every tween of the game. Tweens live in a vector of slots that are reused, so that
// thousands of them cost no allocation per frame; a TweenRef names a slot and its generation
// (a PoolId).
// Callbacks may start and kill tweens, the running one included.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Curve.h"
#include "Easing.h"
#include "Handle.h"
#include "Math.h"
#include "Object.h"
#include "PoolId.h"
#include "TweenRef.h"

namespace zel {

class Transform;

// What a tween animates; the factory functions in Tween.h pick one.
enum class TweenKind : std::uint8_t {
    Move,         // world position
    LocalMove,    // local position
    Jump,         // world position with hops
    RotateFast,   // local rotation, shortest path between quaternions
    RotateEuler,  // local rotation, Euler angles interpolated (may turn beyond 360 degrees)
    Scale,        // local scale
    ShakeScale,   // local scale plus decaying random offsets
    Float,        // a float through a setter
    Timer,        // nothing: time passes
    Color,        // a colour through a getter and a setter
    Fade,         // the alpha of a colour through a getter and a setter
};

// Everything a factory function hands the manager to start a tween.
struct TweenSetup {
    TweenKind kind = TweenKind::Timer;
    Transform* transform = nullptr;  // the target of transform kinds
    // The tween dies when this is destroyed; none: it runs to its end. One already gone: the
    // tween does not start.
    Handle<Object> owner;
    float duration = 0.0f;
    Ease ease = Ease::Unset;
    Vec4 from{0.0f};  // used as given by Float and Timer; read at start by the others
    Vec4 to{0.0f};    // quaternions are stored as (x, y, z, w)
    float jumpPower = 0.0f;
    int numJumps = 1;
    Vec3 shakeStrength{0.0f};
    int vibrato = 10;
    float randomness = 90.0f;
    std::function<void(float)> setFloat;
    std::function<Color()> getColor;
    std::function<void(Color)> setColor;
};

class TweenManager {
  public:
    TweenManager() = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Advances every live tween by a frame: scaled by the time scale unless the tween ignores
    // it. Tweens started during the update first move in the next one.
    void update(float scaledDelta, float unscaledDelta);
    // Removes every tween without completing it.
    void killAll();
    // Releases, without completing them, the tweens whose owner's destruction has taken
    // effect; the scene calls it before it frees such owners.
    void releaseDestroyedOwners();
    // Removes every tween whose target is this object (a transform's game object, or the
    // owner of a float, timer or colour tween); returns how many.
    int kill(const Object& target, bool complete = false);
    std::size_t activeCount() const { return liveCount_; }

    // The easing of every tween that names none (OutQuad unless changed).
    void setDefaultEase(Ease ease) { defaultEase_ = ease == Ease::Unset ? Ease::OutQuad : ease; }
    Ease defaultEase() const { return defaultEase_; }

    TweenRef start(TweenSetup setup);

  private:
    friend class TweenRef;

    // Rarely used parts of a tween, kept out of the slot so the update loop stays compact.
    struct Extras {
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
        std::function<void(float)> setFloat;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        Curve curve;
        std::vector<Vec3> shakePoints;
        Vec3 shakeStrength{0.0f};
        int vibrato = 10;
        float randomness = 90.0f;
    };

    // Ordered so that what the update loop reads comes first, in as few cache lines as can be.
    struct Slot {
        Transform* transform = nullptr;
        Handle<const Object> owner;  // the tween dies with it (when hasOwner)
        double duration = 0.0;
        double delay = 0.0;
        double delayElapsed = 0.0;
        double elapsed = 0.0;  // seconds into the current loop
        Vec4 from{0.0f};
        Vec4 to{0.0f};  // quaternions are stored as (x, y, z, w)
        std::uint32_t generation = 0;
        std::uint32_t bornAt = 0;  // the update count when it was created
        int loops = 1;             // -1: endless
        int loopsDone = 0;
        float timeScale = 1.0f;
        TweenKind kind = TweenKind::Timer;
        Ease ease = Ease::Unset;
        LoopType loopType = LoopType::Restart;
        bool live = false;
        bool captured = false;  // the start value has been read
        bool paused = false;
        bool unscaled = false;
        bool hasOwner = false;
        bool hasCurve = false;
        bool hasOnUpdate = false;
        float jumpPower = 0.0f;
        int numJumps = 1;
        std::unique_ptr<Extras> extras;
    };

    // Keeps released extras alive while callbacks may still be running from them.
    class BusyScope {
      public:
        explicit BusyScope(TweenManager& m) : m_(m) { ++m_.busy_; }
        ~BusyScope();

      private:
        TweenManager& m_;
    };

    Slot* find(PoolId id);
    Extras& extrasOf(Slot& s);
    bool targetAlive(const Slot& s) const;
    PoolId idOf(std::uint32_t index) const { return {index, slots_[index].generation}; }
    bool stillLive(PoolId id) const;
    void release(std::uint32_t index);

    bool stepVectorWithinLoop(Slot& s, double dt);
    void advance(std::uint32_t index, double dt);
    void capture(std::uint32_t index);
    void finish(std::uint32_t index);
    void restart(std::uint32_t index);
    void rewind(std::uint32_t index);
    void killOne(std::uint32_t index, bool complete);
    // Sets the target to the value at normalized time u of the current loop, then calls
    // onUpdate when asked; returns false if a callback ended the tween.
    bool apply(std::uint32_t index, float u, bool callOnUpdate);
    float easedProgress(const Slot& s, float u) const;
    // Loops already played, for Incremental loops that build on each other; otherwise 0.
    static float loopOffset(const Slot& s);
    void makeShakePoints(Slot& s);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::unique_ptr<Extras>> graveyard_;
    std::size_t liveCount_ = 0;
    std::uint32_t updateCount_ = 0;
    int busy_ = 0;
    Ease defaultEase_ = Ease::OutQuad;
};

}  // namespace zel
