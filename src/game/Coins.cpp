// Coins: the balance, stored at once on every change, and the coin-flight effect that pays a
// reward coin by coin as each flying coin lands on the counter.
//
// Coins fly in the user-interface layer. A coin is a child of the effect's parent element,
// anchored at that element's centre, so its local position is its offset from that centre in
// canvas units; its world position is that point through the parent's transform. Screen points
// (pixels) are turned into that space with the parent's screen rectangle and scale.
#include <algorithm>
#include <string>

#include "controller/M_Input.h"
#include "game/Limits.h"
#include "game/M_Level.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/TweenAnimation.h"
#include "platform/Wiring.h"

namespace zel {

namespace {

// A reward of more coins than this flies in this many, each carrying its share of the whole:
// a fail screen after a big score would otherwise make tens of thousands of coins in a frame.
constexpr int kMostFlyingCoins = 100;

// The world position, in the coins' layer under parent, of the point that shows at a screen
// point: the local position of a child anchored at the parent's centre, through the parent.
Vec3 layerPointAt(const GameObject& parent, Vec2 screenPx) {
    Vec2 centre(0.0f);
    float scale = 1.0f;
    if (const auto* rect = parent.getComponent<RectTransform>()) {
        centre = screenRect(*rect).center();
        scale = screenScale(*rect);
    } else if (const auto* canvas = parent.getComponent<Canvas>()) {
        centre = canvas->screenRect().center();
        scale = canvas->scale();
    }
    if (scale <= 0.0f) scale = 1.0f;
    Vec2 local = (screenPx - centre) / scale;
    return parent.transform().transformPoint(Vec3(local, 0.0f));
}

void restartAnimationOn(Transform* object) {
    if (!object) return;
    if (auto* animation = object->gameObject().getComponent<TweenAnimation>()) animation->restart();
}

// The last step of a coin's flight: it lands, the counter bumps, its share is paid.
void landCoin(M_Level::CoinEffect& effect, int index) {
    M_Level::CoinFlight& flight = effect.coins[index];
    flight.finished = true;
    if (GameObject* coin = flight.coin.get()) coin->scene().destroy(*coin);
    if (GameObject* end = effect.endPos.get()) restartAnimationOn(end->transform().parent());
    effect.level->MoneyFunc(flight.value);
}

// The coin jumps onto the landing object where it is now, in one arc of random height.
void jumpCoin(M_Level::CoinEffect& effect, int index) {
    GameObject* coin = effect.coins[index].coin.get();
    if (!coin) return;
    Random& random = effect.level->engine().random();
    Vec3 end = coin->transform().position();
    if (GameObject* target = effect.endPos.get())
        if (Transform* layer = coin->transform().parent())
            end = layerPointAt(layer->gameObject(), Vec2(M_Level::screenPositionOf(*target)));
    float height = static_cast<float>(random.range(0, 100));
    float duration = random.range(0.6f, 0.8f);
    M_Level::CoinEffect* owner = &effect;
    tween::jump(coin->transform(), end, height, 1, duration).onComplete([owner, index] {
        landCoin(*owner, index);
    });
}

// The flight of one coin: it scatters around the start, then jumps onto the landing object.
void MoneyGoTask(M_Level::CoinEffect& effect, int index) {
    M_Level::CoinFlight& flight = effect.coins[index];
    flight.finished = false;
    GameObject* coin = flight.coin.get();
    if (!coin) return;
    Random& random = effect.level->engine().random();
    float x = random.range(-300.0f, 300.0f);
    float y = random.range(-300.0f, 300.0f);
    float duration = random.range(0.6f, 1.2f);
    M_Level::CoinEffect* owner = &effect;
    tween::move(coin->transform(), effect.startPos + Vec3(x, y, 0.0f), duration)
        .onComplete([owner, index] { jumpCoin(*owner, index); });
}

bool landedOrGone(const M_Level::CoinFlight& flight) {
    return flight.finished || !flight.coin.alive();
}

// Looks at the coins' finish flags once a frame; the effect is over when every coin has landed
// (or was taken away with its layer).
Routine watchLandings(M_Level& level, std::shared_ptr<M_Level::CoinEffect> effect) {
    while (true) {
        while (effect->landedUpTo < effect->coins.size() &&
               landedOrGone(effect->coins[effect->landedUpTo]))
            ++effect->landedUpTo;
        if (effect->landedUpTo == effect->coins.size()) break;
        co_await nextFrame();
    }
    std::erase(level.coinEffects, effect);
}

}  // namespace

void M_Level::MoneyFunc(int unit) {
    // The spending callers check the balance first; the sum only saturates.
    MoneyAmount = limits::addHeld(MoneyAmount, unit, -limits::kMaxCoins, limits::kMaxCoins);
    engine().prefs().setInt("MoneyAmount", MoneyAmount);
    if (MoneyText) MoneyText->text = std::to_string(MoneyAmount);
    if (M_Input* input = wired(M_Input::I, "M_Input for the skill buttons' prices"))
        input->SkillButtonControl();
}

void M_Level::MoneyShowEffect(int Amount, Vec3 startPos, GameObject& endPos,
                              GameObject& parentObject, int divide) {
    if (divide <= 0) {
        engine().log().error("coin effect of " + std::to_string(Amount) +
                             " coins asked with a share of " + std::to_string(divide));
        return;
    }
    int count = Amount / divide;
    if (count <= 0) return;
    if (!CoinPrefab) {
        engine().log().error("M_Level.CoinPrefab: no coin template; the coins are paid at once");
        MoneyFunc(count * divide);
        return;
    }

    auto effect = std::make_shared<CoinEffect>();
    effect->level = this;
    effect->startPos = layerPointAt(parentObject, Vec2(startPos));
    effect->endPos = endPos;
    effect->parentObject = parentObject;
    effect->divide = divide;
    int flying = std::min(count, kMostFlyingCoins);
    // Reserved up front: the coins' flights refer to their entries while they fly.
    effect->coins.reserve(flying);

    // Each coin is made unturned, under the parent, at the start position, at scale 0.8. The
    // local values that give that are the same for every coin, so they are worked out once.
    Transform& parent = parentObject.transform();
    Vec3 localStart = parent.inverseTransformPoint(effect->startPos);
    Quat localRotation = glm::inverse(parent.rotation());
    for (int i = 0; i < flying; ++i) {
        GameObject& coin = scene().instantiate(CoinPrefab, &parent);
        coin.transform().setLocalPosition(localStart);
        coin.transform().setLocalRotation(localRotation);
        coin.transform().setLocalScale(Vec3(0.8f));
        int shares = count / flying + (i < count % flying ? 1 : 0);
        effect->coins.push_back({coin, false, shares * divide});
        MoneyGoTask(*effect, i);
    }
    coinEffects.push_back(effect);
    startRoutine(watchLandings(*this, effect));
}

int M_Level::takeCoinsInFlight() {
    int owed = 0;
    for (const auto& effect : coinEffects) {
        for (CoinFlight& flight : effect->coins) {
            if (flight.finished) continue;
            flight.finished = true;
            // Each coin carries its own share: a big reward flies in fewer coins than it pays.
            owed = limits::addHeld(owed, flight.value, 0, limits::kMaxCoins);
            if (GameObject* coin = flight.coin.get()) {
                engine().tweens().kill(*coin);
                scene().destroy(*coin);
            }
        }
    }
    return owed;
}

void M_Level::PayCoinsInFlight() {
    if (int owed = takeCoinsInFlight(); owed > 0) MoneyFunc(owed);
}

void M_Level::settleCoinsInFlight() {
    int owed = takeCoinsInFlight();
    coinEffects.clear();
    if (owed <= 0) return;
    // The scene is going, labels and skill buttons with it: only the balance is stored.
    MoneyAmount = limits::addHeld(MoneyAmount, owed, -limits::kMaxCoins, limits::kMaxCoins);
    engine().prefs().setInt("MoneyAmount", MoneyAmount);
}

void M_Level::onApplicationQuit() {
    PayCoinsInFlight();
}

Vec3 M_Level::screenPositionOf(const GameObject& element) {
    if (const auto* rect = element.getComponent<RectTransform>())
        return Vec3(screenRect(*rect).center(), 0.0f);
    if (const auto* canvas = element.getComponent<Canvas>())
        return Vec3(canvas->screenRect().center(), 0.0f);
    if (const Camera* camera = Camera::main()) {
        Vec3 p = camera->worldToScreenPoint(element.transform().position());
        return Vec3(p.x, p.y, 0.0f);
    }
    return element.transform().position();
}

GameObject* M_Level::coinCounterTarget() const {
    if (!MoneyText) return nullptr;
    Transform* counter = MoneyText->transform().parent();
    if (!counter || counter->childCount() == 0) return nullptr;
    return &counter->child(0)->gameObject();
}

}  // namespace zel
