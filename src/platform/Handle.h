// The engine's one way to hold a scene object or component that may be destroyed while it is
// held: objects, components, and the engine's own lists of them (delayed calls, routines,
// physics, tweens, the scene's pending awakes and destructions).
//
// A handle reports its target gone once the destruction has taken effect (the end of the frame
// in which it was asked for) and never dangles. Ask with get() or alive() where a dead target is
// normal; operator-> and operator* are for targets that must be there, and assert in debug
// builds when they are not. key() names the target for comparisons (cancel by owner, "the same
// owner") and stays comparable after the target died; it is never to be dereferenced.
//
// A handle belongs to the thread of its engine, as its target does.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

#include "Object.h"

namespace zel {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (!target) return;
        life_ = static_cast<const Object*>(target)->weak_from_this();
        if (!life_.expired()) target_ = target;
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : life_(other.life_), target_(other.target_) {}

    bool alive() const {
        return target_ && !life_.expired() && !static_cast<const Object*>(target_)->isDestroyed();
    }
    explicit operator bool() const { return alive(); }

    // The target, or nullptr when it is gone.
    T* get() const { return alive() ? target_ : nullptr; }
    T* operator->() const {
        assert(alive() && "a dead handle is dereferenced: ask get() or alive() first");
        return get();
    }
    T& operator*() const {
        assert(alive() && "a dead handle is dereferenced: ask get() or alive() first");
        return *get();
    }

    // The target kept in memory while the result is held (null when it is gone): for calls
    // into the target that may free it, such as a scene reload.
    std::shared_ptr<T> lock() const {
        if (!alive()) return nullptr;
        return std::shared_ptr<T>(life_.lock(), target_);
    }

    // The target while it is still in memory, destroyed or not: for the engine's bookkeeping as
    // a destruction takes effect. Null once it is freed.
    T* remains() const { return life_.expired() ? nullptr : target_; }

    // The target's identity, kept after it died; null for a handle that never had one.
    const Object* key() const { return target_; }

    void reset() {
        life_.reset();
        target_ = nullptr;
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

  private:
    template <class U>
    friend class Handle;

    std::weak_ptr<const Object> life_;
    T* target_ = nullptr;
};

}  // namespace zel
