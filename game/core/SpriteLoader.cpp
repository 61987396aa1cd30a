#include "game/core/SpriteLoader.h"

#include "engine/core/GameObject.h"
#include "game/core/MyLoad.h"

ENGINE_REGISTER_COMPONENT(SpriteLoader, eng::Component)

void SpriteLoader::reflect(eng::Reflector& r) {
    r.field("path", &SpriteLoader::path);
}

void SpriteLoader::OnEnable() {
    if (!imgIsInit) {
        imgIsInit = true;
        // Found by its registered name so this works whether or not the UI kit is linked.
        img = eng::Ref<eng::Component>(gameObject()->GetComponent("Image"));
    }
    sprite = MyLoad::sprite(path, false);
    if (img) {
        img->setField("sprite", path);
    }
}

void SpriteLoader::OnDisable() {
    sprite = nullptr;
    if (img) {
        img->setField("sprite", "");
    }
}
