#include "scene/UiKit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "feedback/MySoundSystem.h"
#include "scene/Style.h"

namespace zel::ui {

namespace {

// Rewrites the canvas's counters whenever the game has written a number too long for its box.
// It lives on the canvas, which is always active, so a counter on a hidden bar is short
// already when the bar shows.
class CompactNumbers : public Component {
  public:
    std::vector<std::pair<Handle<Text>, int>> labels;
    void update() override {
        for (auto& [label, maxDigits] : labels)
            if (label) label->text = compactNumber(label->text, maxDigits);
    }
};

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

void keepCompact(Text& label, int maxDigits) {
    Canvas* canvas = canvasOf(label.gameObject());
    GameObject& owner = canvas ? canvas->gameObject() : label.gameObject();
    auto* numbers = owner.getComponent<CompactNumbers>();
    if (!numbers) numbers = &owner.addComponent<CompactNumbers>();
    numbers->labels.emplace_back(label, maxDigits);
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
               const std::string& caption, float fontSize, std::string handler,
               std::string argument, std::function<void()> onClick) {
    Image& image = panel(scene, parent, name, place, color, place.size.y * 0.3f);
    auto& b = image.gameObject().addComponent<Button>();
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
