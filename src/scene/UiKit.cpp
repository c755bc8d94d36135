#include "scene/UiKit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "feedback/MySoundSystem.h"
#include "platform/TweenAnimation.h"
#include "scene/Animations.h"
#include "scene/Style.h"

namespace zel::ui {

namespace {

// Rewrites the canvas's counters whenever the game has written a number too long for its box.
// It lives on the canvas, which is always active, so a counter on a hidden bar is short
// already when the bar shows.
class CompactNumbers : public Component {
  public:
    struct GrowingBox {
        Handle<Text> label;
        Handle<RectTransform> box;
        float fixedWidth = 0.0f, boxWidth = 0.0f, labelWidth = 0.0f;
    };
    std::vector<std::pair<Handle<Text>, int>> labels;
    std::vector<GrowingBox> boxes;

    void update() override {
        for (auto& [label, maxDigits] : labels)
            if (label) label->text = compactNumber(label->text, maxDigits);
        for (GrowingBox& grow : boxes) fit(grow);
    }

  private:
    // The label is as wide as its text (at least as authored), the box as its fixed part and the
    // label: a box never shrinks below its authored width.
    static void fit(const GrowingBox& grow) {
        Text* label = grow.label.get();
        RectTransform* box = grow.box.get();
        if (!label || !box) return;
        float text = counterTextWidth(label->text) * label->fontSize;
        if (auto* rect = label->gameObject().getComponent<RectTransform>())
            rect->sizeDelta.x = std::max(grow.labelWidth, text);
        box->sizeDelta.x = std::max(grow.boxWidth, grow.fixedWidth + text);
    }
};

CompactNumbers& countersOf(Text& label) {
    Canvas* canvas = canvasOf(label.gameObject());
    GameObject& owner = canvas ? canvas->gameObject() : label.gameObject();
    auto* numbers = owner.getComponent<CompactNumbers>();
    return numbers ? *numbers : owner.addComponent<CompactNumbers>();
}

// The pack's "Click", played as a plain clip: a button's tick takes nothing from the game's
// random numbers, so a game plays out the same whichever buttons were pressed.
void playClick() {
    MySoundSystem* player = MySoundSystem::Instance;
    if (!player || !player->soundPackSO) return;
    const SoundEffectGroup* click = player->soundPackSO->find("Click");
    if (click && !click->soundEffects.empty() && click->soundEffects[0].audioClip)
        MySoundSystem::PlaySound(*click->soundEffects[0].audioClip);
}

}  // namespace

std::string compactNumber(const std::string& text, int maxDigits) {
    std::size_t first = (!text.empty() && (text[0] == 'x' || text[0] == '-')) ? 1 : 0;
    std::size_t digits = text.size() - first;
    if (digits <= static_cast<std::size_t>(maxDigits) || digits > 18) return text;
    if (!std::all_of(text.begin() + first, text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text;
    long long value = std::stoll(text.substr(first));
    // Rounded down, so a counter never shows more than there is.
    const struct {
        long long unit;
        char suffix;
    } units[] = {{1000000000000LL, 'T'}, {1000000000LL, 'B'}, {1000000LL, 'M'}, {1000LL, 'K'}};
    for (const auto& u : units) {
        if (value < u.unit) continue;
        long long whole = value / u.unit;
        std::string shown = std::to_string(whole);
        if (whole < 100) shown += "." + std::to_string(value % u.unit * 10 / u.unit);
        return text.substr(0, first) + shown + u.suffix;
    }
    return text;
}

void addPunch(GameObject& object, float amount) {
    auto& anim = object.addComponent<TweenAnimation>();
    anim.playOnStart = false;
    anim.steps = {
        scaleStep(Vec3(1.0f), Vec3(1.0f + amount), 0.08f, Ease::OutQuad),
        scaleStep(Vec3(1.0f + amount), Vec3(1.0f), 0.14f, Ease::OutBack, 0.08f),
    };
}

void keepCompact(Text& label, int maxDigits) {
    countersOf(label).labels.emplace_back(label, maxDigits);
}

float counterTextWidth(const std::string& text) {
    // Advances of the game's font (DejaVu Sans Bold) in em; its digits all have one width.
    float width = 0.0f;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            width += 0.696f;
            continue;
        }
        switch (c) {
            case '.':
                width += 0.380f;
                break;
            case '-':
                width += 0.415f;
                break;
            case 'x':
                width += 0.645f;
                break;
            case 'T':
                width += 0.682f;
                break;
            case 'B':
                width += 0.762f;
                break;
            case 'K':
                width += 0.775f;
                break;
            case 'M':
                width += 0.995f;
                break;
            default:
                width += 1.0f;
                break;  // wider than any letter a counter shows
        }
    }
    return width;
}

void growWithText(Text& label, RectTransform& box, float fixedWidth) {
    auto* rect = label.gameObject().getComponent<RectTransform>();
    countersOf(label).boxes.push_back(
        {label, box, fixedWidth, box.sizeDelta.x, rect ? rect->sizeDelta.x : 0.0f});
}

void captionAndValue(Scene& scene, GameObject& parent, const std::string& name, Place place,
                     float fontSize, Handle<Text>* value, const std::string& caption) {
    GameObject& row = element(scene, parent, name, place);
    float gap = fontSize * 0.35f, half = place.size.x * 0.5f - gap;
    label(scene, row, name + "Caption",
          {{0.5f, 0.5f}, {half, place.size.y}, {-gap, 0}, {1.0f, 0.5f}}, caption, fontSize,
          style::kTextDim, Text::Alignment::Right);
    Text& v = label(scene, row, name + "Text",
                    {{0.5f, 0.5f}, {half, place.size.y}, {gap, 0}, {0.0f, 0.5f}}, "0", fontSize,
                    style::kAccent, Text::Alignment::Left);
    if (value) *value = v;
}

GameObject& element(Scene& scene, GameObject& parent, const std::string& name, Place place) {
    GameObject& o = scene.createObject(name, &parent.transform());
    auto& rect = o.addComponent<RectTransform>();
    rect.pivot = place.pivot;
    rect.anchorAt(place.anchor, place.size, place.position);
    return o;
}

GameObject& stretched(Scene& scene, GameObject& parent, const std::string& name, float margin) {
    GameObject& o = scene.createObject(name, &parent.transform());
    o.addComponent<RectTransform>().stretch(margin);
    return o;
}

Image& panel(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color,
             float radius) {
    auto& image = element(scene, parent, name, place).addComponent<Image>();
    image.color = color;
    image.look = Image::RoundedRect{radius};
    return image;
}

Image& circle(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color) {
    auto& image = element(scene, parent, name, place).addComponent<Image>();
    image.color = color;
    image.look = Image::Circle{};
    return image;
}

Text& label(Scene& scene, GameObject& parent, const std::string& name, Place place,
            const std::string& text, float fontSize, Color color, Text::Alignment alignment) {
    auto& t = element(scene, parent, name, place).addComponent<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    return t;
}

Button& button(Scene& scene, GameObject& parent, const std::string& name, Place place, Color color,
               const std::string& caption, float fontSize, const Handlers& on, std::string handler,
               std::string argument) {
    Image& image = panel(scene, parent, name, place, color, place.size.y * 0.3f);
    auto& b = image.gameObject().addComponent<Button>();
    std::function<void()> onClick = buttonAction(on, handler, argument);
    b.handler = std::move(handler);
    b.argument = std::move(argument);
    // Every button clicks (the sound switch decides whether it is heard), then acts.
    b.onClick = [act = std::move(onClick)] {
        playClick();
        if (act) act();
    };
    if (!caption.empty()) {
        auto& text = image.gameObject();
        Text& t = label(scene, text, "Caption", {{0.5f, 0.5f}, place.size, {0.0f, 0.0f}}, caption,
                        fontSize, style::kText);
        (void)t;
    }
    return b;
}

}  // namespace zel::ui
