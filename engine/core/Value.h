#pragma once

#include <string>
#include <variant>

namespace eng {

// An argument passed to a method called by name (Invoke, SendMessage, UI bindings, animation events).
using Value = std::variant<std::monostate, bool, int, float, std::string>;

}  // namespace eng
