#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UniqueObject;

// A collection of world pick-ups (the eggs of one species). The collecting itself arrives with the
// HUD; the count the saves keep is here.
class CollectingController : public eng::Component {
    ENGINE_COMPONENT(CollectingController)
public:
    // The egg collection of the region, set while its component lives; null otherwise.
    static inline CollectingController* NasatoceratopsEgg = nullptr;

    int currentCount = 0;
    // The collection's eggs in the world, by egg number; the map shows them.
    std::vector<eng::Ref<UniqueObject>> NasatoceratopsEggs;
    static constexpr int kCollectionId = 100011;
    static constexpr int maxCount = 20;

    // A gathered world object: counted when it is one of the collection's (the note arrives with the
    // HUD's collection display).
    void CheckCollection(const UniqueObject& object);

    void Awake() override;
    ~CollectingController() override;

    static void reflect(eng::Reflector& r);
};
