/*
 * Placement is stored only as local position, rotation and scale; each world value is worked out
 * on request by walking the parent_ chain, so a moved parent needs no update of its children.
 * World setters run the same chain backwards and store the local value that gives the wanted
 * result. The tree is held twice, as parent_ and as the parent's children_ list, and setParent,
 * detachFromParent and the destructor keep the two in step.
 */
#include "Transform.h"

#include <algorithm>

#include <glm/gtx/euler_angles.hpp>

#include "GameObject.h"
#include "Scene.h"

namespace zel {

// Children are not destroyed here: they lose their parent and keep their local values, which from
// then on read as world values.
Transform::~Transform() {
    detachFromParent();
    for (Transform* c : children_) c->parent_ = nullptr;
}

Vec3 Transform::localEulerAngles() const {
    float y = 0, x = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::toMat4(localRotation_), y, x, z);
    return glm::degrees(Vec3(x, y, z));
}

Mat4 Transform::localMatrix() const {
    return glm::translate(Mat4(1.0f), localPosition_) * glm::toMat4(localRotation_) *
           glm::scale(Mat4(1.0f), localScale_);
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = localMatrix();
    for (Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

// Only the local position changes, so children move along with this transform.
void Transform::setPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    // Solves parent * local = world for local.
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

// Each level of the chain is scale, then rotation, then translation; walking it level by level
// is exact and needs no matrix inverse.
Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 p = localPosition_ + localRotation_ * (localScale_ * local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    // Undoes translation, rotation and scale in the reverse order of transformPoint. The conjugate
    // is the inverse only for a unit rotation, and no component of the scale may be zero.
    return (glm::conjugate(localRotation_) * (p - localPosition_)) / localScale_;
}

Vec3 Transform::transformDirection(Vec3 local) const {
    return rotation() * local;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // World values must be read before detaching, since the getters follow parent_.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    gameObject().scene().activityChanged();
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3(1.0f);
        // A world scale of 2 under a parent scaled by 4 becomes a local scale of 0.5.
        localScale_ = worldScale / parentScale;
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    // The range is that of the list without this transform: among four siblings, index 9 becomes
    // 3, the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

// The walk starts at the parent, so a transform is not a child of itself.
bool Transform::isChildOf(const Transform& ancestor) const {
    for (Transform* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

}  // namespace zel
