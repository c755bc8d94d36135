// Timed routines: coroutines that run across frames. Inside one:
//   co_await waitSeconds(0.5f);   // game time; stands still at time scale 0
//   co_await nextFrame();
//   co_await endOfFrame();
//   co_await otherRoutine();      // runs another routine to its end, then goes on
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "Coroutine.h"
#include "Handle.h"
#include "Object.h"

namespace zel {

using RoutineId = std::uint64_t;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, Seconds, NextFrame, EndOfFrame, Child };
    Kind kind = Kind::None;
    float seconds = 0.0f;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        coro::coroutine_handle<promise_type> child;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    // Awaiting a routine from another routine runs it as a child.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = {RoutineWait::Kind::Child, 0.0f};
        parent.promise().child = release();
    }
    void await_resume() const noexcept {}

  private:
    Handle handle_;
};

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = wait; }
    void await_resume() const noexcept {}
};

inline WaitAwaiter waitSeconds(float seconds) {
    return {{RoutineWait::Kind::Seconds, seconds}};
}
inline WaitAwaiter nextFrame() {
    return {{RoutineWait::Kind::NextFrame, 0.0f}};
}
inline WaitAwaiter endOfFrame() {
    return {{RoutineWait::Kind::EndOfFrame, 0.0f}};
}

// Runs the routines of every component: the engine ticks it once per frame after the
// updates (seconds and next-frame waits) and once at the end of the frame.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    RoutineId start(Handle<Object> owner, Routine routine, double now, long frame);
    void stop(RoutineId id);
    void stopAllOf(const Object* owner);

    void tickFrame(double now, long frame);
    void tickEndOfFrame(double now, long frame);
    std::size_t running() const { return entries_.size(); }

  private:
    struct Entry {
        RoutineId id;
        Handle<Object> owner;
        std::vector<Routine::Handle> stack;  // the routine and the children it waits on
        RoutineWait wait;
        double wakeAt = 0.0;
        long waitFrame = 0;
        long waitPass = 0;  // the tick pass in which the wait was set
        bool finished = false;
    };
    // Resumes the innermost routine until it waits again or the whole stack ends.
    void resume(Entry& e, double now, long frame);
    void sweep();
    static void destroyStack(Entry& e);

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    long pass_ = 0;
    bool ticking_ = false;
};

}  // namespace zel
