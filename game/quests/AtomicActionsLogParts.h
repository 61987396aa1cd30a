#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Incendent {

// How many records of each save slot one part of the stored action log holds.
class AtomicActionsLogPart {
public:
    int Slot0 = 0;
    int Slot1 = 0;
    int Slot2 = 0;

    static constexpr const char* xmlType = "part";
    static void xml(plat::XmlMap<AtomicActionsLogPart>& m) {
        m.attribute("slot0", &AtomicActionsLogPart::Slot0);
        m.attribute("slot1", &AtomicActionsLogPart::Slot1);
        m.attribute("slot2", &AtomicActionsLogPart::Slot2);
    }

    std::array<std::size_t, 3> counts() const;
    static AtomicActionsLogPart of(const std::array<std::size_t, 3>& counts);
};

// The parts of the stored action log, oldest first. The first part is atomicActionsLog.xml itself,
// part i is atomicActionsLogPart{i}.xml; each slot's list is its records in all parts, in order. A
// commit writes only the records logged since the last one, as a new part, into the save generation
// with this list; small parts merge as they grow, so there are never many.
class AtomicActionsLogParts {
public:
    std::vector<AtomicActionsLogPart> Parts;

    static constexpr const char* xmlType = "atomic_actions_log_parts";
    static constexpr const char* kFile = "atomicActionsLogParts";
    static void xml(plat::XmlMap<AtomicActionsLogParts>& m) {
        m.flatList("part", &AtomicActionsLogParts::Parts);
    }
};

}  // namespace Veldrin::Incendent
