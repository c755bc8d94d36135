// Screen-space user interface. (Being written: the user-interface module owns this file.)
#pragma once

namespace zel {

class Input;
class Scene;

class UiEvents {
  public:
    // Turns this frame's pointer state into button clicks (a click on release over a button).
    void process(Scene& scene, const Input& input);
};

}  // namespace zel
