#include "GameObject.h"

#include "Scene.h"

namespace zel {

GameObject::GameObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)) {
    components_.reserve(2);
}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    if (!active_) return false;
    for (Transform* p = transform_.parent(); p; p = p->parent())
        if (!p->gameObject().activeSelf()) return false;
    return true;
}

void GameObject::attach(std::shared_ptr<Component> c) {
    c->owner_ = this;
    components_.push_back(c);
    scene_.componentAdded(*c);
}

}  // namespace zel
