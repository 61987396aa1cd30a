#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng {
class Image;
class RectTransform;
class Slider;
}  // namespace eng

// The map page of the in-game menu: a picture of the main island with the player (turned with the
// heading), the bed, the grave and the collectable eggs, and a zoom slider. Only the player's marker
// follows every frame; the others are placed when the page is shown.
class PanelMap : public eng::Component {
    ENGINE_COMPONENT(PanelMap)
public:
    static void reflect(eng::Reflector& r);

    // The region whose player marker stands at StumpPosition: its floor is not on the map.
    static constexpr const char* kTreeCave = "Cave_Island_1_Tree";

    eng::Ref<eng::RectTransform> MapPlayer;
    eng::Ref<eng::RectTransform> Grave;
    eng::Ref<eng::RectTransform> Bed;
    // The template of an egg marker, cloned per egg beside it.
    eng::Ref<eng::RectTransform> Egg;
    std::vector<eng::Ref<eng::RectTransform>> Eggs;
    std::vector<eng::Ref<eng::Image>> EggIndicatorsImage;
    std::shared_ptr<eng::Sprite> EggActive;
    std::shared_ptr<eng::Sprite> EggRespawn;
    bool EggFirstTime = true;
    eng::Ref<eng::RectTransform> Content;
    eng::Ref<eng::Slider> Zoom;

    float mapLenght = 350;
    float realLength = 1300;
    float mapToReal = 0;
    float mapScale = 1;
    eng::Vector2 StumpPosition{57, -61};
    bool isInit = false;

    // The map point of a world position; the height is ignored.
    eng::Vector2 realToMap(eng::Vector3 world) const { return {world.x * mapToReal, world.z * mapToReal}; }

    void Init();
    void ZoomValueChange();
    // Places the bed, grave, player and egg markers.
    void Refresh();
    void UpdatePlayer();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    // A point marker: shown at the map point of `at` (StumpPosition in a cave region), or hidden at
    // (0, 0) when `at` is the zero vector.
    void placePoint(eng::RectTransform* marker, eng::Vector3 at, const std::string& region);
    void placeEggs();
    // Marker i, made from the template when it does not exist yet; null without a template.
    eng::RectTransform* eggMarker(std::size_t i);
};
