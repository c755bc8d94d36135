// The authored play scene, built from assets/: the camera, the managers with their authored
// values, the level template and every screen, bar, label and button of the game.
#pragma once

#include <string>

#include "platform/Engine.h"
#include "scene/GameData.h"

namespace zel {

// Builds the play scene of endless mode or of level mode.
void buildPlayScene(Scene& scene, bool levelMode, const GameData& data);

// The scene builder for a scene name: "endless" or "levels" (the shipped data); an empty
// function for any other name.
SceneBuilder sceneBuilder(const std::string& name);
// Names sceneBuilder knows, for --help and error messages.
const char* sceneNames();

}  // namespace zel
