// Small pictures of the play scene's interface, drawn from its shapes: the coin, the settings
// gear, the snowflake of the freeze and the pointing hand of the first-move hint.
#pragma once

#include <functional>
#include <string>

#include "scene/UiKit.h"

namespace zel::ui {

// A gold coin with a rim; the place's size is its diameter.
Image& coinIcon(Scene& scene, GameObject& parent, Place place);
// A round button showing a gear.
Button& gearButton(Scene& scene, GameObject& parent, const std::string& name, Place place,
                   const Handlers& on, std::string handler);
// A wave marker: three stacked bars, the picture of a wave of new blocks.
GameObject& waveIcon(Scene& scene, GameObject& parent, Place place, Color color);

}  // namespace zel::ui
