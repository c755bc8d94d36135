// Finding a scene to start by the name given on the command line.
#pragma once

#include <string>

#include "platform/Engine.h"

namespace zel {

// The builder of the named game scene, or of the renderer's demo scene for "demo"; an empty
// function for a name no scene has.
SceneBuilder findScene(const std::string& name);
// The names findScene knows, for error messages.
std::string knownSceneNames();

}  // namespace zel
