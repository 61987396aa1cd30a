#include "game/core/SpriteLoader.h"

#include "engine/core/GameObject.h"
#include "game/core/MyLoad.h"

ENGINE_REGISTER_COMPONENT(SpriteLoader, eng::Component)

namespace {

// The image widget is looked up by its registered name so this works whether or not the UI kit is linked.
eng::Component* findImage(const eng::GameObject& object) {
    const eng::TypeInfo* imageType = eng::TypeRegistry::instance().find("Image");
    if (!imageType) {
        return nullptr;
    }
    for (const auto& c : object.components()) {
        if (!c->destroyRequested() && c->typeInfo().isA(*imageType)) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace

void SpriteLoader::reflect(eng::Reflector& r) {
    r.field("path", &SpriteLoader::path);
}

void SpriteLoader::OnEnable() {
    if (!imgIsInit) {
        imgIsInit = true;
        img = eng::Ref<eng::Component>(findImage(*gameObject()));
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
