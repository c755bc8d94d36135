/*
 * Adds the demo scene to the game's own: "demo" is matched here first, other names go to
 * sceneBuilder.
 */
#include "SceneLookup.h"

#include "DemoScene.h"
#include "scene/PlayScene.h"

namespace zel {

SceneBuilder findScene(const std::string& name) {
    if (name == "demo") return [](Scene& scene) { buildDemoScene(scene); };
    return sceneBuilder(name);
}

std::string knownSceneNames() {
    return std::string(sceneNames()) + ", demo";
}

}  // namespace zel
