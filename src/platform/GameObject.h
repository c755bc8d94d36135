// A node of the scene graph: a name, a tag, a layer, an active flag, a transform and components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Component.h"
#include "Object.h"
#include "Transform.h"

namespace zel {

class Scene;

class GameObject : public Object {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    Scene& scene() const { return scene_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(const std::string& tag) const { return tag_ == tag; }
    // Physics layer, 0 to 31; ray casts filter by a mask of layers.
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    // Active and every ancestor active (cached until an active flag or a parent changes).
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Kept when the scene is reloaded (only roots are kept).
    void keepAcrossReloads() { keepAcrossReloads_ = true; }
    bool keptAcrossReloads() const { return keepAcrossReloads_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(c);
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
        return nullptr;
    }

    // This object first, then its descendants depth first in child order.
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (auto* t = child->gameObject().getComponentInChildren<T>()) return t;
        return nullptr;
    }

    template <class T>
    void getComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().getComponentsInChildren<T>(out);
    }

    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    void attach(std::shared_ptr<Component> c);

    Scene& scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_ = true;
    bool keepAcrossReloads_ = false;
    mutable bool activeInHierarchy_ = true;
    mutable std::uint64_t activeEpoch_ = 0;  // the scene's activity epoch of that cache
    Transform transform_{*this};
    std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace zel
