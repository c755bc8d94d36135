// Screen-space user interface: canvases, rectangles laid out by anchors, images, texts and
// buttons. Layout and clicks live here so that they work headless; the front end's renderer
// only draws what this module lays out.
//
// Layout. A Canvas covers the whole screen. Its elements are the objects below it that carry a
// RectTransform. An element's rectangle is placed inside its parent's rectangle (the canvas for
// a direct child) by anchors given as fractions of the parent (0,0 bottom left, 1,1 top right):
//   the anchor box runs from parent.min + parent.size * anchorMin to ... * anchorMax;
//   size  = anchor box size + sizeDelta;
//   pivot point = anchor box point at pivot + anchored position;
//   the rectangle is size large, with its pivot fraction at the pivot point.
// The anchored position is the x and y of the object's Transform local position, so tweens of
// local position move user-interface elements. The Transform's local scale scales the element
// and its children about the element's pivot point; rotation is ignored.
//
// Scaling. Sizes are in reference units of a 1080 x 1920 screen. The canvas scale is the one
// that fits the reference screen inside the real one: min(width / 1080, height / 1920) pixels a
// unit. On a phone taller than 9:16 that matches the width; on a wider window it matches the
// height, so nothing authored for the reference screen falls off the edge. Anchors still reach
// the real screen edges.
//
// Drawing order. Canvases draw by sortingOrder (then scene order); inside a canvas, elements
// draw depth first in child order, so children and later siblings are on top. An element that
// keeps its texts on top (RectTransform::textsOnTop) draws everything else under it first and
// then the elements under it that carry a Text, each with its own children, in the same order:
// pictures that fly in a screen pass under its texts. Inactive objects and their children are
// neither drawn nor clicked.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "Component.h"
#include "Handle.h"
#include "Math.h"
#include "TweenRef.h"

namespace zel {

class GameObject;
class Input;
class Scene;

// An axis-aligned rectangle; in screen pixels it has its origin at the bottom left.
struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

    // Canvases with a higher order draw over (and take clicks before) lower ones.
    int sortingOrder = 0;

    // Tags its object "Canvas".
    void awake() override;
    // Pixels per reference unit for the engine's current screen size.
    float scale() const;
    // The whole screen in pixels.
    Rect screenRect() const;
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the anchor box, in reference units (the size itself when both anchors meet).
    Vec2 sizeDelta{100.0f, 100.0f};
    // The texts of the elements under this one draw over everything else under it (see the
    // drawing order above).
    bool textsOnTop = false;

    // Anchored position: the object's Transform local position x and y.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // Convenience: both anchors at one point of the parent, with a fixed size.
    void anchorAt(Vec2 anchor, Vec2 size, Vec2 position = Vec2(0.0f));
    // Convenience: stretched over the whole parent, inset by margin units on every side.
    void stretch(float margin = 0.0f);
};

// The element's rectangle in screen pixels, origin bottom left. An element that is not under a
// canvas is laid out against the full screen at scale 1.
Rect screenRect(const RectTransform& rect);
// Pixels per reference unit for the element: its canvas scale times the local scales above it.
float screenScale(const RectTransform& rect);
// The canvas the object is under (the nearest ancestor with one, or its own), or nullptr.
Canvas* canvasOf(const GameObject& object);

// A rounded rectangle, a named sprite, or a circle (a pill when the rectangle is not square),
// in a colour, filled from the left up to fillAmount of its width.
class Image : public Component {
  public:
    struct RoundedRect {
        float radius = 24.0f;  // corner radius in reference units; 0 gives square corners
    };
    struct Sprite {
        std::string name;  // the image assets/sprites/<name>.png, tinted by color
    };
    struct Circle {};
    using Look = std::variant<RoundedRect, Sprite, Circle>;

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float fillAmount = 1.0f;
    Look look = RoundedRect{};
    // A shown image is solid to the pointer: a press on it goes to it (and to the button it is
    // part of), never to what lies under it. Off for things that only fly over the screen.
    bool blocksPointer = true;
};

class Text : public Component {
  public:
    enum class Alignment {
        TopLeft,
        Top,
        TopRight,
        Left,
        Center,
        Right,
        BottomLeft,
        Bottom,
        BottomRight
    };

    std::string text;
    // Height of the font's em square in reference units.
    float fontSize = 60.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    // Where the text sits in its rectangle; lines split at '\n', never wrapped.
    Alignment alignment = Alignment::Center;
};

// Clicked when the pointer is pressed and released over it (the press must begin over it). A
// press reaches the button when the topmost element under it is the button or one of its
// parts (its images and the elements under it).
// The Image on the same object shows the state: tinted while pressed, dimmed while not
// interactable.
class Button : public Component {
  public:
    std::function<void()> onClick;
    bool interactable = true;
    // The game handler the button is bound to and its argument, e.g. "PlayButton" and "5";
    // scripts click buttons by these names.
    std::string handler;
    std::string argument;

    Color pressedTint{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledTint{0.75f, 0.75f, 0.75f, 0.55f};

    // Calls onClick if the button is interactable; says whether it did.
    bool click();
    bool pressed() const { return pressed_; }
    // The tint the renderer multiplies the Image colour by now.
    Color tint() const;

  private:
    friend class UiEvents;
    bool pressed_ = false;
};

// Calls fn(object) for every active object in the canvas's tree (the canvas's own object
// first) in drawing order.
void forEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&)>& fn);
// The active canvases of the scene in drawing order.
std::vector<Canvas*> canvasesInDrawOrder(const Scene& scene);

class UiEvents {
  public:
    // Takes this frame's presses that land on an element away from the world (Input::take), and
    // turns the pointer into button clicks (a click on release over the pressed button).
    void process(Scene& scene, Input& input);

    // The topmost element under a screen point that the pointer stops at: an active button, or
    // an active image that blocks the pointer; nullptr when the point reaches the world.
    static GameObject* pointerTargetAt(const Scene& scene, Vec2 screen);
    // The active, enabled button a press at a screen point reaches, or nullptr (nothing there,
    // or the topmost element there is not part of a button).
    static Button* buttonAt(const Scene& scene, Vec2 screen);
    // The centre of the button's rectangle in screen pixels.
    static Vec2 centreOf(const Button& button);
    // Whether a press at the button's centre reaches it (it is not covered).
    static bool reachable(const Scene& scene, const Button& button);
    // Every active, enabled button, in drawing order (topmost last).
    static std::vector<Button*> activeButtons(const Scene& scene);
    // Every active, enabled button bound to the handler (and, unless empty, the argument), in
    // drawing order (topmost last).
    static std::vector<Button*> findButtons(const Scene& scene, const std::string& handler,
                                            const std::string& argument = {});
    // The topmost of those that a tap at its centre would reach, or nullptr.
    static Button* reachableButton(const Scene& scene, const std::string& handler,
                                   const std::string& argument = {});
    // Whether the press that is held now began on a button (so world input can ignore it).
    bool pressStartedOnButton() const { return pressed_.alive(); }

  private:
    // The press position is the first touch while the pointer is held; a release is judged at
    // the last position seen while held.
    Handle<Button> pressed_;
    Vec2 lastPointer_{0.0f};
};

namespace tween {

// The image's colour to end, or only its alpha to alpha; the tween dies with the image.
TweenRef imageColor(Image& image, Color end, float duration);
TweenRef imageFade(Image& image, float alpha, float duration);
// The same for a text.
TweenRef textColor(Text& text, Color end, float duration);
TweenRef textFade(Text& text, float alpha, float duration);

}  // namespace tween
}  // namespace zel
