// A body moved by the physics step: gravity, forces and torques change its velocity and angular
// velocity, which move and turn its object (in world space, whatever its parent). A body with an
// enabled BoxCollider on its own object rests on static colliders (see Physics.h).
#pragma once

#include "Component.h"
#include "Math.h"

namespace zel {

enum class ForceMode {
    Force,           // newtons (newton-metres for a torque), acting over the next step
    Impulse,         // at once: velocity += force / mass (angular: += torque / inertia)
    VelocityChange,  // at once: velocity += force, whatever the mass
};

class Rigidbody : public Component {
  public:
    float mass = 1.0f;  // kilograms; values below 1e-7 count as 1e-7
    bool useGravity = true;
    // Moved only by its transform: the step leaves it alone and forces are ignored.
    bool isKinematic = false;
    float drag = 0.0f;           // per second: velocity loses drag × dt of itself each step
    float angularDrag = 0.05f;   // per second, likewise for the angular velocity
    Vec3 velocity{0.0f};         // world metres per second
    Vec3 angularVelocity{0.0f};  // world axis times radians per second
    // The step keeps the spin at or below this many radians per second, so that a hard
    // torque on a small box turns it visibly rather than in a blur.
    float maxAngularVelocity = 7.0f;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    float effectiveMass() const;
    // One scalar moment of inertia: the mean of a solid box's three principal moments,
    // mass × (x² + y² + z²) / 18 over the world size of the box collider on this object;
    // 1 without a collider.
    float inertia() const;

    // One semi-implicit Euler step: velocities first (gravity, forces, drag, the spin limit),
    // then position and rotation from the new velocities. Forces of mode Force are used up.
    void integrate(Vec3 gravity, float dt);

    void awake() override;
    void onDestroy() override;

  private:
    void limitSpin();

    Vec3 pendingForce_{0.0f};
    Vec3 pendingTorque_{0.0f};
};

}  // namespace zel
