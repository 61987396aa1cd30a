/*
 * Keeps a running count of enables per type; countEnable adds to the type and each of its bases,
 * so enablesOf needs one lookup, with 0 for a type not counted yet.
 */
#include "engine/core/EnableCounts.h"

#include <unordered_map>

#include "engine/core/Reflection.h"

namespace eng {

namespace {
std::unordered_map<const TypeInfo*, std::uint64_t>& counts() {
    static std::unordered_map<const TypeInfo*, std::uint64_t> table;
    return table;
}
}  // namespace

std::uint64_t enablesOf(const TypeInfo& type) {
    auto found = counts().find(&type);
    return found == counts().end() ? 0 : found->second;
}

void detail::countEnable(const TypeInfo& type) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        ++counts()[t];
    }
}

}  // namespace eng
