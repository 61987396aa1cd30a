/*
 * Stores a pose as three local fields and works out directions and Euler angles from them on
 * request. The inline local setters write one field and raise a counter shared by all transforms,
 * while the direction accessors go through the world rotation(). A reader that keeps the last
 * changeCount() it saw can tell later whether one of those setters ran in between, though not on
 * which transform.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

enum class Space { World, Self };

// Position, rotation and scale of a game object, relative to its parent; every object has one.
class Transform : public Component {
    ENGINE_COMPONENT(Transform)
    static void reflect(Reflector& r);

    Transform();

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        // Counts the call rather than a difference: storing the same position again still raises
        // it, which costs a reader one needless compare but hides no move.
        ++changes_;
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) {
        // Normalized before storing, so length error built up by multiplying rotations does not
        // stay in the field.
        localRotation_ = q.normalized();
        ++changes_;
    }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        ++changes_;
    }
    // A quaternion keeps no full turns, so the angles read back can differ from those set and
    // still name the same rotation.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& e) {
        localRotation_ = Quaternion::euler(e);
        ++changes_;
    }

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    // Undoes the rotation alone; position and scale play no part, here as in TransformDirection.
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::inverse(rotation()) * d; }
    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());

    Transform* parent() const;
    // Keeps the world pose unless worldPositionStays is false.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Goes up with every change of any transform made through these functions, so that a system
    // mirroring poses (physics) skips its compare when nothing moved.
    static std::uint64_t changeCount() { return changes_; }

private:
    static inline std::uint64_t changes_ = 0;
    static std::vector<std::unique_ptr<GameObject>>* siblingList(GameObject& o);
    Vector3 localPosition_;
    Quaternion localRotation_;
    // Starts at one because a zero scale would flatten the object to a point.
    Vector3 localScale_ = Vector3::one();
};

}  // namespace eng
