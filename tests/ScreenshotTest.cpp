// The desktop program, started without a display (SDL's offscreen video driver with EGL, on the
// machine's software renderer), draws the demo scene: the blocks show in their own colours
// where the camera puts them, and the user interface sits over them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "app/DemoScene.h"
#include "platform/Camera.h"
#include "platform/Drawables.h"
#include "platform/Ui.h"
#include "support/Harness.h"
#include "support/Picture.h"
#include "support/ReadFile.h"

namespace zel {
namespace {

using test::readFile;

#ifndef ZEL_APP_PATH
TEST(Screenshot, NeedsTheDesktopProgram) {
    GTEST_SKIP() << "built without the desktop front end";
}
#else

constexpr int kWidth = 540, kHeight = 960, kFrames = 30;

// Runs the program to take a screenshot of the demo scene.
class DemoScreenshot : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static test::TempDir dir;
        std::filesystem::path png = dir.path() / "demo.png";
        std::filesystem::path err = dir.path() / "stderr.txt";
        // In a sanitizer build the GL driver's own allocations, still held when it is
        // unloaded at exit, would read as leaks of the program: leak checking is left to the
        // tests that run the game's code in process.
        std::string command =
            "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 "
            "SDL_VIDEODRIVER=offscreen '" +
            std::string(ZEL_APP_PATH) + "' --scene demo --size " + std::to_string(kWidth) + "x" +
            std::to_string(kHeight) + " --frames " + std::to_string(kFrames) + " --screenshot '" +
            png.string() + "' --data-dir '" + dir.path().string() + "' 2>'" + err.string() + "'";
        int raw = std::system(command.c_str());
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        stderr_ = readFile(err);
        picture_ = test::loadPng(png);
    }

    void SetUp() override {
        ASSERT_EQ(status_, 0) << stderr_;
        ASSERT_EQ(picture_.width, kWidth) << "no picture, or not the window's size";
        ASSERT_EQ(picture_.height, kHeight);
        // The same scene, built here at the same size and run as far, to know where things are.
        h_.engine().setScreenSize(Vec2(kWidth, kHeight));
        h_.engine().loadScene([](Scene& s) { buildDemoScene(s); });
        h_.frames(kFrames);
    }

    // Whether a drawn colour is the material colour lit: the same hue, not much darker or
    // washed out.
    static bool litVersionOf(Vec3 drawn, Vec3 material) {
        float drawnSum = drawn.r + drawn.g + drawn.b,
              materialSum = material.r + material.g + material.b;
        if (drawnSum < 0.3f * materialSum || drawnSum > 1.6f * materialSum) return false;
        Vec3 a = drawn / drawnSum, b = material / materialSum;
        return glm::distance(a, b) < 0.06f;
    }

    bool underUi(Vec2 screen) {
        for (auto* rt : h_.scene().findComponents<RectTransform>())
            if (rt->gameObject().getComponent<Image>() && rt->gameObject().activeInHierarchy() &&
                screenRect(*rt).contains(screen))
                return true;
        return false;
    }

    static int status_;
    static std::string stderr_;
    static test::Picture picture_;
    test::Harness h_;
};

int DemoScreenshot::status_ = -1;
std::string DemoScreenshot::stderr_;
test::Picture DemoScreenshot::picture_;

TEST_F(DemoScreenshot, BlocksShowInTheirColoursWhereTheCameraSeesThem) {
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    int blocks = 0, checked = 0;
    for (auto* label : h_.scene().findComponents<TextLabel3D>()) {
        auto* mesh = label->gameObject().getComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        ++blocks;
        // The four corners of the front face, clear of the number in the middle.
        int matches = 0, seen = 0;
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
            Vec3 world = label->transform().transformPoint(Vec3(corner * 0.34f, -0.5f));
            Vec2 screen(camera->worldToScreenPoint(world));
            if (underUi(screen)) continue;
            ++seen;
            if (litVersionOf(picture_.at(screen), Vec3(mesh->color()))) ++matches;
        }
        if (seen < 4) continue;
        ++checked;
        EXPECT_GE(matches, 3) << "block " << label->text << " at "
                              << camera->worldToScreenPoint(label->transform().position()).x;
    }
    EXPECT_GE(blocks, 8);
    EXPECT_GE(checked, blocks - 1) << "most blocks should be in clear view";
}

TEST_F(DemoScreenshot, UserInterfaceIsDrawnOverTheWorld) {
    // Away from their labels, the panels and buttons show their own flat colours.
    for (const char* name : {"Play Button", "Top Bar"}) {
        GameObject* object = h_.scene().find(name);
        ASSERT_NE(object, nullptr) << name;
        Rect r = screenRect(*object->getComponent<RectTransform>());
        Vec2 spot(r.min.x + r.width() * 0.08f + 8.0f, r.center().y);
        if (std::string(name) == "Top Bar") spot = Vec2(r.center().x, r.min.y + 6.0f);
        Vec3 drawn = picture_.at(spot);
        Color want = object->getComponent<Image>()->color;
        Vec3 expected = Vec3(want) * want.a + Vec3(picture_.at(spot)) * 0.0f;
        if (want.a < 1.0f) {
            // A see-through panel: at least as light as its colour times its opacity.
            EXPECT_GE(drawn.r + drawn.g + drawn.b, (expected.r + expected.g + expected.b) - 0.05f)
                << name;
        } else {
            EXPECT_LT(glm::distance(drawn, expected), 0.03f)
                << name << " drawn " << drawn.r << "," << drawn.g << "," << drawn.b;
        }
    }
}

TEST_F(DemoScreenshot, PictureIsARealScene) {
    // Not blank, not one colour: a lit scene has thousands of shades.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < picture_.rgba.size(); i += 4 * 7)
        colours.insert(picture_.rgba[i] << 16 | picture_.rgba[i + 1] << 8 | picture_.rgba[i + 2]);
    EXPECT_GT(colours.size(), 1000u);
    // The sky at the top corner is the camera's background colour, lightened toward the top.
    Vec3 bg(Camera::main()->backgroundColor);
    Vec3 sky = picture_.at(Vec2(2, kHeight - 2));
    EXPECT_TRUE(litVersionOf(sky, bg) || glm::distance(sky, bg) < 0.3f);
}

#endif

}  // namespace
}  // namespace zel
