#pragma once

#include <cstdint>

#include "platform/xml/XmlSerializer.h"

// A world object that is gone for a while: it comes back when the play-time counter reaches `time`.
class ResourceDespawed {
public:
    int id = 0;             // the world object's unique id
    std::int64_t time = 0;  // play-time counter value (s) at which it returns; 0 = never

    ResourceDespawed() = default;
    ResourceDespawed(int rId, std::int64_t rTime) : id(rId), time(rTime) {}

    friend bool operator==(const ResourceDespawed&, const ResourceDespawed&) = default;

    static constexpr const char* xmlType = "despawned_res";
    static void xml(plat::XmlMap<ResourceDespawed>& m) {
        m.attribute("id", &ResourceDespawed::id);
        m.attribute("time", &ResourceDespawed::time);
    }
};
