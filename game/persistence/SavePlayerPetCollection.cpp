#include "game/persistence/SavePlayerPetCollection.h"

#include "engine/core/Log.h"
#include "game/animals/PlayerPetCollection.h"

SavePlayerPetCollection::SavePlayerPetCollection(const PlayerPetCollection& collection)
    : pets(collection.pets) {}

std::shared_ptr<PlayerPetCollection> SavePlayerPetCollection::GetCollection() const {
    auto collection = std::make_shared<PlayerPetCollection>();
    if (pets) {
        collection->pets = pets;
    } else {
        // A saved file can hold the table as nil; the player then starts with no tamed species.
        eng::Log::warning("SavePlayerPetCollection: the saved record has no table of tamed pets");
    }
    return collection;
}
