#pragma once

#include <memory>
#include <vector>

#include "game/persistence/SavePlayerItems.h"
#include "game/persistence/SerializableVector3.h"
#include "platform/xml/XmlSerializer.h"

// One item container: a loot bag on the ground, or the contents of a placed chest.
class DropBox {
public:
    int id = 0;  // the loot bag's id, or the chest's building id
    SerializableVector3 position;
    std::vector<std::shared_ptr<SavePlayerItems>> items;

    static constexpr const char* xmlType = "DropBox";
    static void xml(plat::XmlMap<DropBox>& m) {
        m.element("id", &DropBox::id);
        m.element("position", &DropBox::position);
        m.wrappedList("items", &DropBox::items, "SavePlayerItems");
    }
};
