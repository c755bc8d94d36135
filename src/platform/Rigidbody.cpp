/*
 * Turns forces and torques into velocities, and velocities into movement of the object's
 * transform. Impulses and velocity changes act at once, while mode Force gathers in pending sums
 * that integrate spends in one step and clears. The body joins the engine's physics in awake and
 * leaves it in onDestroy.
 */
#include "Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "BoxCollider.h"
#include "Engine.h"
#include "GameObject.h"

namespace zel {

namespace {

constexpr float kMinMass = 1e-7f;

// The share of a velocity kept after one step of drag.
float dragFactor(float dragPerSecond, float dt) {
    // The floor at 0 keeps strong drag from reversing the motion: 60 per second over 0.02 s would
    // otherwise leave a factor of -0.2.
    return std::max(0.0f, 1.0f - dragPerSecond * dt);
}

}  // namespace

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingForce_ += force;
            break;
        case ForceMode::Impulse:
            velocity += force / effectiveMass();
            break;
        case ForceMode::VelocityChange:
            velocity += force;
            break;
    }
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            pendingTorque_ += torque;
            break;
        case ForceMode::Impulse:
            angularVelocity += torque / inertia();
            break;
        case ForceMode::VelocityChange:
            angularVelocity += torque;
            break;
    }
}

float Rigidbody::effectiveMass() const {
    return std::max(mass, kMinMass);
}

float Rigidbody::inertia() const {
    const auto* box = gameObject().getComponent<BoxCollider>();
    if (!box) return 1.0f;
    Vec3 s = box->worldSize();
    float moment = effectiveMass() * glm::dot(s, s) / 18.0f;
    // A box of zero size gives a moment of 0; 1 replaces it so that dividing a torque by it stays
    // finite.
    return moment > 0.0f ? moment : 1.0f;
}

void Rigidbody::integrate(Vec3 gravity, float dt) {
    if (isKinematic) {
        // Forces gathered before the body became kinematic are dropped, or they would act in a
        // burst once it is dynamic again.
        pendingForce_ = pendingTorque_ = Vec3(0.0f);
        return;
    }
    Vec3 acceleration = pendingForce_ / effectiveMass();
    if (useGravity) acceleration += gravity;
    velocity = (velocity + acceleration * dt) * dragFactor(drag, dt);
    angularVelocity =
        (angularVelocity + pendingTorque_ / inertia() * dt) * dragFactor(angularDrag, dt);
    pendingForce_ = pendingTorque_ = Vec3(0.0f);
    limitSpin();

    Transform& t = transform();
    t.setPosition(t.position() + velocity * dt);
    float speed = glm::length(angularVelocity);
    // Without spin there is no axis to normalise. The turn multiplies from the left because its
    // axis is in world space.
    if (speed > 0.0f) {
        Quat turn = glm::angleAxis(speed * dt, angularVelocity / speed);
        t.setRotation(glm::normalize(turn * t.rotation()));
    }
}

void Rigidbody::limitSpin() {
    float speed = glm::length(angularVelocity);
    float limit = std::max(maxAngularVelocity, 0.0f);
    // Scaling the whole vector keeps the axis; a limit of 0 or below stops the spin.
    if (speed > limit) angularVelocity *= limit / speed;
}

void Rigidbody::awake() {
    engine().physics().addBody(*this);
}

void Rigidbody::onDestroy() {
    engine().physics().removeBody(*this);
}

}  // namespace zel
