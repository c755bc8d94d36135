// Small builders for the user interface of the play scene: panels, labels, buttons, icons.
#pragma once

#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scene/ButtonHandlers.h"

namespace zel::ui {

// Where an element sits in its parent: anchor (fractions of the parent), size and anchored
// position in reference units.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 size{100.0f, 100.0f};
    Vec2 position{0.0f};
    Vec2 pivot{0.5f, 0.5f};
};

GameObject& element(Scene& scene, GameObject& parent, const std::string& name, Place place);
// An element stretched over its whole parent.
GameObject& stretched(Scene& scene, GameObject& parent, const std::string& name,
                      float margin = 0.0f);
Image& panel(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color,
             float radius = 32.0f);
Image& circle(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color);
Text& label(Scene& scene, GameObject& parent, const std::string& name, Place place,
            const std::string& text, float fontSize, Color color,
            Text::Alignment alignment = Text::Alignment::Center);
// A rounded button with a caption, bound by name to one of the game's button handlers, which
// it calls with the argument when clicked.
Button& button(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color,
               const std::string& caption, float fontSize, const Handlers& on, std::string handler,
               std::string argument = "");

// A short squash-and-stretch by amount (0.2 swells a fifth) that the game restarts when
// something lands on the element.
void addPunch(GameObject& object, float amount);

// Writes long numbers in a label short (12.3K, 1.2M) once they have more than maxDigits
// digits, so that they fit their box.
void keepCompact(Text& label, int maxDigits);
std::string compactNumber(const std::string& digits, int maxDigits);
// The width of a counter's text (digits, "x", short forms) at font size 1.
float counterTextWidth(const std::string& text);
// The box grows with the label (a child laid out from the box's left or right edge): the label
// is as wide as its text, the box fixedWidth (its icon and margins) wider; neither shrinks below
// its authored width.
void growWithText(Text& label, RectTransform& box, float fixedWidth);

// A dim caption and its value side by side ("BEST 120"), with a gap between them whatever the
// value's length; the value label is handed back through value.
void captionAndValue(Scene& scene, GameObject& parent, const std::string& name, Place place,
                     float fontSize, Handle<Text>* value, const std::string& caption = "BEST");

}  // namespace zel::ui
