/*
 * Holds the player's pose as one XML record, together with the static calls that load and save it.
 * The instance is plain data; the path and the default record come from the static side.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/persistence/SerializableQuaternion.h"
#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// Where the player character stands and which way it faces.
class SavePlayerPosition {
public:
    SerializableVector3 playerPosition;
    SerializableQuaternion playerRotation;

    static constexpr const char* xmlType = "player_position";

    static void xml(plat::XmlMap<SavePlayerPosition>& m) {
        m.element("player_position", &SavePlayerPosition::playerPosition);
        m.element("player_rotation", &SavePlayerPosition::playerRotation);
    }

    // data{P}/player_position
    static std::string Path();
    // Writes a default-constructed pose to `path`; LoadFromPersistentData hands this function to
    // the loader as its source of a default.
    static void NewTestCollections(const std::filesystem::path& path);
    static std::shared_ptr<SavePlayerPosition> LoadFromPersistentData();
    static void SaveCurrentPosition(const SavePlayerPosition& position);
};

}  // namespace Veldrin::Save
