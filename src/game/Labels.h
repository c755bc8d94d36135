// Showing and writing the scene's user interface from the game flow: every target may be
// missing from the authored scene, and is then left alone.
#pragma once

#include <string>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace zel::labels {

inline void show(const Handle<GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

inline void write(const Handle<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

inline void write(const Handle<Text>& label, int value) {
    write(label, std::to_string(value));
}

inline std::string textOf(const Handle<Text>& label) {
    return label ? label->text : std::string();
}

}  // namespace zel::labels
