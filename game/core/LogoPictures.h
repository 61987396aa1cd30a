#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Sprite;
}  // namespace eng

// The logo pictures of each store market, kept in the first scene for its layout; nothing reads them
// at run time.
class LogoPictures : public eng::Component {
    ENGINE_COMPONENT(LogoPictures)
public:
    static void reflect(eng::Reflector& r);

    std::shared_ptr<eng::Sprite> googleLogo;
    std::shared_ptr<eng::Sprite> amazonLogo;
    std::shared_ptr<eng::Sprite> iosLogo;
};
