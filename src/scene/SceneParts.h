// Inside the play-scene builder: the parts that the bars and screens hand back so that the
// managers can be wired to them.
#pragma once

#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "scene/ButtonHandlers.h"
#include "scene/GameData.h"

namespace zel {

class M_Input;
class M_Level;
class M_Settings;

// Builds the in-game bar (score, coins, level, waves, target, finished blocks, pause), the wave
// bar, the skill bars and the settings bar, and wires them into the managers.
void buildHud(Scene& scene, GameObject& canvas, bool levelMode, const GameData& data,
              const Handlers& on, M_Input& input, M_Level& level, M_Settings& settings);

// The settings button, a gear in the top right corner; the in-game bar and the start screen
// each carry one.
void settingsGear(Scene& scene, GameObject& parent, const Handlers& on);

// The settings panel under the gear, over every screen.
void buildSettingsPanel(Scene& scene, GameObject& canvas, const Handlers& on, M_Settings& settings);

// The word that says why a move or a skill was refused, and the feedback that shows it.
void buildRefusalFeedback(Scene& scene, GameObject& canvas);

// The desktop player's keys, and the marker of the tower the arrows choose.
void buildKeyboardControls(Scene& scene);

// Builds the start screen, the end screens, the checkpoint and finish pop-ups and the pause
// overlay, and wires them into the game manager.
void buildScreens(Scene& scene, GameObject& canvas, bool levelMode, const GameData& data,
                  const Handlers& on, M_Level& level);

}  // namespace zel
