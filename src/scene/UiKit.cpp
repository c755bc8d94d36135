#include "scene/UiKit.h"

#include "scene/Style.h"

namespace zel::ui {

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
    b.onClick = std::move(onClick);
    if (!caption.empty()) {
        auto& text = image.gameObject();
        Text& t = label(scene, text, "Caption", {{0.5f, 0.5f}, place.size, {0.0f, 0.0f}}, caption,
                        fontSize, style::kText);
        (void)t;
    }
    return b;
}

}  // namespace zel::ui
