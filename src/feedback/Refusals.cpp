#include "feedback/Refusals.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "feedback/MySoundSystem.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Tween.h"

namespace zel {

namespace {

constexpr RefusalText kRefusalTexts[] = {
    {.reason = RefusalReason::TowerFull, .key = "full", .word = "FULL"},
    {.reason = RefusalReason::TowerBusy, .key = "busy", .word = "BUSY"},
    {.reason = RefusalReason::TooFewBlocks, .key = "fewBlocks", .word = "NEEDS 2 BLOCKS"},
    {.reason = RefusalReason::TooFewCoins, .key = "coins", .word = "NOT ENOUGH COINS"},
};

// Swings a wiggle makes before it has died away.
constexpr float kWiggleSwings = 3.0f;
// The word sits this far (reference units) above a refusing button.
constexpr float kAboveButton = 30.0f;
// The pill's width: a capital letter of the game's font is at most this many ems wide, and the
// word has this much room beside it in all.
constexpr float kLetterWidth = 0.72f;
constexpr float kWordMargin = 70.0f;
// The least room between the pill and the screen's sides.
constexpr float kScreenMargin = 16.0f;

float canvasScale(const GameObject& object) {
    const Canvas* canvas = canvasOf(object);
    return canvas ? canvas->scale() : 1.0f;
}

}  // namespace

const RefusalText& refusalText(RefusalReason reason) {
    for (const RefusalText& text : kRefusalTexts)
        if (text.reason == reason) return text;
    return kRefusalTexts[0];
}

void wiggle(Transform& target, Vec3 offset, float seconds) {
    // What this wiggle has added so far, shared by the tween's updates.
    auto added = std::make_shared<float>(0.0f);
    Handle<GameObject> handle(target.gameObject());
    tween::floatTo(Handle<Object>(target.gameObject()), 0.0f, 1.0f, seconds,
                   [handle, added, offset](float t) {
                       if (!handle) return;
                       Transform* at = &handle->transform();
                       float swing =
                           t >= 1.0f ? 0.0f : std::sin(t * kWiggleSwings * 6.2831853f) * (1.0f - t);
                       at->setLocalPosition(at->localPosition() + offset * (swing - *added));
                       *added = swing;
                   })
        .setEase(Ease::Linear);
}

void RefusalFeedback::awake() {
    I = this;
}

void RefusalFeedback::onDestroy() {
    if (I == this) I = nullptr;
}

void RefusalFeedback::refuseTower(RefusalReason reason, GameObject& tower, Vec3 wordAt) {
    MySoundSystem::PlayFixed(kRefusalSound);
    RefusalFeedback* me = I;
    if (!me) return;
    wiggle(tower.transform(), Vec3(me->towerWiggle, 0.0f, 0.0f), me->wiggleSeconds);
    Camera* camera = Camera::main();
    Vec2 at = camera ? Vec2(camera->worldToScreenPoint(wordAt)) : Vec2(0.0f);
    me->show({.reason = reason, .tower = tower, .button = {}}, at);
}

void RefusalFeedback::refuseButton(RefusalReason reason, const std::string& handler) {
    MySoundSystem::PlayFixed(kRefusalSound);
    RefusalFeedback* me = I;
    if (!me) return;
    Vec2 at(0.0f);
    for (Button* button : UiEvents::findButtons(me->scene(), handler)) {
        wiggle(button->transform(), Vec3(me->buttonWiggle, 0.0f, 0.0f), me->wiggleSeconds);
        if (const auto* rect = button->gameObject().getComponent<RectTransform>()) {
            Rect r = screenRect(*rect);
            at = Vec2(r.center().x, r.max.y + kAboveButton * canvasScale(button->gameObject()));
        }
    }
    me->show({.reason = reason, .tower = {}, .button = handler}, at);
}

void RefusalFeedback::show(Shown refusal, Vec2 screenPoint) {
    shown_ = std::move(refusal);
    shownFor_ = 0.0f;
    GameObject* pill = word.get();
    if (!pill) return;
    const std::string text = refusalText(shown_->reason).word;
    float width = 0.0f;
    if (Text* label = wordText.get()) {
        label->text = text;
        // The pill is as wide as its word, with a margin on each side.
        width = kWordMargin + kLetterWidth * label->fontSize * static_cast<float>(text.size());
        if (auto* rect = pill->getComponent<RectTransform>()) rect->sizeDelta.x = width;
    }
    // Over the point, but whole on the screen.
    float scale = canvasScale(*pill);
    float screenWidth = engine().screenSize().x / scale;
    wordBase_ = screenPoint / scale;
    float half = width / 2.0f + kScreenMargin;
    if (screenWidth > 2.0f * half) wordBase_.x = std::clamp(wordBase_.x, half, screenWidth - half);
    pill->setActive(true);
    applyLook();
}

void RefusalFeedback::update() {
    if (!shown_) return;
    shownFor_ += engine().time().unscaledDeltaTime();
    GameObject* pill = word.get();
    if (shownFor_ >= wordSeconds || !pill) {
        shown_.reset();
        if (pill) pill->setActive(false);
        return;
    }
    applyLook();
}

void RefusalFeedback::applyLook() {
    GameObject* pill = word.get();
    if (!pill) return;
    // The word pops up, rises a little, and fades in its last third.
    float t = shownFor_ / wordSeconds;
    float alpha = t < 2.0f / 3.0f ? 1.0f : 3.0f * (1.0f - t);
    float pop = std::min(1.0f, 0.75f + 2.5f * t);
    if (auto* rect = pill->getComponent<RectTransform>())
        rect->setAnchoredPosition(wordBase_ + Vec2(0.0f, wordRise * std::sqrt(t)));
    if (Image* image = pill->getComponent<Image>()) image->color.a = alpha;
    if (Text* text = wordText.get()) text->color.a = alpha;
    pill->transform().setLocalScale(Vec3(pop));
}

}  // namespace zel
