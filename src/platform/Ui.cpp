/*
 * Places interface elements on the screen and turns pointer input into button clicks. A rectangle
 * is found by walking up to the nearest element or canvas and mapping layout units to pixels; it
 * is worked out anew for each query, so moving a parent takes effect at once. One depth-first walk
 * gives the draw order, and picking uses the same walk, so the last element hit is the one on top.
 * The click logic keeps the pressed button and the last pointer position between frames.
 */
#include "Ui.h"

#include <algorithm>

#include "Engine.h"
#include "GameObject.h"
#include "Input.h"
#include "Scene.h"
#include "Tween.h"

namespace zel {

namespace {

// Maps a layout space to screen pixels: pixel = offset + scale * point.
struct Map {
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    Vec2 apply(Vec2 p) const { return offset + scale * p; }
    Rect apply(const Rect& r) const { return {apply(r.min), apply(r.max)}; }
};

// A rectangle in some layout space and the map of the space its children are laid out in.
struct Frame {
    // In the units of the space the element is placed in, before its own local scale; childMap
    // adds that scale, so applying it to rect gives the final pixels.
    Rect rect;
    Map childMap;
};

// The rectangle is in layout units: a 1920 x 1080 screen at scale 2 gives 960 x 540, and the map
// multiplies by 2 to get back to pixels.
Frame fullScreenFrame(Vec2 screen, float scale) {
    return {{Vec2(0.0f), screen / scale}, {Vec2(0.0f), Vec2(scale)}};
}

Frame frameOf(const GameObject& object);

// The frame that the object's rectangle is placed in: its nearest element or canvas above.
Frame parentFrame(const GameObject& object) {
    // Objects with neither component are passed over, so their own position and scale have no
    // effect on the layout.
    for (Transform* p = object.transform().parent(); p; p = p->parent()) {
        GameObject& up = p->gameObject();
        if (auto* canvas = up.getComponent<Canvas>())
            return fullScreenFrame(object.scene().engine().screenSize(), canvas->scale());
        if (up.getComponent<RectTransform>()) return frameOf(up);
    }
    return fullScreenFrame(object.scene().engine().screenSize(), 1.0f);
}

Frame frameOf(const GameObject& object) {
    // Tested before RectTransform: a canvas fills the screen wherever it sits in the hierarchy.
    if (auto* canvas = object.getComponent<Canvas>())
        return fullScreenFrame(object.scene().engine().screenSize(), canvas->scale());
    const auto* rt = object.getComponent<RectTransform>();
    Frame parent = parentFrame(object);
    if (!rt) return parent;

    // With a parent 200 x 100 at the origin, both anchors and the pivot at 0.5, sizeDelta (40, 20)
    // and position (10, 0), the anchor box is the point (100, 50), the pivot point (110, 50) and
    // the rectangle (90, 40) to (130, 60).
    Vec2 parentSize = parent.rect.size();
    Vec2 boxMin = parent.rect.min + parentSize * rt->anchorMin;
    Vec2 boxMax = parent.rect.min + parentSize * rt->anchorMax;
    Vec2 size = (boxMax - boxMin) + rt->sizeDelta;
    Vec2 pivotPoint = glm::mix(boxMin, boxMax, rt->pivot) + rt->anchoredPosition();
    Rect rect{pivotPoint - size * rt->pivot, pivotPoint - size * rt->pivot + size};

    // The element and its children scale about the pivot point.
    Vec2 localScale(object.transform().localScale());
    Map map;
    map.scale = parent.childMap.scale * localScale;
    // Chosen so that the pivot point lands on the same pixel as under the parent's map. With
    // parent scale 2, offset 0, local scale 0.5 and pivot at 110, the scale is 1 and the offset
    // 220 - 110 = 110, so 110 still maps to 220.
    map.offset = parent.childMap.apply(pivotPoint) - map.scale * pivotPoint;
    return {rect, map};
}

bool keepsTextsOnTop(const GameObject& object) {
    const auto* rect = object.getComponent<RectTransform>();
    return rect && rect->textsOnTop;
}

// Visits the object and its children; inside an element that keeps its texts on top, the
// objects with a Text are put off (with their children) into laterTexts.
void visit(GameObject& object, const std::function<void(GameObject&)>& fn,
           std::vector<Handle<GameObject>>* laterTexts) {
    // Returning here leaves out the whole subtree.
    if (object.isDestroyed() || !object.activeSelf()) return;
    if (laterTexts && object.getComponent<Text>()) {
        // Held by handle, because fn may destroy the text before its turn comes.
        laterTexts->emplace_back(object);
        return;
    }
    fn(object);
    std::vector<Handle<GameObject>> ownTexts;
    // A nested element of this sort collects into its own list, so its texts come at the end of
    // its own subtree and not of the outer one.
    if (keepsTextsOnTop(object)) laterTexts = &ownTexts;
    // A copy: fn may add or move children.
    std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) visit(child->gameObject(), fn, laterTexts);
    for (std::size_t i = 0; i < ownTexts.size(); ++i)
        if (GameObject* text = ownTexts[i].get()) {
            fn(*text);
            std::vector<Transform*> under = text->transform().children();
            // With no list passed, texts below a text that was put off are visited in place.
            for (Transform* child : under) visit(child->gameObject(), fn, nullptr);
        }
}

}  // namespace

void Canvas::awake() {
    gameObject().setTag("Canvas");
}

float Canvas::scale() const {
    Vec2 screen = engine().screenSize();
    // The smaller ratio lets the whole reference area fit: a screen twice as wide and three times
    // as high as the reference gives 2.
    float s = std::min(screen.x / kReferenceResolution.x, screen.y / kReferenceResolution.y);
    // A screen without area would give 0, and fullScreenFrame divides by this value.
    return s > 0.0f ? s : 1.0f;
}

Rect Canvas::screenRect() const {
    return {Vec2(0.0f), engine().screenSize()};
}

// There is no separate field: the position is the x and y of the local position, so moving the
// transform moves the element.
Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec3 p = transform().localPosition();
    transform().setLocalPosition(Vec3(position, p.z));
}

void RectTransform::anchorAt(Vec2 anchor, Vec2 size, Vec2 position) {
    // With both anchors on one point the anchor box has no size, so sizeDelta is the full size and
    // position the offset of the pivot from the anchor.
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    setAnchoredPosition(position);
}

void RectTransform::stretch(float margin) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    // A margin of 10 in a parent 200 wide leaves 180. The pivot shares out the 20 that remain, 10
    // to each side when it is 0.5.
    sizeDelta = Vec2(-2.0f * margin);
    setAnchoredPosition(Vec2(0.0f));
}

Rect screenRect(const RectTransform& rect) {
    Frame f = frameOf(rect.gameObject());
    return f.childMap.apply(f.rect);
}

float screenScale(const RectTransform& rect) {
    // Only the vertical factor, made up of the canvas scale and the local scales of the elements
    // down to this one.
    return frameOf(rect.gameObject()).childMap.scale.y;
}

Canvas* canvasOf(const GameObject& object) {
    if (auto* c = object.getComponent<Canvas>()) return c;
    for (Transform* p = object.transform().parent(); p; p = p->parent())
        if (auto* c = p->gameObject().getComponent<Canvas>()) return c;
    return nullptr;
}

// The result tells whether the button took the click, even if it has no callback.
bool Button::click() {
    if (!interactable) return false;
    if (onClick) onClick();
    return true;
}

Color Button::tint() const {
    if (!interactable) return disabledTint;
    if (pressed_) return pressedTint;
    return Color(1.0f);
}

void forEachInDrawOrder(const Canvas& canvas, const std::function<void(GameObject&)>& fn) {
    visit(canvas.gameObject(), fn, nullptr);
}

std::vector<Canvas*> canvasesInDrawOrder(const Scene& scene) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.findComponents<Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which the scene lists them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

namespace {
std::vector<Button*> buttonsInDrawOrder(const Scene& scene) {
    std::vector<Button*> buttons;
    for (Canvas* canvas : canvasesInDrawOrder(scene)) {
        forEachInDrawOrder(*canvas, [&](GameObject& object) {
            auto* button = object.getComponent<Button>();
            if (button && button->isActiveAndEnabled()) buttons.push_back(button);
        });
    }
    return buttons;
}

// A button that is not interactable still stops the pointer, so a press on it does not reach what
// lies behind.
bool stopsPointer(const GameObject& object) {
    if (!object.getComponent<RectTransform>()) return false;
    if (const auto* button = object.getComponent<Button>(); button && button->isActiveAndEnabled())
        return true;
    const auto* image = object.getComponent<Image>();
    return image && image->isActiveAndEnabled() && image->blocksPointer;
}

// The button the object is part of: its own, or the nearest one above it.
Button* buttonOf(GameObject& object) {
    // Starting at the object itself lets a press on an icon inside a button count for that button.
    for (Transform* t = &object.transform(); t; t = t->parent()) {
        auto* button = t->gameObject().getComponent<Button>();
        if (button && button->isActiveAndEnabled()) return button;
    }
    return nullptr;
}
}  // namespace

GameObject* UiEvents::pointerTargetAt(const Scene& scene, Vec2 screen) {
    GameObject* top = nullptr;
    for (Canvas* canvas : canvasesInDrawOrder(scene)) {
        forEachInDrawOrder(*canvas, [&](GameObject& object) {
            if (!stopsPointer(object)) return;
            // Later objects are drawn over earlier ones, so each hit replaces the last and the
            // walk must run to its end.
            if (screenRect(*object.getComponent<RectTransform>()).contains(screen)) top = &object;
        });
    }
    return top;
}

Button* UiEvents::buttonAt(const Scene& scene, Vec2 screen) {
    GameObject* target = pointerTargetAt(scene, screen);
    return target ? buttonOf(*target) : nullptr;
}

Vec2 UiEvents::centreOf(const Button& button) {
    const auto* rect = button.gameObject().getComponent<RectTransform>();
    return rect ? screenRect(*rect).center() : Vec2(0.0f);
}

// Only the centre is probed: a button covered there by something else is not reachable, even if
// its edges show. Whether it is interactable plays no part.
bool UiEvents::reachable(const Scene& scene, const Button& button) {
    return button.gameObject().getComponent<RectTransform>() &&
           buttonAt(scene, centreOf(button)) == &button;
}

std::vector<Button*> UiEvents::activeButtons(const Scene& scene) {
    return buttonsInDrawOrder(scene);
}

// An empty argument matches buttons with whatever argument they have.
std::vector<Button*> UiEvents::findButtons(const Scene& scene, const std::string& handler,
                                           const std::string& argument) {
    std::vector<Button*> found;
    for (Button* b : buttonsInDrawOrder(scene))
        if (b->handler == handler && (argument.empty() || b->argument == argument))
            found.push_back(b);
    return found;
}

Button* UiEvents::reachableButton(const Scene& scene, const std::string& handler,
                                  const std::string& argument) {
    std::vector<Button*> found = findButtons(scene, handler, argument);
    // Backwards, so that of several matches the one drawn last is preferred.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if (reachable(scene, **it)) return *it;
    return nullptr;
}

void UiEvents::process(Scene& scene, Input& input) {
    for (const Input::Press& press : input.newPresses())
        if (pointerTargetAt(scene, press.position)) input.take(press.contact);

    bool held = input.getMouseButton(0);
    // Updated only while held, so on release the pointer still has the position of the last held
    // frame, and the click is judged there.
    if (held)
        lastPointer_ = input.touchCount() > 0 ? input.getTouch(0).position : input.mousePosition();

    if (input.getMouseButtonDown(0)) {
        // A new press replaces one that was not released, whose button must not stay tinted as
        // pressed.
        if (Button* old = pressed_.get()) old->pressed_ = false;
        Button* b = buttonAt(scene, lastPointer_);
        pressed_ = (b && b->interactable) ? b : nullptr;
    }
    Button* pressed = pressed_.get();
    if (!pressed) return;

    bool over = pressed->isActiveAndEnabled() && buttonAt(scene, lastPointer_) == pressed;
    if (held) {
        // Sliding off the button removes the pressed look but keeps the press; sliding back on
        // restores it.
        pressed->pressed_ = over;
        return;
    }
    pressed->pressed_ = false;
    // Cleared before click(), as the callback may destroy the button or change the scene; pressed
    // is not used after it.
    pressed_.reset();
    if (over) pressed->click();
}

namespace tween {

namespace {
// Getter and setter of a component's colour field that do nothing once it is gone.
template <class T>
std::function<Color()> colorGetter(T& target) {
    Handle<T> handle(target);
    return [handle] { return handle ? handle->color : Color(0.0f); };
}
template <class T>
std::function<void(Color)> colorSetter(T& target) {
    Handle<T> handle(target);
    return [handle](Color c) {
        if (T* t = handle.get()) t->color = c;
    };
}
}  // namespace

// The image, not its game object, is passed as owner, so the tween ends with the component.
TweenRef imageColor(Image& image, Color end, float duration) {
    return colorTo(Handle<Object>(image), colorGetter(image), colorSetter(image), end, duration);
}

TweenRef imageFade(Image& image, float alpha, float duration) {
    return fadeTo(Handle<Object>(image), colorGetter(image), colorSetter(image), alpha, duration);
}

TweenRef textColor(Text& text, Color end, float duration) {
    return colorTo(Handle<Object>(text), colorGetter(text), colorSetter(text), end, duration);
}

TweenRef textFade(Text& text, float alpha, float duration) {
    return fadeTo(Handle<Object>(text), colorGetter(text), colorSetter(text), alpha, duration);
}

}  // namespace tween
}  // namespace zel
