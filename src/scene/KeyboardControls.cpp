#include "scene/KeyboardControls.h"

#include <algorithm>

#include "board/Block.h"
#include "board/Tower.h"
#include "controller/M_Input.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scene/SceneParts.h"
#include "scene/Style.h"
#include "scene/UiKit.h"

namespace zel {

namespace {

constexpr Key kTowerKeys[] = {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5,
                              Key::Digit6, Key::Digit7, Key::Digit8, Key::Digit9};

// What the keys do, as the settings panel lists them.
constexpr struct {
    const char* keys;
    const char* does;
} kKeyHelp[] = {
    {"1 - 5", "LIFT / DROP"}, {"< >", "PICK TOWER"}, {"ENTER", "LIFT / DROP"},
    {"SPACE", "NEXT WAVE"},   {"ESC", "PAUSE"},      {"F11", "FULL SCREEN"},
};

// The button a tap could reach that is bound to the handler is clicked, as a tap would.
void clickReachable(Scene& scene, const char* handler) {
    if (Button* button = UiEvents::reachableButton(scene, handler)) button->click();
}

Tower* rowTower(const M_Input& input, int index) {
    if (index < 0 || index >= static_cast<int>(input.TowerList.size())) return nullptr;
    const Handle<GameObject>& object = input.TowerList[static_cast<std::size_t>(index)];
    return object ? object->getComponent<Tower>() : nullptr;
}

}  // namespace

void KeyboardControls::start() {
    if (cursor) cursor->setActive(false);
}

void KeyboardControls::update() {
    Input& input = engine().input();
    if (input.getKeyDown(Key::Escape)) clickReachable(scene(), "PauseButton");
    if (input.getKeyDown(Key::Space)) clickReachable(scene(), "NewSetButton");
    for (int i = 0; i < static_cast<int>(std::size(kTowerKeys)); ++i)
        if (input.getKeyDown(kTowerKeys[i])) {
            if (chosen_ >= 0) chosen_ = i;
            tapTower(i);
        }
    if (input.getKeyDown(Key::Left)) moveCursor(-1);
    if (input.getKeyDown(Key::Right)) moveCursor(+1);
    if (input.getKeyDown(Key::Enter) && chosen_ >= 0) tapTower(chosen_);
    placeCursor();
}

void KeyboardControls::tapTower(int index) {
    M_Input* controller = M_Input::I;
    Tower* tower = controller ? rowTower(*controller, index) : nullptr;
    Camera* camera = Camera::main();
    if (!tower || !camera) return;
    // Keys play only while the game runs: not while it stands still, nor while a skill waits
    // for its blocks (a tap there would pick the block under the tower's point).
    bool running = controller->isGameStarted && !controller->isGameEnded &&
                   !controller->SkillPart && engine().time().timeScale() > 0.0f;
    Input& input = engine().input();
    // A finger or the mouse already down owns the pointer.
    if (!running || input.getMouseButton(0) || input.touchCount() > 0) return;
    Vec2 point(camera->worldToScreenPoint(tower->touchPoint()));
    input.pointerDown(point);
    input.pointerUp();
}

void KeyboardControls::moveCursor(int step) {
    M_Input* controller = M_Input::I;
    int count = controller ? static_cast<int>(controller->TowerList.size()) : 0;
    if (count == 0) return;
    // The first arrow shows the cursor on a middle tower (of two, the one on the arrow's side).
    if (chosen_ < 0)
        chosen_ = step < 0 ? (count - 1) / 2 : count / 2;
    else
        chosen_ = std::clamp(chosen_ + step, 0, count - 1);
}

void KeyboardControls::placeCursor() {
    GameObject* marker = cursor.get();
    if (!marker) return;
    M_Input* controller = M_Input::I;
    Tower* tower = controller && chosen_ >= 0 ? rowTower(*controller, chosen_) : nullptr;
    bool show = tower && controller->isGameStarted && !controller->isGameEnded;
    if (show) {
        // Over the tower's top block, or over its foot when it is empty.
        const Block* top = tower->topBlock();
        Vec3 over = top ? top->transform().position() : tower->transform().position();
        // In front of the column, toward the camera.
        marker->transform().setPosition(over + Vec3(0.0f, cursorHeight, -0.5f));
    }
    if (marker->activeSelf() != show) marker->setActive(show);
}

namespace {
constexpr float kHelpLine = 40.0f, kHelpFont = 28.0f;
}  // namespace

float keyboardHelpHeight() {
    return kHelpLine * (static_cast<float>(std::size(kKeyHelp)) + 1.0f) + 20.0f;
}

void addKeyboardHelp(Scene& scene, GameObject& panel, float top) {
    float height = keyboardHelpHeight();
    GameObject& help = ui::element(scene, panel, "KeyboardHelp",
                                   {{0.5f, 1.0f}, {380, height}, {0, top - height / 2}});
    std::string keys = "KEYS", does = " ";
    for (const auto& line : kKeyHelp) {
        keys += std::string("\n") + line.keys;
        does += std::string("\n") + line.does;
    }
    ui::label(scene, help, "Keys", {{0.0f, 0.5f}, {150, height}, {80, 0}}, keys, kHelpFont,
              style::kAccent, Text::Alignment::Left);
    ui::label(scene, help, "Does", {{1.0f, 0.5f}, {220, height}, {-115, 0}}, does, kHelpFont,
              style::kTextDim, Text::Alignment::Left);
}

void buildKeyboardControls(Scene& scene) {
    GameObject& owner = scene.createObject("KeyboardControls");
    auto& keys = owner.addComponent<KeyboardControls>();
    GameObject& marker = scene.createObject("KeyCursor");
    marker.transform().setLocalScale(Vec3(0.34f, 0.34f, 0.1f));
    marker.transform().setRotation(eulerDegrees(Vec3(0.0f, 0.0f, 45.0f)));
    marker.addComponent<MeshRenderer>(MeshRenderer::Mesh::Cube,
                                      makeMaterial(style::kAccent, "KeyCursor"));
    keys.cursor = marker;
    marker.setActive(false);
}

}  // namespace zel
