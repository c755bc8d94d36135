/*
 * Builds a complete scene in code from a DemoLayout: the world first, then a canvas with the
 * interface on top. The world builder records the top of each column in the burst component, which
 * later picks one at random for every burst it throws. That component is added before its layout
 * and column tops are filled in, so it must not start until the scene is built. Positions and
 * sizes follow from the layout's counts, and the camera backs away to suit them.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Camera.h"
#include "platform/Drawables.h"
#include "platform/Engine.h"
#include "platform/Ui.h"

namespace zel {

namespace {

constexpr float kColumnSpacing = 1.7f;
constexpr float kBlockSize = 1.0f;
constexpr float kBlockGap = 0.06f;

// Where bursts start on one column and the material they share with its top block. The position is
// a copy taken while building, so it does not follow a block that moves later.
struct ColumnTop {
    Vec3 position;
    std::shared_ptr<Material> material;
};

// Throws a burst of particles from the top of a random column now and then.
class DemoBursts : public Component {
  public:
    DemoLayout layout;
    std::vector<ColumnTop> tops;

    void start() override {
        spawn();
        // The first burst has just been thrown and the routine waits before its own, so the second
        // comes 1.2 seconds after the start.
        if (layout.repeatBursts) startRoutine(repeat());
    }

  private:
    Routine repeat() {
        for (;;) {
            co_await waitSeconds(1.2f);
            spawn();
        }
    }
    void spawn() {
        if (tops.empty()) return;
        // The index stays inside tops only because range leaves out its upper end; the check above
        // keeps the range from being empty.
        const ColumnTop& top = tops[engine().random().range(0, static_cast<int>(tops.size()))];
        auto& object = scene().createObject("Burst");
        // The recorded position is the top face of the block, so the burst begins 0.4 above it.
        object.transform().setLocalPosition(top.position + Vec3(0.0f, 0.4f, 0.0f));
        auto& burst = object.addComponent<ParticleBurst>();
        burst.count = layout.burstParticles;
        burst.lifetime = layout.burstLifetime;
        burst.speed = layout.burstSpeed;
        burst.gravity = layout.burstGravity;
        burst.size = 0.14f;
        burst.material = top.material;
    }
};

// Floats a block gently up and down, as a lifted block waits for its move.
class DemoHover : public Component {
  public:
    Vec3 base{0.0f};
    void update() override {
        // The height comes from the total time and the fixed base, not from the last position, so
        // the block cannot drift. It swings 0.12 up and down, once in about 2.6 seconds (2 pi /
        // 2.4).
        float t = static_cast<float>(engine().time().time());
        transform().setLocalPosition(base + Vec3(0.0f, 0.12f * std::sin(t * 2.4f), 0.0f));
    }
};

GameObject& meshObject(Scene& scene, const std::string& name, MeshRenderer::Mesh mesh,
                       std::shared_ptr<Material> material, Vec3 position, Vec3 scale,
                       Transform* parent = nullptr) {
    auto& o = scene.createObject(name, parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    o.addComponent<MeshRenderer>(mesh, std::move(material));
    return o;
}

// Shrinks the digits so that longer numbers fit the block's face: 64 gets 0.5, 512 gets 0.4 and
// 2048 gets 0.3.
float labelSize(const std::string& text) {
    switch (text.size()) {
        case 1:
        case 2:
            return 0.5f;
        case 3:
            return 0.4f;
        default:
            return 0.3f;
    }
}

GameObject& block(Scene& scene, int number, Vec3 position) {
    // Every block owns its material, so that one can change colour alone.
    auto& o = meshObject(scene, "Block " + std::to_string(number), MeshRenderer::Mesh::Cube,
                         makeMaterial(demoBlockColor(number), "block"), position, Vec3(kBlockSize));
    auto& label = o.addComponent<TextLabel3D>();
    label.text = std::to_string(number);
    // Measures the label's text, so the text has to be set first.
    label.fontSize = labelSize(label.text);
    label.color = Color(1.0f);
    return o;
}

// With 4 blocks per column the default layout gives 4, 3, 2 and 1; further columns would stay at
// 1.
int blocksOn(const DemoLayout& layout, int column) {
    if (layout.evenColumns) return layout.blocksPerColumn;
    return std::max(1, layout.blocksPerColumn - column);
}

void buildWorld(Scene& scene, const DemoLayout& layout, DemoBursts& bursts) {
    int tallest = layout.blocksPerColumn;
    // Distance between the centres of the outer columns: 4 columns give 3 gaps of 1.7, or 5.1. The
    // row is centred on x = 0.
    float width = (layout.columns - 1) * kColumnSpacing;
    float poleHeight = tallest * (kBlockSize + kBlockGap) + 0.6f;

    auto& cameraObject = scene.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    auto& camera = cameraObject.addComponent<Camera>();
    camera.backgroundColor = Color(0.40f, 0.58f, 0.90f, 1.0f);
    camera.fieldOfView = 50.0f;
    // Far enough back that the row fits across a 9:16 portrait screen and the poles fit
    // from top to bottom.
    float halfFov = glm::radians(camera.fieldOfView * 0.5f);
    // Both distances divide half the needed extent, plus a margin, by the tangent of half the view
    // angle; the width also by 9/16, as the field of view is vertical. The default layout needs
    // (2.55 + 1.3) / 0.262 = 14.7 across and (2.42 + 2.5) / 0.466 = 10.6 upright, so the width
    // decides.
    float across = (width * 0.5f + 1.3f) / (std::tan(halfFov) * (9.0f / 16.0f));
    float upright = (poleHeight * 0.5f + 2.5f) / std::tan(halfFov);
    float distance = std::max(across, upright);
    cameraObject.transform().setLocalPosition(Vec3(0.0f, poleHeight * 0.45f + 1.6f, -distance));
    cameraObject.transform().setLocalEulerAngles(Vec3(12.0f, 0.0f, 0.0f));

    auto ground = makeMaterial(Color(0.80f, 0.85f, 0.97f, 1.0f), "ground");
    // Centred at -0.3 with a height of 0.6, the ground has its surface at y = 0, where the columns
    // stand.
    meshObject(scene, "Ground", MeshRenderer::Mesh::Cube, ground, Vec3(0.0f, -0.3f, 2.0f),
               Vec3(width + 40.0f, 0.6f, 30.0f));
    auto path = makeMaterial(Color(0.66f, 0.72f, 0.93f, 1.0f), "path");
    // Raised by 0.005, because a quad at exactly the ground's height would flicker against it. The
    // turn by 90 degrees lays it flat, so its second scale, 2.2, becomes its depth.
    auto& strip = meshObject(scene, "Path", MeshRenderer::Mesh::Quad, path,
                             Vec3(0.0f, 0.005f, 0.0f), Vec3(width + 2.4f, 2.2f, 1.0f));
    strip.transform().setLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));

    // Unlike the blocks, all pads share one material and all poles another: changing its colour
    // changes every column.
    auto pad = makeMaterial(Color(1.0f, 1.0f, 1.0f, 1.0f), "pad");
    auto pole = makeMaterial(Color(0.78f, 0.82f, 0.93f, 1.0f), "pole");
    for (int c = 0; c < layout.columns; ++c) {
        float x = -width * 0.5f + c * kColumnSpacing;
        auto& column = scene.createObject("Column " + std::to_string(c));
        column.transform().setLocalPosition(Vec3(x, 0.0f, 0.0f));
        meshObject(scene, "Pad", MeshRenderer::Mesh::Column, pad, Vec3(0.0f, 0.06f, 0.0f),
                   Vec3(1.45f, 0.12f, 1.45f), &column.transform());
        meshObject(scene, "Pole", MeshRenderer::Mesh::Column, pole,
                   Vec3(0.0f, poleHeight * 0.5f, 0.0f), Vec3(0.22f, poleHeight, 0.22f),
                   &column.transform());
        int count = blocksOn(layout, c);
        GameObject* top = nullptr;
        for (int k = 0; k < count; ++k) {
            // Steps through the powers of two from 2 to 2048, the numbers the palette has colours
            // for. The first column gets 2, 8, 32, 128 and the second starts at 16. As 2 and 11
            // share no factor, a number comes back in a column only after 11 blocks.
            int number = 1 << (1 + (c * 3 + k * 2) % 11);
            // Centre of block k: the pad's height of 0.12, half a block, then 1.06 for each block
            // below, so 0.62, 1.68, 2.74 and so on.
            float y = 0.12f + kBlockSize * 0.5f + k * (kBlockSize + kBlockGap);
            top = &block(scene, number, Vec3(0.0f, y, 0.0f));
            // The block was placed at x = 0 because its position is meant relative to the column,
            // and has to be kept as such here.
            top->transform().setParent(&column.transform(), false);
        }
        // Has to follow setParent: burst objects have no parent, so the recorded position must
        // include the column's x. Half a block is added to reach the top face.
        if (top)
            bursts.tops.push_back({top->transform().position() + Vec3(0.0f, 0.5f, 0.0f),
                                   top->getComponent<MeshRenderer>()->sharedMaterial});
    }
    // A lifted block hovering over the last column.
    if (layout.columns > 0 && !layout.evenColumns) {
        // One block on the last column puts the lifted one at 0.12 + 2 x 1.06 + 0.2 = 2.44, clear
        // of that block's top at 1.12 even at the lowest point of its swing.
        int below = blocksOn(layout, layout.columns - 1);
        Vec3 at(width * 0.5f, 0.12f + (below + 1.0f) * (kBlockSize + kBlockGap) + 0.2f, 0.0f);
        auto& lifted = block(scene, 64, at);
        // The hover rewrites the position at each update, so it needs the base; left at zero, the
        // block would jump to the origin.
        lifted.addComponent<DemoHover>().base = at;
        lifted.transform().setLocalEulerAngles(Vec3(0.0f, -8.0f, 4.0f));
    }
}

// User interface helpers, in reference units of a 1080 x 1920 screen.
RectTransform& element(Scene& scene, const std::string& name, Transform& parent) {
    return scene.createObject(name, &parent).addComponent<RectTransform>();
}

// Draws on an element that already exists, and returns the image so that a caller can set more,
// such as the fill amount.
Image& image(RectTransform& rt, Color color, Image::Look look = Image::RoundedRect{}) {
    auto& img = rt.gameObject().addComponent<Image>();
    img.color = color;
    img.look = look;
    return img;
}

// Makes a child that fills its parent, so the alignment works against the parent's edges. Callers
// that want a margin stretch it again.
Text& text(Scene& scene, const std::string& name, Transform& parent, const std::string& value,
           float size, Color color, Text::Alignment alignment = Text::Alignment::Center) {
    auto& rt = element(scene, name, parent);
    rt.stretch();
    auto& t = rt.gameObject().addComponent<Text>();
    t.text = value;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    return t;
}

const Color kInk{0.16f, 0.20f, 0.36f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

void buildTopBar(Scene& scene, Transform& canvas) {
    auto& bar = element(scene, "Top Bar", canvas);
    // Anchored to both top corners, so the bar follows the screen's width: -60 leaves 30 units
    // free at each side, and 1020 of 1080 for the bar. The height is a fixed 210.
    bar.anchorMin = Vec2(0.0f, 1.0f);
    bar.anchorMax = Vec2(1.0f, 1.0f);
    bar.pivot = Vec2(0.5f, 1.0f);
    bar.sizeDelta = Vec2(-60.0f, 210.0f);
    bar.setAnchoredPosition(Vec2(0.0f, -50.0f));
    image(bar, Color(1.0f, 1.0f, 1.0f, 0.93f), Image::RoundedRect{56.0f});

    // A box without an image that only places the two texts.
    auto& score = element(scene, "Score", bar.transform());
    score.anchorAt(Vec2(0.5f, 0.5f), Vec2(420.0f, 190.0f));
    auto& caption = text(scene, "Score Caption", score.transform(), "SCORE", 40.0f,
                         Color(0.45f, 0.52f, 0.70f, 1.0f), Text::Alignment::Top);
    caption.gameObject().getComponent<RectTransform>()->stretch(12.0f);
    text(scene, "Score Value", score.transform(), "1 024", 100.0f, kInk, Text::Alignment::Bottom)
        .gameObject()
        .getComponent<RectTransform>()
        ->stretch(8.0f);

    // The pause button and the coins both end 40 units from the bar's edge: 110 - 140 / 2 and 165
    // - 250 / 2.
    auto& pause = element(scene, "Pause Button", bar.transform());
    pause.anchorAt(Vec2(0.0f, 0.5f), Vec2(140.0f, 140.0f), Vec2(110.0f, 0.0f));
    image(pause, Color(0.40f, 0.58f, 0.90f, 1.0f), Image::Circle{});
    auto& pauseButton = pause.gameObject().addComponent<Button>();
    pauseButton.handler = "PauseButton";
    text(scene, "Pause Icon", pause.transform(), "II", 64.0f, kWhite);

    auto& coins = element(scene, "Coins", bar.transform());
    coins.anchorAt(Vec2(1.0f, 0.5f), Vec2(250.0f, 110.0f), Vec2(-165.0f, 0.0f));
    image(coins, Color(0.93f, 0.95f, 1.0f, 1.0f), Image::RoundedRect{55.0f});
    auto& coin = element(scene, "Coin Icon", coins.transform());
    coin.anchorAt(Vec2(0.0f, 0.5f), Vec2(80.0f, 80.0f), Vec2(55.0f, 0.0f));
    image(coin, Color(1.0f, 0.78f, 0.20f, 1.0f), Image::Circle{});
    auto& amount =
        text(scene, "Coins Amount", coins.transform(), "250", 60.0f, kInk, Text::Alignment::Right);
    amount.gameObject().getComponent<RectTransform>()->stretch(28.0f);
}

void buildProgress(Scene& scene, Transform& canvas) {
    auto& back = element(scene, "Wave Bar", canvas);
    back.anchorAt(Vec2(0.5f, 1.0f), Vec2(760.0f, 64.0f), Vec2(0.0f, -330.0f));
    image(back, Color(0.10f, 0.16f, 0.36f, 0.30f), Image::RoundedRect{32.0f});
    auto& fill = element(scene, "Wave Fill", back.transform());
    fill.stretch(8.0f);
    // The fill lies 8 units inside the bar, so its corner radius is 32 - 8 = 24 and the two
    // outlines stay parallel.
    image(fill, Color(0.55f, 0.90f, 0.45f, 1.0f), Image::RoundedRect{24.0f}).fillAmount = 0.62f;
    text(scene, "Wave Label", back.transform(), "WAVE 3", 40.0f, kWhite);
}

void buildBottom(Scene& scene, Transform& canvas, int skillButtons) {
    const Vec2 playSize(600.0f, 180.0f), playAt(0.0f, 230.0f);
    // Same size as the button but 14 units lower, so a dark rim shows below it.
    auto& shadow = element(scene, "Play Shadow", canvas);
    shadow.anchorAt(Vec2(0.5f, 0.0f), playSize, playAt + Vec2(0.0f, -14.0f));
    image(shadow, Color(0.13f, 0.45f, 0.27f, 1.0f), Image::RoundedRect{90.0f});
    auto& play = element(scene, "Play Button", canvas);
    play.anchorAt(Vec2(0.5f, 0.0f), playSize, playAt);
    image(play, Color(0.30f, 0.80f, 0.46f, 1.0f), Image::RoundedRect{90.0f});
    auto& playButton = play.gameObject().addComponent<Button>();
    playButton.handler = "PlayButton";
    playButton.argument = "1";
    text(scene, "Play Label", play.transform(), "PLAY", 88.0f, kWhite);

    const char* icons[] = {"★", "→", "♥", "×", "•", "€", "?", "°"};
    const Color colors[] = {{1.0f, 0.62f, 0.25f, 1.0f},
                            {0.58f, 0.42f, 0.90f, 1.0f},
                            {0.96f, 0.42f, 0.50f, 1.0f},
                            {0.25f, 0.72f, 0.78f, 1.0f}};
    // Up to 5 buttons keep the spacing of 170 and the diameter of 140; more have to share 1000
    // units. Eight get a spacing of 125 and a diameter of 111. The max keeps zero buttons from
    // dividing by zero.
    float spacing = std::min(170.0f, 1000.0f / std::max(skillButtons, 1));
    float diameter = std::min(140.0f, spacing - 14.0f);
    for (int i = 0; i < skillButtons; ++i) {
        auto& skill = element(scene, "Skill " + std::to_string(i), canvas);
        // Centres the row on the screen: three buttons lie at -170, 0 and 170.
        float x = (i - (skillButtons - 1) * 0.5f) * spacing;
        skill.anchorAt(Vec2(0.5f, 0.0f), Vec2(diameter), Vec2(x, 470.0f));
        image(skill, colors[i % 4], Image::Circle{});
        auto& button = skill.gameObject().addComponent<Button>();
        button.handler = "SkillButton";
        // The buttons share one handler, so the argument is what tells them apart.
        button.argument = std::to_string(i);
        text(scene, "Skill Icon", skill.transform(), icons[i % 8], diameter * 0.5f, kWhite);
    }
}

}  // namespace

DemoLayout DemoLayout::benchmark() {
    DemoLayout layout;
    layout.columns = 5;
    layout.blocksPerColumn = 10;
    // Equal columns also leave out the hovering block, which keeps the count at exactly 5 x 10
    // blocks.
    layout.evenColumns = true;
    layout.burstParticles = 1000;
    layout.burstLifetime = 1e6f;  // every particle stays for the whole run
    layout.burstSpeed = 0.8f;
    layout.burstGravity = 0.0f;
    // A single burst of 1000 that never repeats keeps the particle count constant.
    layout.repeatBursts = false;
    layout.skillButtons = 8;  // 14 elements in the bars and buttons + 8 x 2
    return layout;
}

Color demoBlockColor(int number) {
    static const Color palette[] = {
        {0.96f, 0.42f, 0.42f, 1.0f},  // 2
        {0.99f, 0.62f, 0.26f, 1.0f},  // 4
        {0.98f, 0.80f, 0.26f, 1.0f},  // 8
        {0.47f, 0.80f, 0.40f, 1.0f},  // 16
        {0.22f, 0.74f, 0.72f, 1.0f},  // 32
        {0.28f, 0.55f, 0.95f, 1.0f},  // 64
        {0.56f, 0.42f, 0.92f, 1.0f},  // 128
        {0.93f, 0.44f, 0.74f, 1.0f},  // 256
        {0.36f, 0.38f, 0.62f, 1.0f},  // 512
        {0.84f, 0.30f, 0.34f, 1.0f},  // 1024
        {0.95f, 0.68f, 0.10f, 1.0f},  // 2048
    };
    int index = 0;
    // Counts the halvings down to 2: 8 goes to 4 and 2, giving index 2. Numbers of 2 or less get
    // the first colour, and 4096 wraps round to it from index 11.
    for (int n = number; n > 2; n /= 2) ++index;
    return palette[index % 11];
}

void buildDemoScene(Scene& scene, const DemoLayout& layout) {
    auto& director = scene.createObject("Demo Bursts").addComponent<DemoBursts>();
    director.layout = layout;
    buildWorld(scene, layout, director);

    auto& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    buildTopBar(scene, canvas.transform());
    buildProgress(scene, canvas.transform());
    buildBottom(scene, canvas.transform(), layout.skillButtons);
}

}  // namespace zel
