#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace eng {
class Component;
}

// A part a window's content must supply: the field's name and whether the content set it.
using RequiredPart = std::pair<const char*, bool>;

// Warns once, naming them, when the content of `component` (of the component type `type`) leaves out
// parts it cannot work without; `effect` says what the player then misses. True when nothing is
// missing.
bool warnMissingParts(const eng::Component& component, const char* type,
                      std::initializer_list<RequiredPart> parts, const std::string& effect);
