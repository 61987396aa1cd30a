#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class UniqueObject;

// A collection of world pick-ups: the objects of one type id, counted up to a maximum.
struct Collection {
    std::string name;
    int id = 0;  // a world-object type id
    int maxCount = 0;
    int currentCount = 0;

    // Never beyond maxCount.
    void Add();
    bool IsComplete() const { return currentCount >= maxCount; }
};

// The region's egg collection; the count is kept with the player's saves.
class CollectingController : public eng::Component {
    ENGINE_COMPONENT(CollectingController)
public:
    // The region's collection, set while its component lives; null otherwise.
    static inline CollectingController* instance = nullptr;

    // Restored from the saved miscellaneous record when the component is made.
    Collection NasatoceratopsEgg;
    // The collection's eggs in the world, by egg number; the map shows them.
    std::vector<eng::Ref<UniqueObject>> NasatoceratopsEggs;

    static void reflect(eng::Reflector& r);

    // A used-up world object: counted when it is one of the collection's, and the HUD's note shows.
    void CheckCollection(const UniqueObject& object);

    void Awake() override;
    ~CollectingController() override;
};
