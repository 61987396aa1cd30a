/*
 * Places the markers of the player, bed, grave and eggs on a map that can be zoomed. The first
 * Refresh runs Init, which works out the ratio of map length to world length that a marker's
 * position depends on. Each time the panel is enabled Refresh places everything, and after that
 * Update moves only the player. The bed, grave and eggs therefore keep their places until the next
 * Refresh.
 */
#include "game/world/PanelMap.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MathFields.h"
#include "engine/core/Transform.h"
#include "engine/fx/Tween.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiTweens.h"
#include "game/player/CollectingController.h"
#include "game/player/MyPlayer.h"
#include "game/player/UserControlPerson.h"
#include "game/world/SceneIsland.h"
#include "game/world/UniqueObject.h"

ENGINE_REGISTER_COMPONENT(PanelMap, eng::Component)

namespace {
constexpr float kEggFadeSeconds = 1.5f;

void setScale(eng::RectTransform* rect, float scale) {
    if (rect) {
        // Only the two axes of the picture are scaled; depth stays at 1.
        rect->transform()->setLocalScale({scale, scale, 1});
    }
}
}  // namespace

void PanelMap::reflect(eng::Reflector& r) {
    r.field("MapPlayer", &PanelMap::MapPlayer)
        .field("Grave", &PanelMap::Grave)
        .field("Bed", &PanelMap::Bed)
        .field("Egg", &PanelMap::Egg)
        .field("Eggs", &PanelMap::Eggs)
        .field("EggIndicatorsImage", &PanelMap::EggIndicatorsImage)
        .field("EggActive", &PanelMap::EggActive)
        .field("EggRespawn", &PanelMap::EggRespawn)
        .field("EggFirstTime", &PanelMap::EggFirstTime)
        .field("Content", &PanelMap::Content)
        .field("Zoom", &PanelMap::Zoom)
        .field("mapLenght", &PanelMap::mapLenght)
        .field("realLength", &PanelMap::realLength)
        .field("mapToReal", &PanelMap::mapToReal)
        .field("mapScale", &PanelMap::mapScale)
        .field("StumpPosition", &PanelMap::StumpPosition)
        .field("isInit", &PanelMap::isInit);
    r.method("ZoomValueChange", &PanelMap::ZoomValueChange);
}

void PanelMap::Init() {
    if (realLength > 0) {
        // The ratio is map units per world unit: a mapLenght of 1000 over a realLength of 500
        // gives 2. Zero and negative lengths take the other branch, which avoids dividing by zero.
        mapToReal = mapLenght / realLength;
    } else {
        eng::Log::warning("PanelMap: realLength " + std::to_string(realLength) +
                          " is not above 0; the markers stay at the map's origin");
        mapToReal = 0;
    }
    // This is set after a bad length too, so Refresh does not call Init again and the warning is
    // not repeated at each opening.
    isInit = true;
    ZoomValueChange();
}

void PanelMap::ZoomValueChange() {
    // Without a slider, mapScale keeps the value it already has and is still applied to the
    // content.
    if (Zoom) {
        mapScale = Zoom->value();
    }
    setScale(Content.get(), mapScale);
}

void PanelMap::OnEnable() {
    Refresh();
}

void PanelMap::OnDisable() {
    eng::Resources::UnloadUnusedAssets();
}

void PanelMap::Update() {
    UpdatePlayer();
}

void PanelMap::Refresh() {
    if (!isInit) {
        Init();
    }
    const MyPlayer& player = MyPlayer::instance();
    placePoint(Bed.get(), player.bedPosition, player.bedRegion);
    placePoint(Grave.get(), player.diePosition, player.dieRegion);
    UpdatePlayer();
    placeEggs();
}

void PanelMap::placePoint(eng::RectTransform* marker, eng::Vector3 at, const std::string& region) {
    if (!marker) {
        return;
    }
    // A position of exactly zero stands for no point, so the marker is hidden and put back at the
    // origin.
    if (at == eng::Vector3()) {
        marker->gameObject()->SetActive(false);
        marker->setAnchoredPosition({0, 0});
        return;
    }
    marker->gameObject()->SetActive(true);
    // A region with "Cave" anywhere in its name does not use its own coordinates; the marker goes
    // to the fixed StumpPosition instead.
    marker->setAnchoredPosition(region.find("Cave") != std::string::npos ? StumpPosition : realToMap(at));
}

void PanelMap::UpdatePlayer() {
    const UserControlPerson* avatar = UserControlPerson::instance();
    if (!MapPlayer || !avatar) {
        return;
    }
    MapPlayer->setAnchoredPosition(SceneIsland::CurrentRegion() == kTreeCave ? StumpPosition
                                                                             : realToMap(avatar->position()));
    const float heading = avatar->rotation().eulerAngles().y;
    // The heading is subtracted, so the marker's angle falls as the heading grows: heading 0 gives
    // 270, 90 gives 180, and 270 gives 0, the picture as drawn.
    MapPlayer->transform()->setLocalRotation(eng::Quaternion::euler(0, 0, 270 - heading));
}

// Returns the marker at an index, cloning the template when there is none. The index must not
// exceed the size of Eggs: a new marker is appended, and it lands at the right index only because
// placeEggs asks for them in rising order.
eng::RectTransform* PanelMap::eggMarker(std::size_t i) {
    if (i < Eggs.size() && Eggs[i]) {
        return Eggs[i].get();
    }
    if (!Egg) {
        eng::Log::warning("PanelMap: no egg marker template; the eggs are not shown");
        return nullptr;
    }
    eng::Transform* parent = Egg->transform()->parent();
    eng::GameObject* made = eng::Instantiate(*Egg->gameObject(), parent);
    auto* rect = made ? made->GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) {
        return nullptr;
    }
    auto* image = made->GetComponent<eng::Image>();
    if (EggFirstTime && image) {
        // The image is made transparent before the marker is activated, so it does not appear at
        // full strength before the fade starts.
        image->color = eng::Color(1, 1, 1, 0);
    }
    made->SetActive(true);
    made->transform()->setLocalScale(Egg->transform()->localScale());
    if (EggFirstTime && image) {
        eng::UiTweens::Fade(*image, 1, kEggFadeSeconds).SetUpdate(eng::TimeKind::Real);
    }
    if (i < Eggs.size()) {
        // The marker at this index was destroyed with its page's objects: made again in its place.
        Eggs[i] = eng::Ref<eng::RectTransform>(rect);
        EggIndicatorsImage[i] = eng::Ref<eng::Image>(image);
    } else {
        Eggs.emplace_back(rect);
        EggIndicatorsImage.emplace_back(image);
    }
    return rect;
}

void PanelMap::placeEggs() {
    // Only the live collection of the region now loaded: none in a region without one.
    const CollectingController* collection = CollectingController::instance;
    std::size_t count = 0;
    if (collection) {
        // The two lists are read by the same index, so they are brought to equal length before
        // eggMarker writes to either of them.
        EggIndicatorsImage.resize(Eggs.size());
        for (const eng::Ref<UniqueObject>& egg : collection->NasatoceratopsEggs) {
            const UniqueObject* object = egg.get();
            if (!object) {
                // An egg that is gone does not raise the count, so markers stay packed: with the
                // second of three eggs missing, the others use markers 0 and 1.
                continue;
            }
            eng::RectTransform* marker = eggMarker(count);
            if (!marker) {
                // Stopping at the first failure keeps the missing-template warning to one per
                // Refresh.
                break;
            }
            marker->gameObject()->SetActive(true);
            marker->setAnchoredPosition(realToMap(object->transform()->position()));
            if (eng::Image* image = EggIndicatorsImage[count].get()) {
                image->setSprite(object->thisState != UniqueObject::ResourceState::RESPAWN ? EggActive
                                                                                           : EggRespawn);
            }
            ++count;
        }
        // Cleared only when there was a collection, so opening the map in a region without one
        // does not use up the first fade-in.
        EggFirstTime = false;
    }
    // Surplus markers are hidden and kept for reuse: with five markers and three eggs, 3 and 4 are
    // switched off. Without a collection the count is 0 and all of them are hidden.
    for (std::size_t i = count; i < Eggs.size(); ++i) {
        if (Eggs[i]) {
            Eggs[i]->gameObject()->SetActive(false);
        }
    }
}
