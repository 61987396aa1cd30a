#pragma once

#include <string>

// A drop entry of a resource or creature: an item name and how many.
struct ResourceAddItem {
    std::string name;
    int count = 0;
};
