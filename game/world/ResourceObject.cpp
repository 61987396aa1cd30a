/*
 * Keeps a resource object's visibility, colliders and materials in step with its state.
 * Highlighting, fading and returning all go through SwapMaterials, and currentMat records which
 * set was applied last, so that a highlight cannot start during a fade. DespawnObject starts Fade,
 * which marks the object RESPAWN only at its end; SpawnObject stops that routine and restores the
 * active state.
 */
#include "game/world/ResourceObject.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(ResourceObject, UniqueObject)

void ResourceObject::reflect(eng::Reflector& r) {
    r.field("dissolvingMat", &ResourceObject::dissolvingMat)
        .field("staticMat", &ResourceObject::staticMat)
        .field("outlineMat", &ResourceObject::outlineMat)
        .field("currentMat", &ResourceObject::currentMat)
        .method("OutlineObject", &ResourceObject::OutlineObject)
        .method("DeOutlineObject", &ResourceObject::DeOutlineObject);
}

void ResourceObject::Awake() {
    // The leading :: names the class, as the base has a member of the same name.
    UniqueObject::ResourceObject = eng::Ref<::ResourceObject>(this);
}

void ResourceObject::SwapMaterials(const MaterialSet& from, const MaterialSet& to) {
    // With children, their renderers too; a lone object has only its own.
    renderers_ = gameObject()->transform()->childCount() > 0
                     ? gameObject()->GetComponentsInChildren<eng::MeshRenderer>(true)
                     : gameObject()->GetComponents<eng::MeshRenderer>();
    for (eng::MeshRenderer* renderer : renderers_) {
        std::vector<std::shared_ptr<eng::Material>> materials = renderer->sharedMaterials;
        for (std::shared_ptr<eng::Material>& material : materials) {
            // Materials are matched by pointer, not by content. One that is not in the from set,
            // or has no counterpart in to, stays as it is.
            auto found = std::find(from.begin(), from.end(), material);
            const auto index = static_cast<std::size_t>(found - from.begin());
            if (found != from.end() && index < to.size()) {
                material = to[index];
            }
        }
        renderer->sharedMaterials = std::move(materials);
    }
    // The pointers are not owned, so none are kept past the swap.
    renderers_.clear();
}

void ResourceObject::OutlineObject() {
    // Sets of unequal size could not be swapped back completely. Any state but the normal one is
    // refused too, which keeps a highlight from replacing the dissolving materials.
    if (staticMat.size() != outlineMat.size() || currentMat != ResourcesMaterial::staticMat) {
        return;
    }
    SwapMaterials(staticMat, outlineMat);
    currentMat = ResourcesMaterial::outlineMat;
}

void ResourceObject::DeOutlineObject() {
    if (staticMat.size() != outlineMat.size() || currentMat != ResourcesMaterial::outlineMat) {
        return;
    }
    SwapMaterials(outlineMat, staticMat);
    currentMat = ResourcesMaterial::staticMat;
}

void ResourceObject::ShowToDistance() {
    if (thisState == ResourceState::ACTIVE) {
        gameObject()->SetActive(true);
    } else {
        gameObject()->SetActive(false);
    }
}

void ResourceObject::HideToDistance() {
    // The state stays ACTIVE, so ShowToDistance can turn the object on again.
    if (thisState == ResourceState::ACTIVE) {
        gameObject()->SetActive(false);
    }
}

void ResourceObject::SpawnObject() {
    if (CheckOnBuilding()) {
        Hide();
        return;
    }
    // A fade still running would hide the object again right after it came back.
    StopAllCoroutines();
    // The stopped fade can no longer clear this flag itself; left set, it would make the next
    // DespawnObject return before starting a fade.
    InStateChange = false;
    thisState = ResourceState::ACTIVE;
    UniqueObject::SpawnObject();
    SwapMaterials(dissolvingMat, staticMat);
    currentMat = ResourcesMaterial::staticMat;
    SetCollider(true);
}

void ResourceObject::Show() {
    if (CheckOnBuilding()) {
        Hide();
        return;
    }
    UniqueObject::Show();
    InStateChange = false;  // the base stopped the fade
    SwapMaterials(dissolvingMat, staticMat);
    currentMat = ResourcesMaterial::staticMat;
}

void ResourceObject::DespawnObject() {
    if (thisState == ResourceState::RESPAWN) {
        return;
    }
    // Colliders go off before the flag is tested, so a repeated call during a fade still leaves
    // them off.
    SetCollider(false);
    if (InStateChange) {
        return;
    }
    InStateChange = true;
    StartCoroutine(Fade());
}

eng::Routine ResourceObject::Fade() {
    SwapMaterials(outlineMat, dissolvingMat);
    currentMat = ResourcesMaterial::dissolvingMat;
    float t = kFadeStart;
    for (;;) {
        // The value falls from 3 by 0.1 per step, the first one written being 2.9. About thirty
        // steps of 0.05 seconds make up the 1.5 seconds.
        t -= kFadeStep;
        if (t <= 0) {
            break;
        }
        for (const std::shared_ptr<eng::Material>& material : dissolvingMat) {
            if (material) {
                material->SetFloat(kRangeProperty, t);
            }
        }
        co_await eng::WaitForSeconds{kFadeWait};
    }
    // From here ShowToDistance keeps the object inactive, and another DespawnObject returns at
    // once.
    thisState = ResourceState::RESPAWN;
    InStateChange = false;
    gameObject()->SetActive(false);
}
