// User-interface layout on screens of different sizes, and button clicks through the pointer.
#include <gtest/gtest.h>

#include "platform/Ui.h"
#include "support/Harness.h"

namespace zel {
namespace {

// Each test gets a fresh harness, scene and canvas. The helpers build elements in that scene, and
// the tests then either read layout straight away or drive the pointer and step frames through h.
class UiFixture : public ::testing::Test {
  protected:
    GameObject& canvasObject() {
        // The canvas is made on first use and reused after that, so a test may set the screen size
        // before it exists, and all elements without a parent end up under the same canvas.
        if (!canvas_) {
            canvas_ = &h.scene().createObject("canvas");
            canvas_->addComponent<Canvas>();
        }
        return *canvas_;
    }
    // With no parent given, the element goes under the shared canvas. Later siblings draw above
    // earlier ones, so the order of calls matters in the click and draw-order tests.
    RectTransform& element(const std::string& name, Transform* parent = nullptr) {
        auto& o = h.scene().createObject(name, parent ? parent : &canvasObject().transform());
        return o.addComponent<RectTransform>();
    }
    // The anchor is the bottom-left corner, so center is measured from there in canvas units.
    // These equal pixels only at scale 1, for example on a 1080 x 1920 screen. The handler keeps
    // the raw clicks pointer, so the counter must stay alive while frames can still deliver a
    // click.
    Button& button(const std::string& name, Vec2 center, Vec2 size, int* clicks) {
        auto& rt = element(name);
        rt.anchorAt(Vec2(0.0f), size, center);
        auto& b = rt.gameObject().addComponent<Button>();
        b.onClick = [clicks] { ++*clicks; };
        return b;
    }
    // Tests that don't call this run at the harness's starting size, and their pointer coordinates
    // depend on it.
    void setScreen(Vec2 size) { h.engine().setScreenSize(size); }

    test::Harness h;
    // Not owned: the object belongs to h's scene. A test that destroyed it would leave
    // canvasObject() returning a dangling reference.
    GameObject* canvas_ = nullptr;
};

// Compares with a tolerance of a thousandth of a pixel, since layout multiplies floats. Failures
// are reported at these lines, so callers looping over cases need a SCOPED_TRACE to show which one
// failed.
void expectRect(const Rect& r, Vec2 min, Vec2 max) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.max.x, max.x, 1e-3f);
    EXPECT_NEAR(r.max.y, max.y, 1e-3f);
}

// The scale is the smaller of width / 1080 and height / 1920. For 1920 x 1080 these are 1.78 and
// 0.5625, so 0.5625 wins and the whole reference area stays visible.
TEST_F(UiFixture, CanvasFitsTheReferenceScreenInsideTheWindow) {
    struct Case {
        Vec2 screen;
        float scale;
    } cases[] = {
        {.screen = {1080, 1920}, .scale = 1.0f},     // the reference phone
        {.screen = {540, 960}, .scale = 0.5f},       // the default desktop window
        {.screen = {1080, 2400}, .scale = 1.0f},     // a taller phone: width decides
        {.screen = {1920, 1080}, .scale = 0.5625f},  // a landscape window: height decides
    };
    canvasObject();
    auto* canvas = canvasObject().getComponent<Canvas>();
    // The fixture only names the object "canvas" and sets no tag, so the tag has to come with the
    // Canvas component.
    EXPECT_EQ(canvasObject().tag(), "Canvas");
    for (const Case& c : cases) {
        setScreen(c.screen);
        // No frame runs between the resize and this check, so the scale must be right immediately.
        EXPECT_FLOAT_EQ(canvas->scale(), c.scale) << c.screen.x << "x" << c.screen.y;
    }
}

// Offsets and sizes are in canvas units and get halved here, while anchors are fractions of the
// parent. For the top-left case the anchor is pixel (0, 960), the offset (40, -40) puts the pivot
// at (20, 940), and the 150 x 60 pixel box hangs right and down from it. Where the anchors are
// apart, sizeDelta is added to the stretched span: the bottom bar is 540 - 20 = 520 pixels wide.
TEST_F(UiFixture, AnchorsPivotAndSizePlaceTheRectangle) {
    struct Case {
        const char* what;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Vec2 min, max;  // pixels on a 540 x 960 screen (half the reference)
    } cases[] = {
        {.what = "centred",
         .anchorMin = {0.5f, 0.5f},
         .anchorMax = {0.5f, 0.5f},
         .pivot = {0.5f, 0.5f},
         .sizeDelta = {200, 100},
         .position = {0, 0},
         .min = {220, 455},
         .max = {320, 505}},
        {.what = "top-left corner, pivot at its top left",
         .anchorMin = {0, 1},
         .anchorMax = {0, 1},
         .pivot = {0, 1},
         .sizeDelta = {300, 120},
         .position = {40, -40},
         .min = {20, 880},
         .max = {170, 940}},
        {.what = "bottom bar stretched across",
         .anchorMin = {0, 0},
         .anchorMax = {1, 0},
         .pivot = {0.5f, 0},
         .sizeDelta = {-40, 150},
         .position = {0, 20},
         .min = {10, 10},
         .max = {530, 85}},
        {.what = "whole screen with a margin",
         .anchorMin = {0, 0},
         .anchorMax = {1, 1},
         .pivot = {0.5f, 0.5f},
         .sizeDelta = {-100, -100},
         .position = {0, 0},
         .min = {25, 25},
         .max = {515, 935}},
    };
    setScreen({540, 960});
    for (const Case& c : cases) {
        auto& rt = element(c.what);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.sizeDelta = c.sizeDelta;
        rt.setAnchoredPosition(c.position);
        SCOPED_TRACE(c.what);
        expectRect(screenRect(rt), c.min, c.max);
    }
}

TEST_F(UiFixture, ChildrenFollowTheirParentsPositionAndScale) {
    setScreen({1080, 1920});
    auto& panel = element("panel");
    panel.anchorAt({0.5f, 0.5f}, {400, 200}, {100, 0});
    auto& badge = element("badge", &panel.transform());
    badge.anchorMin = badge.anchorMax = {1, 1};  // the panel's top right corner
    badge.sizeDelta = {40, 40};
    // The panel is centred at (640, 960) and spans 440 to 840 by 860 to 1060. The badge is centred
    // on its corner (840, 1060), reaching 20 each way.
    expectRect(screenRect(badge), {820, 1040}, {860, 1080});

    // Moving the panel through its transform moves the child.
    panel.transform().setLocalPosition({0, 100, 0});
    // The local position counts from the canvas centre and replaces the earlier offset of 100 to
    // the right. The panel's centre becomes (540, 1060) and its corner (740, 1160).
    expectRect(screenRect(badge), {720, 1140}, {760, 1180});

    // Scaling the panel scales the child about the panel's pivot (the screen centre + 100 up).
    panel.transform().setLocalScale({2, 2, 1});
    expectRect(screenRect(panel), {140, 860}, {940, 1260});
    // The doubled panel's corner is at (940, 1260), and the badge itself doubles to 80 x 80 around
    // it.
    expectRect(screenRect(badge), {900, 1220}, {980, 1300});
    EXPECT_FLOAT_EQ(screenScale(badge), 2.0f);
}

TEST_F(UiFixture, ClickNeedsPressAndReleaseOverTheSameButton) {
    setScreen({1080, 1920});
    int clicks = 0;
    button("play", {540, 960}, {300, 120}, &clicks);
    const Vec2 on{540, 960}, off{100, 100};
    struct Case {
        const char* what;
        Vec2 press, release;
        int clicks;
    } cases[] = {
        {.what = "press and release over it", .press = on, .release = on, .clicks = 1},
        {.what = "released after sliding off", .press = on, .release = off, .clicks = 0},
        {.what = "pressed elsewhere, released over it", .press = off, .release = on, .clicks = 0},
    };
    // All cases share one button, so a press left over from one case would show up as a wrong
    // count in the next.
    for (const Case& c : cases) {
        clicks = 0;
        h.press(c.press);
        // A frame follows each pointer step so that the UI handles press, move and release
        // separately.
        h.frames(1);
        h.move(c.release);
        h.frames(1);
        h.release();
        h.frames(1);
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(UiFixture, ButtonShowsPressedWhileHeldOverIt) {
    int clicks = 0;
    Button& b = button("play", {540, 960}, {300, 120}, &clicks);
    h.press({540, 960});
    h.frames(1);
    EXPECT_TRUE(b.pressed());
    EXPECT_TRUE(h.engine().ui().pressStartedOnButton());
    EXPECT_EQ(b.tint(), b.pressedTint);
    // The button covers y from 900 to 1020, so 500 is well off it while the pointer is still held
    // down.
    h.move({540, 500});
    h.frames(1);
    EXPECT_FALSE(b.pressed());
    h.release();
    h.frames(1);
    EXPECT_FALSE(h.engine().ui().pressStartedOnButton());
    EXPECT_EQ(clicks, 0);
}

// Each block switches off one condition, taps, and restores it. The last tap must click, which
// proves the earlier zeros were not simply taps that missed.
TEST_F(UiFixture, OnlyActiveInteractableButtonsClick) {
    int clicks = 0;
    Button& b = button("play", {540, 960}, {300, 120}, &clicks);
    auto tap = [&] { h.tap({540, 960}); };

    b.interactable = false;
    tap();
    EXPECT_EQ(clicks, 0) << "not interactable";
    EXPECT_EQ(b.tint(), b.disabledTint);
    b.interactable = true;

    // Only the parent is deactivated; the button's own flags stay on, so its inherited state has
    // to count.
    canvasObject().setActive(false);
    tap();
    EXPECT_EQ(clicks, 0) << "canvas hidden";
    canvasObject().setActive(true);

    b.setEnabled(false);
    tap();
    EXPECT_EQ(clicks, 0) << "button disabled";
    b.setEnabled(true);

    tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TopmostButtonTakesTheClick) {
    int under = 0, over = 0, popup = 0;
    button("under", {540, 960}, {400, 400}, &under);
    button("over", {540, 960}, {200, 200}, &over);  // a later sibling draws on top
    h.tap({540, 960});
    // The lower button spans x from 340 to 740 and the upper one 440 to 640, so 700 hits only the
    // lower.
    h.tap({700, 960});  // only the bigger, lower one is there
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    // A canvas with a higher sorting order covers the first one, even if made earlier.
    auto& popupCanvas = h.scene().createObject("popup canvas");
    popupCanvas.addComponent<Canvas>().sortingOrder = 10;
    auto& rt = h.scene()
                   .createObject("popup button", &popupCanvas.transform())
                   .addComponent<RectTransform>();
    rt.anchorAt({0, 0}, {600, 600}, {540, 960});
    rt.gameObject().addComponent<Button>().onClick = [&] { ++popup; };
    h.tap({540, 960});
    EXPECT_EQ(popup, 1);
    // The count stays at 1 from the first tap: the covering canvas takes the click and does not
    // pass it down.
    EXPECT_EQ(over, 1);
}

TEST_F(UiFixture, ButtonsAreFoundByHandlerAndArgument) {
    int clicks = 0;
    Button& level1 = button("level 1", {200, 200}, {100, 100}, &clicks);
    level1.handler = "PlayButton";
    level1.argument = "1";
    Button& level2 = button("level 2", {400, 200}, {100, 100}, &clicks);
    level2.handler = "PlayButton";
    level2.argument = "2";
    Button& newSet = button("new set", {600, 200}, {100, 100}, &clicks);
    newSet.handler = "NewSetButton";

    EXPECT_EQ(UiEvents::findButtons(h.scene(), "PlayButton", "2"), std::vector<Button*>{&level2});
    // Leaving out the argument matches the handler with whatever argument, so both level buttons
    // are found.
    EXPECT_EQ(UiEvents::findButtons(h.scene(), "PlayButton").size(), 2u);
    EXPECT_EQ(UiEvents::findButtons(h.scene(), "NewSetButton"), std::vector<Button*>{&newSet});
    // Inactive buttons are left out of the search even when handler and argument match.
    level2.gameObject().setActive(false);
    EXPECT_TRUE(UiEvents::findButtons(h.scene(), "PlayButton", "2").empty());
    EXPECT_TRUE(UiEvents::findButtons(h.scene(), "NoSuchButton").empty());
}

// A parent comes before its children, and a whole branch finishes before the next sibling. The
// hidden child is skipped through its parent, though it was never deactivated itself.
TEST_F(UiFixture, DrawOrderIsDepthFirstAndSkipsInactiveBranches) {
    auto& a = element("a");
    element("a1", &a.transform());
    auto& hidden = element("hidden");
    element("hidden child", &hidden.transform());
    hidden.gameObject().setActive(false);
    element("b");
    std::vector<std::string> order;
    forEachInDrawOrder(*canvasObject().getComponent<Canvas>(),
                       [&](GameObject& o) { order.push_back(o.name()); });
    EXPECT_EQ(order, (std::vector<std::string>{"canvas", "a", "a1", "b"}));
}

TEST_F(UiFixture, AScreenThatKeepsItsTextsOnTopDrawsThemOverWhatFliesInIt) {
    // A screen with a panel holding a score and a button, and coins added last as its
    // children: the coins draw over the panel but under every text, the button's caption too.
    auto& screen = element("screen");
    screen.textsOnTop = true;
    auto& panel = element("panel", &screen.transform());
    panel.gameObject().addComponent<Image>();
    auto& score = element("score", &panel.transform());
    score.gameObject().addComponent<Text>();
    element("score badge", &score.transform()).gameObject().addComponent<Image>();
    auto& button = element("button", &screen.transform());
    button.gameObject().addComponent<Image>();
    element("caption", &button.transform()).gameObject().addComponent<Text>();
    auto& hiddenText = element("hidden text", &screen.transform());
    hiddenText.gameObject().addComponent<Text>();
    hiddenText.gameObject().setActive(false);
    element("coin", &screen.transform()).gameObject().addComponent<Image>();
    element("after").gameObject().addComponent<Text>();

    std::vector<std::string> order;
    forEachInDrawOrder(*canvasObject().getComponent<Canvas>(),
                       [&](GameObject& o) { order.push_back(o.name()); });
    // Texts are held back until the rest of the screen is drawn, and each takes its subtree along,
    // so the score badge follows the score although it is an image. The hidden text is dropped,
    // and the text outside the screen keeps its normal place after it.
    EXPECT_EQ(order, (std::vector<std::string>{"canvas", "screen", "panel", "button", "coin",
                                               "score", "score badge", "caption", "after"}));
}

TEST_F(UiFixture, ImageAndTextTweensChangeColourAndStopWithTheirTarget) {
    auto& rt = element("panel");
    auto& img = rt.gameObject().addComponent<Image>();
    img.color = {1, 0, 0, 1};
    auto& label = rt.gameObject().addComponent<Text>();
    label.color = {1, 1, 1, 1};
    tween::imageFade(img, 0.0f, 0.5f);
    tween::textColor(label, {0, 0, 1, 1}, 0.5f);
    // Running past the 0.5 second duration lets both tweens reach their end values, so exact
    // comparison works.
    h.seconds(0.6);
    EXPECT_EQ(img.color, Color(1, 0, 0, 0)) << "a fade leaves the colour alone";
    EXPECT_EQ(label.color, Color(0, 0, 1, 1));

    tween::imageColor(img, {0, 1, 0, 1}, 1.0f);
    h.seconds(0.25);
    // The tween still has 0.75 seconds to go here, and the next second runs past its planned end.
    h.scene().destroy(rt.gameObject());
    h.seconds(1.0);  // the tween must not touch the destroyed image
    // There is no value left to compare, so the test passes by getting this far without a crash.
    SUCCEED();
}

}  // namespace
}  // namespace zel
