/*
 * Reaches the scene and engine through the owning object and leaves routines and delayed calls to
 * the engine's schedulers. These calls dereference the owner, so it must be set before they are
 * used.
 */
#include "Component.h"

#include "Engine.h"
#include "GameObject.h"
#include "Scene.h"

namespace zel {

Transform& Component::transform() const {
    return owner_->transform();
}
Scene& Component::scene() const {
    return owner_->scene();
}
Engine& Component::engine() const {
    return owner_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !isDestroyRequested() && owner_->activeInHierarchy();
}

RoutineId Component::startRoutine(Routine routine) {
    Engine& e = engine();
    // The routine gets a handle to its owner and the current time and frame as its starting point.
    return e.routines().start(Handle<Object>(this), std::move(routine), e.time().time(),
                              e.time().frameCount());
}

void Component::stopRoutine(RoutineId id) {
    engine().routines().stop(id);
}

void Component::stopAllRoutines() {
    engine().routines().stopAllOf(this);
}

void Component::invoke(const std::string& name, float delaySeconds) {
    // The delay becomes an absolute time: 0.5 asked for at 12 is due at 12.5.
    engine().delayedCalls().schedule(*this, name, engine().time().time() + delaySeconds);
}

void Component::call(const std::string& name) {
    auto it = methods_.find(name);
    // An unknown name is logged and otherwise ignored.
    if (it == methods_.end()) {
        engine().log().error("no method '" + name + "' to call on " + owner_->name());
        return;
    }
    it->second();
}

void Component::cancelInvoke(const std::string& name) {
    engine().delayedCalls().cancel(*this, name);
}

bool Component::isInvoking(const std::string& name) const {
    return engine().delayedCalls().pending(*this, name);
}

void Component::defineMethod(const std::string& name, std::function<void()> method) {
    // Defining a name again replaces the earlier method.
    methods_[name] = std::move(method);
}

}  // namespace zel
