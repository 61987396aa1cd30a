#pragma once

#include <string>
#include <utility>

// One named parameter of a custom analytics event; every value travels as text.
class DevToDevParam {
public:
    DevToDevParam(std::string key, int value) : key(std::move(key)), value(std::to_string(value)) {}
    DevToDevParam(std::string key, std::string value) : key(std::move(key)), value(std::move(value)) {}

    std::string key;
    std::string value;

    bool operator==(const DevToDevParam&) const = default;
};
