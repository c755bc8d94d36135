/*
 * Draws small interface pictures from the kit's circles and panels. Each function hangs its shapes
 * under one outer piece and returns that piece. Dimensions are fractions of the place's size, so a
 * picture scales with it.
 */
#include "scene/Icons.h"

#include <cmath>

#include "scene/Style.h"

namespace zel::ui {

Image& coinIcon(Scene& scene, GameObject& parent, Place place) {
    Image& coin = circle(scene, parent, "CoinIcon", place, style::kCoin);
    Vec2 inner = place.size * 0.68f;
    circle(scene, coin.gameObject(), "Face", {{0.5f, 0.5f}, inner}, style::kCoinFace);
    // The corner radius is half the bar's width, so its ends are fully round: a coin 100 wide gets
    // a 16 by 42 bar with radius 8.
    Vec2 mark{place.size.x * 0.16f, place.size.y * 0.42f};
    panel(scene, coin.gameObject(), "Mark", {{0.5f, 0.5f}, mark}, style::kCoin, mark.x * 0.5f);
    return coin;
}

Button& gearButton(Scene& scene, GameObject& parent, const std::string& name, Place place,
                   const Handlers& on, std::string handler) {
    Button& b =
        button(scene, parent, name, place, style::kPanelLight, "", 0, on, std::move(handler));
    GameObject& o = b.gameObject();
    float d = std::min(place.size.x, place.size.y);
    GameObject& gear = element(scene, o, "Gear", {{0.5f, 0.5f}, {d, d}});
    // Eight teeth around a wheel with a hole in the middle.
    float tooth = d * 0.17f, reach = d * 0.27f;
    for (int i = 0; i < 8; ++i) {
        float a = static_cast<float>(i) * 0.7853982f;
        panel(scene, gear, "Tooth",
              {{0.5f, 0.5f}, {tooth, tooth}, {reach * std::cos(a), reach * std::sin(a)}},
              style::kText, tooth * 0.25f);
    }
    circle(scene, gear, "Wheel", {{0.5f, 0.5f}, {d * 0.5f, d * 0.5f}}, style::kText);
    // Has the button's own colour, so the wheel looks pierced; it follows the wheel to lie over
    // it.
    circle(scene, gear, "Hole", {{0.5f, 0.5f}, {d * 0.2f, d * 0.2f}}, style::kPanelLight);
    return b;
}

GameObject& waveIcon(Scene& scene, GameObject& parent, Place place, Color color) {
    GameObject& icon = element(scene, parent, "WaveIcon", place);
    // Bars are 1.6h apart and span 4.2h of the 5h: at height 100 they are 20 high, centred at 32,
    // 0 and -32.
    float h = place.size.y / 5.0f;
    for (int i = 0; i < 3; ++i)
        panel(scene, icon, "Row",
              {{0.5f, 0.5f}, {place.size.x * (1.0f - 0.18f * i), h}, {0, (1 - i) * 1.6f * h}},
              color, h * 0.5f);
    return icon;
}

}  // namespace zel::ui
