#pragma once

#include <string>

namespace plat {
template <class R>
class XmlMap;
}  // namespace plat

// What one craft of a recipe consumes of one item (element "ingredient").
struct Ingredients {
    std::string item_name;
    int item_count = 0;

    static void xml(plat::XmlMap<Ingredients>& m);
};
