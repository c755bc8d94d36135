// A weak reference to a scene object or component that may be destroyed while it is held.
// It reports the target gone once the destruction has taken effect (the end of the frame in
// which it was asked for) and never dangles.
#pragma once

#include <memory>

#include "Object.h"

namespace zel {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target) {
            if (auto owner = static_cast<const Object*>(target)->weak_from_this().lock()) {
                ptr_ = std::shared_ptr<T>(owner, target);
            }
        }
    }
    Handle(T& target) : Handle(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.get())) {}

    bool alive() const {
        auto locked = ptr_.lock();
        return locked && !static_cast<const Object*>(locked.get())->isDestroyed();
    }
    explicit operator bool() const { return alive(); }

    // The target, or nullptr when it is gone.
    T* get() const {
        auto locked = ptr_.lock();
        if (!locked || static_cast<const Object*>(locked.get())->isDestroyed()) return nullptr;
        return locked.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    void reset() { ptr_.reset(); }

    friend bool operator==(const Handle& a, const Handle& b) { return a.get() == b.get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

  private:
    std::weak_ptr<T> ptr_;
};

}  // namespace zel
