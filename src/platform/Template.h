// An object template: a named factory that builds a fresh object tree with its authored values.
#pragma once

#include <functional>
#include <string>

namespace zel {

class GameObject;
class Scene;

struct ObjectTemplate {
    std::string name;
    // Builds the tree at the scene root and returns its root object.
    std::function<GameObject&(Scene&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace zel
