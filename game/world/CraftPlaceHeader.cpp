/*
 * Builds the craft window's title from one station string, which forms part of both the text key
 * and the picture path.
 */
#include "game/world/CraftPlaceHeader.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/core/Localization.h"
#include "game/core/MyLoad.h"

ENGINE_REGISTER_COMPONENT(CraftPlaceHeader, eng::Component)

void CraftPlaceHeader::reflect(eng::Reflector& r) {
    r.field("PlaceImage", &CraftPlaceHeader::PlaceImage).field("PlaceName", &CraftPlaceHeader::PlaceName);
}

void CraftPlaceHeader::Show(const std::string& station) {
    if (PlaceName) {
        // For "Sawmill" the key is "#GameIconSawmillInfo" and the picture path below is
        // "UI/Craft/Icon_Sawmill".
        PlaceName->setText(Localization::GetText("#GameIcon" + station + "Info"));
    }
    gameObject()->SetActive(true);
    if (PlaceImage) {
        const std::string path = "UI/Craft/Icon_" + station;
        std::shared_ptr<eng::Sprite> sprite = MyLoad::sprite(path, true);
        // Falling back to the missing sprite keeps an earlier station's picture from staying on
        // screen.
        PlaceImage->setSprite(sprite ? sprite : eng::Sprite::missing(path));
    }
}

void CraftPlaceHeader::Hide() {
    gameObject()->SetActive(false);
}
