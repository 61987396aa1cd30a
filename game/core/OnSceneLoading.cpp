/*
 * Turns a transform by a fixed step each frame until EventUILoaded arrives; the component listens
 * only between enable and disable.
 */
#include "game/core/OnSceneLoading.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/core/Events.h"
#include "game/core/WorldEvents.h"

ENGINE_REGISTER_COMPONENT(OnSceneLoading, eng::Component)

void OnSceneLoading::reflect(eng::Reflector& r) {
    r.field("loader", &OnSceneLoading::loader).field("SPEED", &OnSceneLoading::SPEED);
}

void OnSceneLoading::OnEnable() {
    Events::instance().AddListener(this, &OnSceneLoading::OnUILoaded);
}

void OnSceneLoading::OnDisable() {
    Events::instance().RemoveListener(this, &OnSceneLoading::OnUILoaded);
}

void OnSceneLoading::Update() {
    if (!loaded_ && loader) {
        // The step ignores frame time: at the default 10 a full turn takes 36 frames.
        loader->Rotate(eng::Vector3(0, 0, SPEED));
    }
}

void OnSceneLoading::OnUILoaded(EventUILoaded&) {
    loaded_ = true;
    eng::Destroy(gameObject());
}
