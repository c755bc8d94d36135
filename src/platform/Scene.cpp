#include "Scene.h"

#include <algorithm>
#include <typeinfo>

#include "Engine.h"

namespace zel {

Scene::~Scene() {
    // Everything goes with the scene: each component is told, as at any destruction.
    for (auto& o : objects_) finishDestroy(*o);
    releaseTweensOfTheGone();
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
    if (buildDepth_ > 0) pendingAwake_.emplace_back(c);
    std::type_index type = typeid(c);
    if (!passive(type)) starting_.push_back(&c);
    if (!noUpdate_.count(type)) updating_.push_back(&c);
    if (!noFixedUpdate_.count(type)) fixedUpdating_.push_back(&c);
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
    pendingDestroy_.emplace_back(object);
    for (Transform* child : object.transform().children()) markDestroyed(child->gameObject());
}

void Scene::destroy(Component& component) {
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    pendingDestroy_.emplace_back(component);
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

bool Scene::passive(std::type_index type) const {
    return noStart_.count(type) && noUpdate_.count(type) && noFixedUpdate_.count(type);
}

// Visits each live, active and enabled component of the list, a snapshot by count:
// components added during the pass wait for the next one. (The lists hold no destroyed
// component: they leave when their destruction takes effect.) visit returns true when it has
// learnt that the component's class lacks this step; the pass returns whether it learnt any.
template <class Visit>
bool Scene::visit(std::vector<Component*>& list, std::unordered_set<std::type_index>& lacking,
                  Visit visit) {
    std::size_t n = list.size();
    bool learnt = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        if (visit(*c)) {
            lacking.insert(typeid(*c));
            learnt = true;
        }
    }
    return learnt;
}

// The components of the classes that lack a step leave that step's list.
void Scene::dropLacking(std::vector<Component*>& list,
                        const std::unordered_set<std::type_index>& lacking) {
    std::erase_if(list, [&](Component* c) { return lacking.count(typeid(*c)) > 0; });
}

void Scene::runFixedUpdates() {
    bool learnt = visit(fixedUpdating_, noFixedUpdate_, [](Component& c) {
        if (!c.started_) return false;
        c.fixedUpdate();
        return !c.hasFixedUpdate_;
    });
    if (learnt) dropLacking(fixedUpdating_, noFixedUpdate_);
}

void Scene::runApplicationQuit() {
    // Copies: a component may create or destroy objects as it settles.
    std::vector<std::shared_ptr<GameObject>> objects = objects_;
    for (const auto& object : objects) {
        if (object->isDestroyed()) continue;
        std::vector<std::shared_ptr<Component>> components = object->components();
        for (const auto& c : components)
            if (!c->isDestroyed()) c->onApplicationQuit();
    }
}

void Scene::runStartsAndUpdates() {
    visit(starting_, noStart_, [](Component& c) {
        if (c.started_ || !c.awoken_) return false;
        c.started_ = true;
        c.start();
        return !c.hasStart_;
    });
    // A component leaves the start list once it has started, even one of a class without a
    // start of its own: until then it may not update or step. Only those of classes with
    // nothing to start, update or step leave unstarted. (Knowing that a class lacks start must
    // not drop its components that have not started yet: one added while a pass learns, or
    // inactive at its first pass, would never update.)
    std::erase_if(starting_, [&](Component* c) { return c->started_ || passive(typeid(*c)); });
    bool learnt = visit(updating_, noUpdate_, [](Component& c) {
        if (!c.started_) return false;
        c.update();
        return !c.hasUpdate_;
    });
    if (learnt) dropLacking(updating_, noUpdate_);
}

void Scene::finishDestroy(GameObject& object) {
    if (object.destroyed_) return;
    for (auto& c : object.components_) {
        if (c->destroyed_) continue;
        retire(*c);
    }
    object.destroyed_ = true;
    if (object.tweens_ > 0) tweenOwnersGone_ = true;
    // Children that joined after the destroy was asked for go too.
    for (Transform* child : object.transform().children()) finishDestroy(child->gameObject());
}

// A component's destruction: it is told, and its routines and delayed calls end with it.
void Scene::retire(Component& c) {
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
    if (c.tweens_ > 0) tweenOwnersGone_ = true;
    retired_.push_back(&c);
    engine_.routines().stopAllOf(&c);
    engine_.delayedCalls().cancel(c, "");
}

void Scene::flushDestroyed() {
    while (!pendingDestroy_.empty()) {
        std::vector<Handle<Object>> batch;
        batch.swap(pendingDestroy_);
        for (auto& pending : batch) {
            // Held while its destruction runs: an onDestroy may free it (a scene reload).
            auto o = pending.lock();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o.get())) {
                finishDestroy(*go);
            } else if (auto* c = dynamic_cast<Component*>(o.get())) {
                retire(*c);
                forgetRetired();
                releaseTweensOfTheGone();
                auto& list = c->owner_->components_;
                list.erase(
                    std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }),
                    list.end());
            }
        }
    }
    forgetRetired();
    releaseTweensOfTheGone();
    auto gone = [](const std::shared_ptr<GameObject>& o) { return o->destroyed_; };
    if (std::any_of(objects_.begin(), objects_.end(), gone)) {
        // Detach destroyed objects from live parents before they are freed.
        for (auto& o : objects_)
            if (o->destroyed_) o->transform().setParent(nullptr, false);
        std::erase_if(objects_, gone);
    }
}

void Scene::clearForReload() {
    for (auto& o : objects_) {
        if (o->transform().parent()) continue;
        if (!o->keptAcrossReloads()) markDestroyed(*o);
    }
    flushDestroyed();
}

void Scene::releaseTweensOfTheGone() {
    if (!tweenOwnersGone_) return;
    tweenOwnersGone_ = false;
    engine_.tweens().releaseDestroyedOwners();
}

// The phase lists forget the components whose destruction took effect, before they are freed
// (by address: they are not read).
void Scene::forgetRetired() {
    if (retired_.empty()) return;
    std::sort(retired_.begin(), retired_.end());
    auto gone = [&](Component* c) {
        return std::binary_search(retired_.begin(), retired_.end(), c);
    };
    std::erase_if(starting_, gone);
    std::erase_if(updating_, gone);
    std::erase_if(fixedUpdating_, gone);
    retired_.clear();
}

}  // namespace zel
