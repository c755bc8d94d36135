// Creating the row of towers for a new board: spacing, the height override and the camera pulled
// back for rows wider than three towers.
#include "board/LevelSettings.h"

#include "board/Tower.h"
#include "platform/Camera.h"
#include "platform/Engine.h"

namespace zel {


namespace {

constexpr float kDefaultGap = 1.75f;
// The first tower stands here whatever the gap.
constexpr float kFirstTowerX = -1.75f;
constexpr float kRowZ = -1.0f;
// A row of up to this many towers fits the authored camera view.
constexpr int kTowersInView = 3;
constexpr float kCameraSidePerTower = 0.875f;
constexpr float kCameraBackBase = 12.0f;
constexpr float kCameraBackPerTower = 4.0f;

}  // namespace

LevelSettings::~LevelSettings() {
    if (I == this) I = nullptr;
}

void LevelSettings::LevelSetter() {
    Transform* container = towerContainer();
    if (!container) {
        engine().log().error("LevelSettings on " + gameObject().name() +
                             ": the level object has no tower container (child 1)");
        return;
    }
    if (!TowerPrefab) {
        engine().log().error("LevelSettings on " + gameObject().name() + ": no TowerPrefab");
        return;
    }

    float gap = ManuelGapPerTower == 0.0f ? kDefaultGap : ManuelGapPerTower;
    for (int i = 0; i < TowerNumber; ++i) {
        GameObject& tower = scene().instantiate(TowerPrefab, transform().position(),
                                                transform().rotation(), container);
        tower.transform().setLocalPosition(
            Vec3(gap * static_cast<float>(i) + kFirstTowerX, 0.0f, kRowZ));
        if (ManuelTowerHeight != 0)
            if (auto* script = tower.getComponent<Tower>()) script->TowerHeight = ManuelTowerHeight;
    }

    if (TowerNumber > kTowersInView)
        if (Camera* camera = Camera::main()) {
            float extra = static_cast<float>(TowerNumber - kTowersInView);
            Transform& view = camera->transform();
            view.setPosition(
                view.position() +
                Vec3(kCameraSidePerTower * extra, 0.0f,
                     kCameraBackBase - kCameraBackPerTower * static_cast<float>(TowerNumber)));
        }
}

Transform* LevelSettings::towerContainer() const {
    return transform().child(1);
}

}  // namespace zel
