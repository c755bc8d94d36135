#include "Scene.h"

#include <algorithm>

#include "Engine.h"

namespace zel {

Scene::~Scene() {
    // Everything goes with the scene: each component is told, as at any destruction.
    for (auto& o : objects_) finishDestroy(*o);
    objects_.clear();
}

GameObject& Scene::createObject(std::string name, Transform* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    objects_.push_back(object);
    if (parent) object->transform().setParent(parent, false);
    return *object;
}

GameObject& Scene::instantiate(const ObjectTemplate& tpl, Vec3 position, Quat rotation,
                               Transform* parent) {
    GameObject* root = nullptr;
    build([&] {
        root = &tpl.build(*this);
        root->transform().setLocalPosition(position);
        root->transform().setLocalRotation(rotation);
        if (parent) root->transform().setParent(parent, true);
    });
    return *root;
}

GameObject& Scene::instantiate(const ObjectTemplate& tpl, Transform* parent) {
    GameObject* root = nullptr;
    build([&] {
        root = &tpl.build(*this);
        if (parent) root->transform().setParent(parent, false);
    });
    return *root;
}

void Scene::endBuild() {
    if (--buildDepth_ > 0) return;
    // Awakes may build more (a component that instantiates in awake): those join the list.
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i)
        if (auto c = pendingAwake_[i].lock()) wake(*c);
    pendingAwake_.clear();
}

void Scene::componentAdded(Component& c) {
    std::weak_ptr<Component> self = std::static_pointer_cast<Component>(c.shared_from_this());
    if (buildDepth_ > 0) pendingAwake_.push_back(self);
    starting_.push_back(self);
    updating_.push_back(self);
    fixedUpdating_.push_back(std::move(self));
    if (buildDepth_ == 0) wake(c);
}

void Scene::wake(Component& c) {
    if (c.awoken_ || c.isDestroyed()) return;
    c.awoken_ = true;
    c.awake();
}

void Scene::destroy(GameObject& object) {
    markDestroyed(object);
}

void Scene::markDestroyed(GameObject& object) {
    if (object.destroyRequested_) return;
    object.destroyRequested_ = true;
    pendingDestroy_.push_back(object.weak_from_this());
    for (Transform* child : object.transform().children()) markDestroyed(child->gameObject());
}

void Scene::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingDestroy_.push_back(component.weak_from_this());
}

GameObject* Scene::find(const std::string& name) const {
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* Scene::findWithTag(const std::string& tag) const {
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->isDestroyed() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

namespace {

bool isGone(const std::weak_ptr<Component>& w) {
    auto c = w.lock();
    return !c || c->isDestroyed();
}

// Visits each live, active and enabled component of the list, a snapshot by count:
// components added during the pass wait for the next one. Afterwards the dead, and those
// that keep says are done with this list, leave it.
template <class Visit, class Keep>
void visitLive(std::vector<std::weak_ptr<Component>>& list, Visit visit, Keep keep) {
    std::size_t n = list.size();
    bool drop = false;
    for (std::size_t i = 0; i < n; ++i) {
        auto c = list[i].lock();
        if (!c || c->isDestroyed()) {
            drop = true;
            continue;
        }
        if (c->isActiveAndEnabled()) visit(*c);
        if (!keep(*c)) drop = true;
    }
    if (drop)
        std::erase_if(list, [&](const std::weak_ptr<Component>& w) {
            auto c = w.lock();
            return !c || c->isDestroyed() || !keep(*c);
        });
}

}  // namespace

void Scene::runFixedUpdates() {
    visitLive(
        fixedUpdating_,
        [](Component& c) {
            if (c.started_) c.fixedUpdate();
        },
        [](const Component& c) { return c.hasFixedUpdate_; });
}

void Scene::runStartsAndUpdates() {
    visitLive(
        starting_,
        [](Component& c) {
            if (!c.started_ && c.awoken_) {
                c.started_ = true;
                c.start();
            }
        },
        [](const Component& c) { return !c.started_; });
    visitLive(
        updating_,
        [](Component& c) {
            if (c.started_) c.update();
        },
        [](const Component& c) { return c.hasUpdate_; });
}

void Scene::finishDestroy(GameObject& object) {
    if (object.destroyed_) return;
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        retire(*c);
    }
    object.destroyed_ = true;
    // Children that joined after the destroy was asked for go too.
    for (Transform* child : object.transform().children()) finishDestroy(child->gameObject());
}

// A component's destruction: it is told, and its routines and delayed calls end with it.
void Scene::retire(Component& c) {
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
    ++deadComponents_;
    engine_.routines().stopAllOf(&c);
    engine_.delayedCalls().cancel(c, "");
}

void Scene::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<std::weak_ptr<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& w : batch) {
            auto o = w.lock();
            if (!o || o->destroyed_) continue;
            if (auto* go = dynamic_cast<GameObject*>(o.get())) {
                finishDestroy(*go);
            } else if (auto* c = dynamic_cast<Component*>(o.get())) {
                retire(*c);
                auto& list = c->owner_->components_;
                list.erase(
                    std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                    list.end());
            }
        }
    }
    auto gone = [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; };
    if (std::any_of(objects_.begin(), objects_.end(), gone)) {
        // Detach destroyed objects from live parents before they are freed.
        for (auto& o : objects_)
            if (o->destroyed_) o->transform().setParent(nullptr, false);
        std::erase_if(objects_, gone);
    }
    compactComponents();
}

void Scene::clearForReload() {
    for (auto& o : objects_) {
        if (o->transform().parent()) continue;
        if (!o->keptAcrossReloads()) markDestroyed(*o);
    }
    flushDestroyed();
}

void Scene::compactComponents() {
    if (deadComponents_ < 64 && deadComponents_ * 2 < updating_.size() + starting_.size()) return;
    std::erase_if(starting_, isGone);
    std::erase_if(updating_, isGone);
    std::erase_if(fixedUpdating_, isGone);
    deadComponents_ = 0;
}

}  // namespace zel
