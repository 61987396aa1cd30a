/*
 * Stores position, rotation and scale relative to the parent and derives world values by walking
 * up the ancestors on each call, with nothing cached. World setters convert back into the parent's
 * space before storing. The hierarchy itself lives in owning lists of game objects, held by the
 * parent or, for roots, by the scene; the sibling methods and SetParent move objects within and
 * between those lists. Setters that change position or rotation also raise a change counter.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Scene.h"

namespace eng {

ENGINE_REGISTER_COMPONENT(Transform, Component)

void Transform::reflect(Reflector& r) {
    r.field("localPosition", &Transform::localPosition_)
        .field("localRotation", &Transform::localRotation_)
        .field("localScale", &Transform::localScale_);
}

Transform::Transform() {
    isTransform_ = true;
}

namespace {
// Divides by component and gives 0 where the divisor is 0, so a flattened axis yields no
// infinities: (6, 4, 5) by (2, 0, 5) gives (3, 0, 1).
Vector3 divide(const Vector3& a, const Vector3& b) {
    auto safe = [](float v, float d) { return d == 0 ? 0.0f : v / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parent();
    return p ? p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
    ++changes_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    // The parent's rotation must stand on the left, since quaternion products do not commute.
    // Normalizing keeps rounding errors from building up along the chain.
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(const Quaternion& world) {
    const Transform* p = parent();
    localRotation_ = p ? (Quaternion::inverse(p->rotation()) * world).normalized() : world.normalized();
    ++changes_;
}

// Multiplies the scales by component and ignores rotation, so it cannot express the skew of a
// rotated child under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    // Scale, then rotation, then translation: without rotation, at position (10, 0, 0) and scale
    // 2, the point (1, 0, 0) becomes (12, 0, 0).
    return position() + rotation() * Vector3::scale(lossyScale(), p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undoes the steps of TransformPoint in reverse order. An axis with scale 0 cannot be
    // recovered and comes back as 0.
    return divide(Quaternion::inverse(rotation()) * (p - position()), lossyScale());
}

void Transform::Translate(const Vector3& delta, Space space) {
    // In Self space the delta is turned by the world rotation but not scaled, so its length stays
    // in world units.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::euler(eulers);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left of the world rotation instead.
        localRotation_ = (localRotation_ * q).normalized();
        ++changes_;
    } else {
        setRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation is left alone.
    if (dir.sqrMagnitude() > 0) {
        setRotation(Quaternion::lookRotation(dir, worldUp));
    }
}

Transform* Transform::root() const {
    return gameObject()->root()->transform();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children();
    if (index < 0 || index >= static_cast<int>(c.size())) {
        return nullptr;
    }
    return c[static_cast<std::size_t>(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject()->findChild(path);
    // An empty path gives null, whatever findChild returned for it.
    return o && !path.empty() ? o->transform() : nullptr;
}

// A transform counts as a child of itself, which is how SetParent also refuses to make an object
// its own parent.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent()) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

// Returns the list that owns the object, or null when it has neither parent nor scene. The parent
// is tested first because SetParent clears scene_ on objects below the root.
std::vector<std::unique_ptr<GameObject>>* Transform::siblingList(GameObject& o) {
    if (o.parent_) {
        return &o.parent_->children_;
    }
    return o.scene_ ? &o.scene_->roots_ : nullptr;
}

int Transform::GetSiblingIndex() const {
    GameObject& o = *gameObject();
    if (auto* list = siblingList(o)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].get() == &o) {
                return static_cast<int>(i);
            }
        }
    }
    // An object in no list also reports 0.
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& o = *gameObject();
    auto* list = siblingList(o);
    if (!list || list->empty()) {
        return;
    }
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &o; });
    if (it == list->end()) {
        return;
    }
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
    // Clamped after the removal: among 4 siblings 3 remain, so indexes 0 to 3 are valid and 3 puts
    // the object last.
    std::size_t at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list->size())));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

void Transform::SetAsLastSibling() {
    if (auto* list = siblingList(*gameObject())) {
        // The size is one past the last valid index and is clamped to the end.
        SetSiblingIndex(static_cast<int>(list->size()));
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& o = *gameObject();
    GameObject* np = newParent ? newParent->gameObject() : nullptr;
    if (np == o.parent_) {
        return;
    }
    if (np && newParent->IsChildOf(this)) {
        Log::error("cannot parent " + o.path() + " under its own child " + np->path());
        return;
    }
    auto* from = siblingList(o);
    // Read before the links change, so an object detached to the top level becomes a root of the
    // scene it was in.
    Scene* scene = o.scene();
    if (!from || (!np && !scene)) {
        Log::error("cannot reparent " + o.path() + ": it is not in a scene");
        return;
    }
    // World values depend on the current parent, so they are taken before the move.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    const bool live = Engine::exists() && o.isLive();
    const bool was = live && o.activeInHierarchy();

    auto it = std::find_if(from->begin(), from->end(), [&](const auto& p) { return p.get() == &o; });
    // The local pointer owns the object between the two lists; otherwise the erase would destroy
    // it.
    std::unique_ptr<GameObject> owned = std::move(*it);
    from->erase(it);
    if (np) {
        o.parent_ = np;
        o.scene_ = nullptr;
        np->children_.push_back(std::move(owned));
    } else {
        o.parent_ = nullptr;
        o.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }
    // When this is false, the local values stay and the object shifts with its new parent.
    // Otherwise they are recomputed: world scale 2 under a parent of scale 4 becomes local scale
    // 0.5.
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Transform* p = parent();
        localScale_ = p ? divide(worldScale, p->lossyScale()) : worldScale;
    }
    ++changes_;
    // The active state is compared before and after the move, so moving an active object under an
    // inactive parent deactivates its hierarchy, and the reverse activates it. With no change,
    // neither is called.
    const bool now = Engine::exists() && o.isLive() && o.activeInHierarchy();
    if (!was && now) {
        Engine::instance().activateHierarchy(o);
    } else if (was && !now) {
        Engine::instance().deactivateHierarchy(o);
    }
}

}  // namespace eng
