// Base of everything that lives in a scene and can be destroyed: game objects and components.
#pragma once

#include <cstdint>
#include <memory>

namespace zel {

class Object : public std::enable_shared_from_this<Object> {
  public:
    virtual ~Object() = default;

    // True from the end of the frame in which destroy was asked for.
    bool isDestroyed() const { return destroyed_; }
    // True from the moment destroy was asked for.
    bool isDestroyRequested() const { return destroyRequested_; }

  protected:
    friend class Scene;
    friend class TweenManager;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    // Live tweens that die with this object: the scene tells the tweens when it goes.
    mutable std::uint32_t tweens_ = 0;
};

}  // namespace zel
