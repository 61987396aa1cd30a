#pragma once

#include <cstdint>

namespace eng {

struct TypeInfo;

// How many times a component of the type, or of a type derived from it, has been enabled in this
// run: a search of the loaded scenes that found none of a type stays true while this is unchanged.
std::uint64_t enablesOf(const TypeInfo& type);

namespace detail {
// The engine counts each OnEnable here.
void countEnable(const TypeInfo& type);
}  // namespace detail

}  // namespace eng
