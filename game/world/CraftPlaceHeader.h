#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// The title of the craft window at a station: the station's name and picture above the recipes.
class CraftPlaceHeader : public eng::Component {
    ENGINE_COMPONENT(CraftPlaceHeader)
public:
    static void reflect(eng::Reflector& r);

    eng::Ref<eng::Image> PlaceImage;
    eng::Ref<eng::Text> PlaceName;

    void Show(const std::string& station);
    void Hide();
};
