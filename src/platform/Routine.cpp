/*
 * Keeps each started routine as a stack of coroutine frames, the innermost on top, and resumes
 * that one when its wait is over. A routine runs at once up to its first wait, which resume
 * records for the two ticks to test against time, frame and pass. Stopped, ended and ownerless
 * routines are first marked finished; sweep then destroys their frames and drops their entries.
 */
#include "Routine.h"

#include <algorithm>

namespace zel {

namespace {
// Game time is a sum of frame times; a wait of whole frames must not end a frame late because
// of rounding (waits are given as floats).
constexpr double kTimeTolerance = 1e-6;
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) destroyStack(*e);
}

RoutineId RoutineScheduler::start(Handle<Object> owner, Routine routine, double now, long frame) {
    auto h = routine.release();
    if (!h) return 0;
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = std::move(owner);
    entry->stack.push_back(h);
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    // Entries live on the heap, so e stays valid when the routine starts another and entries_
    // grows.
    resume(e, now, frame);
    RoutineId id = e.id;
    if (!ticking_) sweep();
    return id;
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id) e->finished = true;
    // During a tick the mark is enough: sweeping here would shift the indices being walked and
    // could destroy the frame that is calling stop.
    if (!ticking_) sweep();
}

void RoutineScheduler::stopAllOf(const Object* owner) {
    for (auto& e : entries_)
        if (e->owner.key() == owner) e->finished = true;
    if (!ticking_) sweep();
}

void RoutineScheduler::resume(Entry& e, double now, long frame) {
    while (!e.finished && !e.stack.empty()) {
        Routine::Handle top = e.stack.back();
        // Cleared so that the wait of the previous suspension is not taken for a new one.
        top.promise().wait = {};
        top.resume();
        if (top.done()) {
            top.destroy();
            e.stack.pop_back();
            continue;  // the parent goes on at once
        }
        RoutineWait w = top.promise().wait;
        if (w.kind == RoutineWait::Kind::Child) {
            // The stack takes over the child's frame, and the loop runs it at once, so entering or
            // leaving a child costs no frame.
            e.stack.push_back(top.promise().child);
            top.promise().child = {};
            continue;
        }
        e.wait = w;
        e.wakeAt = now + w.seconds;
        e.waitFrame = frame;
        e.waitPass = pass_;
        return;
    }
    e.finished = true;
}

void RoutineScheduler::tickFrame(double now, long frame) {
    ticking_ = true;
    ++pass_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        // A routine started during this pass joins the end of the list and has already run; the
        // pass number keeps it from being resumed again.
        if (e.finished || e.waitPass == pass_) continue;
        if (!e.owner.alive()) {
            e.finished = true;
            continue;
        }
        // A wait for 2.5 ends at 2.4999995 thanks to the tolerance, yet even waitSeconds(0) lasts
        // until a later frame.
        bool due = (e.wait.kind == RoutineWait::Kind::Seconds && now + kTimeTolerance >= e.wakeAt &&
                    frame > e.waitFrame) ||
                   (e.wait.kind == RoutineWait::Kind::NextFrame && frame > e.waitFrame);
        if (due) resume(e, now, frame);
    }
    ticking_ = false;
    sweep();
}

void RoutineScheduler::tickEndOfFrame(double now, long frame) {
    ticking_ = true;
    ++pass_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        // No frame test here: an end-of-frame wait set during tickFrame ends in the same frame.
        if (e.finished || e.waitPass == pass_ || e.wait.kind != RoutineWait::Kind::EndOfFrame)
            continue;
        if (!e.owner.alive()) {
            e.finished = true;
            continue;
        }
        resume(e, now, frame);
    }
    ticking_ = false;
    sweep();
}

void RoutineScheduler::destroyStack(Entry& e) {
    // Awaiting a child released it from its Routine, so destroying the parent's frame does not
    // destroy the child's as well.
    for (auto h : e.stack) h.destroy();
    e.stack.clear();
}

void RoutineScheduler::sweep() {
    auto dead = [](const std::unique_ptr<Entry>& e) {
        if (!e->finished) return false;
        destroyStack(*e);
        return true;
    };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
}

}  // namespace zel
