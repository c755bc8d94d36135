/*
 * Answers whether a scene object is active through a cache that lasts one activity epoch of the
 * scene, and registers new components with the scene.
 */
#include "GameObject.h"

#include "Scene.h"

namespace zel {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {
    components_.reserve(2);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (!active_) return false;
    std::uint64_t epoch = scene_.activityEpoch();
    // A stale answer asks the parent, which refreshes its own cache the same way, up to the root
    // or the first inactive ancestor.
    if (activeEpoch_ != epoch) {
        const Transform* parent = transform_.parent();
        activeInHierarchy_ = !parent || parent->gameObject().activeInHierarchy();
        activeEpoch_ = epoch;
    }
    return activeInHierarchy_;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    scene_.activityChanged();
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    scene_.componentAdded(*c);
}

}  // namespace zel
