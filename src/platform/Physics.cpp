/*
 * Runs ray casts and the fixed physics step over two lists of handles that components join and
 * leave. Both start from the colliders that currently take part, gathered afresh for each call. In
 * a step each body is integrated first and then pushed out of the static colliders it overlaps,
 * one collider after another. The order of joining therefore decides both ties between ray hits
 * and the order in which contacts are resolved.
 */
#include "Physics.h"

#include <algorithm>
#include <cmath>

#include "GameObject.h"
#include "Scene.h"

namespace zel {

namespace {

// Adding a component twice keeps its one entry and its place in the order.
template <class T>
void addEntry(std::vector<Handle<T>>& entries, T& component) {
    for (auto& e : entries)
        if (e.get() == &component) return;
    entries.emplace_back(component);
}

// Dead entries leave with it.
template <class T>
void removeEntry(std::vector<Handle<T>>& entries, T& component) {
    std::erase_if(entries, [&](auto& e) { return e.key() == &component || !e.alive(); });
}

bool isStatic(const BoxCollider& collider, const Rigidbody& body) {
    const GameObject& object = collider.gameObject();
    if (object.getComponent<Rigidbody>()) return false;
    // The body's own parts move with it.
    return &object != &body.gameObject() &&
           !object.transform().isChildOf(body.gameObject().transform());
}

// Overlap of two boxes along each world axis; a value of zero or less means apart.
Vec3 overlap(const Bounds& a, const Bounds& b) {
    return glm::min(a.max, b.max) - glm::max(a.min, b.min);
}

// The comparison is strict, so on a tie the earlier axis wins: (0.2, 0.2, 0.5) gives x.
int smallestAxis(Vec3 v) {
    int axis = 0;
    for (int a = 1; a < 3; ++a)
        if (v[a] < v[axis]) axis = a;
    return axis;
}

// Takes the speed into the contact away (or bounces part of it back) and rubs off some of the
// sliding speed in proportion.
Vec3 velocityAfterContact(Vec3 velocity, Vec3 normal) {
    // With velocity (3, -2, 0) and normal (0, 1, 0), into is -2, the bounce is 0.4 and friction
    // takes 0.8 off the sliding 3, giving (2.2, 0.4, 0).
    float into = glm::dot(velocity, normal);
    // A body already moving away keeps its velocity, so a second contact with the same normal in
    // one step does not slow it again.
    if (into >= 0.0f) return velocity;
    Vec3 sliding = velocity - into * normal;
    float bounce = -into > Physics::kBounceThreshold ? -into * Physics::kRestitution : 0.0f;
    float slidingSpeed = glm::length(sliding);
    float rubbedOff = std::min(slidingSpeed, Physics::kFriction * -into);
    if (slidingSpeed > 0.0f) sliding *= (slidingSpeed - rubbedOff) / slidingSpeed;
    return sliding + bounce * normal;
}

}  // namespace

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) const {
    auto hits = raycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance,
                                            std::uint32_t layerMask) const {
    std::vector<RaycastHit> hits;
    float length = glm::length(ray.direction);
    // Written as negations so that NaN is refused too; an infinite maxDistance passes.
    if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return hits;
    Ray unitRay{ray.origin, ray.direction / length};
    for (BoxCollider* c : liveColliders()) {
        if (!(layerBit(c->gameObject().layer()) & layerMask)) continue;
        if (auto hit = c->raycast(unitRay, maxDistance)) hits.push_back(*hit);
    }
    // A stable sort keeps hits at equal distance in the order the colliders joined, which
    // raycast() relies on when it takes the first.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

void Physics::step(Scene&, float dt) {
    std::erase_if(bodies_, [](auto& e) { return !e.alive(); });
    const auto colliders = liveColliders();
    // A snapshot: bodies added by a body's own code during the step wait for the next one.
    const auto bodies = bodies_;
    for (const auto& e : bodies) {
        // Looked up again for each body, since code run for an earlier body may have ended this
        // one.
        Rigidbody* body = e.get();
        if (!body || !body->gameObject().activeInHierarchy()) continue;
        body->integrate(gravity_, dt);
        if (!body->isKinematic) resolveContacts(*body, colliders);
    }
}

void Physics::resolveContacts(Rigidbody& body, const std::vector<BoxCollider*>& colliders) {
    BoxCollider* own = body.gameObject().getComponent<BoxCollider>();
    if (!own || !own->takesPart()) return;
    bool touched = false;
    for (BoxCollider* other : colliders) {
        if (!isStatic(*other, body)) continue;
        // Read anew for each collider, because an earlier push may have moved the body.
        Bounds mine = own->worldBounds();
        Bounds theirs = other->worldBounds();
        Vec3 depth = overlap(mine, theirs);
        if (depth.x <= 0.0f || depth.y <= 0.0f || depth.z <= 0.0f) continue;
        int axis = smallestAxis(depth);
        Vec3 normal(0.0f);
        // Points from the other box towards the body, or along the positive axis when the centres
        // are level. A body spanning y 0.9 to 1.9 over a floor from 0 to 1, with y the least
        // overlap, is lifted by 0.1.
        normal[axis] = mine.centre()[axis] >= theirs.centre()[axis] ? 1.0f : -1.0f;
        Transform& t = body.transform();
        t.setPosition(t.position() + normal * depth[axis]);
        body.velocity = velocityAfterContact(body.velocity, normal);
        touched = true;
    }
    // Applied once however many colliders were touched: a spin of 10 becomes 9.
    if (touched) body.angularVelocity *= 1.0f - kContactSpinDamping;
}

void Physics::addCollider(BoxCollider& collider) {
    addEntry(colliders_, collider);
}

void Physics::removeCollider(BoxCollider& collider) {
    removeEntry(colliders_, collider);
}

void Physics::addBody(Rigidbody& body) {
    addEntry(bodies_, body);
}

void Physics::removeBody(Rigidbody& body) {
    removeEntry(bodies_, body);
}

std::vector<BoxCollider*> Physics::liveColliders() const {
    std::vector<BoxCollider*> live;
    live.reserve(colliders_.size());
    for (const auto& e : colliders_)
        if (BoxCollider* c = e.get(); c && c->takesPart()) live.push_back(c);
    return live;
}

}  // namespace zel
