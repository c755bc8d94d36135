// The objects of the running scene: creation, templates, lookups and deferred destruction.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_set>
#include <vector>

#include "GameObject.h"
#include "Handle.h"
#include "Math.h"
#include "Template.h"

namespace zel {

class Engine;

class Scene {
  public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    Scene(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return engine_; }

    GameObject& createObject(std::string name, Transform* parent = nullptr);
    // A copy of the template at a world position and rotation, optionally under a parent
    // (keeping that world placement).
    GameObject& instantiate(const ObjectTemplate& tpl, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // A copy of the template placed at its authored local values under parent.
    GameObject& instantiate(const ObjectTemplate& tpl, Transform* parent = nullptr);

    // Runs fn as one build: the components it adds are woken (awake) when it returns, in
    // the order they were added, so that a component may find its siblings and children.
    template <class Fn>
    void build(Fn&& fn) {
        beginBuild();
        fn();
        endBuild();
    }

    // Takes effect at the end of the frame; children go too.
    void destroy(GameObject& object);
    void destroy(Component& component);

    GameObject* find(const std::string& name) const;
    GameObject* findWithTag(const std::string& tag) const;
    std::vector<GameObject*> findAllWithTag(const std::string& tag) const;
    template <class T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (!o->isDestroyed())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->isDestroyed())
                if (auto* t = o->getComponent<T>()) out.push_back(t);
        return out;
    }

    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Frame phases, driven by the engine.
    void runFixedUpdates();
    // Every live component's onApplicationQuit.
    void runApplicationQuit();
    void runStartsAndUpdates();
    void flushDestroyed();
    // Destroys at once every object not kept across reloads.
    void clearForReload();

    // Called when an object's active flag or parent changes: every cached activeInHierarchy
    // is stale from then on.
    void activityChanged() { ++activityEpoch_; }
    std::uint64_t activityEpoch() const { return activityEpoch_; }

  private:
    friend class GameObject;
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    void componentAdded(Component& c);
    void wake(Component& c);
    void markDestroyed(GameObject& object);
    void finishDestroy(GameObject& object);
    void retire(Component& c);
    void forgetRetired();
    // Tweens die with their owners, before the owners are freed.
    void releaseTweensOfTheGone();
    // Classes with none of start, update and fixedUpdate.
    bool passive(std::type_index type) const;
    template <class Visit>
    bool visit(std::vector<Component*>& list, std::unordered_set<std::type_index>& lacking,
               Visit visit);
    static void dropLacking(std::vector<Component*>& list,
                            const std::unordered_set<std::type_index>& lacking);

    Engine& engine_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    // The components each frame phase visits, in creation order: the first call of a step on
    // a component whose class lacks it teaches the scene that the class lacks it, and then
    // the class's components leave that list (and new ones never join it); the start list
    // keeps each component until it has started. What is learnt holds for the program's
    // life, across scene reloads.
    std::vector<Component*> starting_;
    std::vector<Component*> updating_;
    std::vector<Component*> fixedUpdating_;
    std::vector<Component*> retired_;  // destroyed this frame, still to leave the lists
    std::unordered_set<std::type_index> noStart_, noUpdate_, noFixedUpdate_;
    std::vector<Handle<Component>> pendingAwake_;
    std::vector<Handle<Object>> pendingDestroy_;
    int buildDepth_ = 0;
    bool tweenOwnersGone_ = false;
    std::uint64_t activityEpoch_ = 1;
};

}  // namespace zel
