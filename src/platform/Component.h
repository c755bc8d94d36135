// Behaviour attached to a game object. The engine calls awake at creation, start before the
// first update, update each frame, fixedUpdate each physics step, onDestroy when the
// destruction takes effect and onApplicationQuit when the application quits. A component may also
// run timed routines and have methods called by name after a delay.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "Object.h"
#include "Routine.h"

namespace zel {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
  public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isActiveAndEnabled() const;

    virtual void awake() {}
    // A class without its own start, update or fixedUpdate is called once and then left out
    // of that phase (the scene visits only the components that have each step).
    virtual void start() { hasStart_ = false; }
    virtual void update() { hasUpdate_ = false; }
    virtual void fixedUpdate() { hasFixedUpdate_ = false; }
    virtual void onDestroy() {}
    // The application is about to quit: the last moment to settle what must outlive it (the
    // preferences are written after this).
    virtual void onApplicationQuit() {}

    // Starts a timed routine owned by this component: it runs at once up to its first wait
    // and stops when the component is destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    // Calls the method registered under name after delay seconds of game time; nothing
    // happens if the component is gone by then.
    void invoke(const std::string& name, float delaySeconds);
    // Runs the method registered under name now (a routine registered by name starts).
    void call(const std::string& name);
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;
    bool hasMethod(const std::string& name) const { return methods_.count(name) > 0; }

  protected:
    // Makes a method callable by name, for delayed calls and routines started by name.
    void defineMethod(const std::string& name, std::function<void()> method);

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool hasStart_ = true;
    bool hasUpdate_ = true;
    bool hasFixedUpdate_ = true;
    std::map<std::string, std::function<void()>> methods_;
};

}  // namespace zel
