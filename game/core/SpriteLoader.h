#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"

// Puts the sprite at `path` on its object's image while enabled and takes it off while disabled, so the
// picture can be released while hidden.
class SpriteLoader : public eng::Component {
    ENGINE_COMPONENT(SpriteLoader)
public:
    std::string path;
    // The sprite shown now; none while disabled.
    std::shared_ptr<eng::Sprite> sprite;

    static void reflect(eng::Reflector& r);
    void OnEnable() override;
    void OnDisable() override;

private:
    // The object's component of type "Image", found by type name.
    eng::Ref<eng::Component> img;
    bool imgIsInit = false;
};
