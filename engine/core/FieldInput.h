#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace eng {

class GameObject;

// One method call stored in content (a button's click, an animation event target).
struct CallDesc {
    std::string targetPath;  // object path within the document; empty = the owning object
    std::string component;   // component type name on the target
    std::string method;
    Value argument;
    int line = 0;
    int scope = 0;
};

// A field value as content gives it: a text, a reference by path, a list of items or stored calls.
struct FieldInput {
    std::string value;
    std::optional<std::string> ref;
    std::vector<FieldInput> items;
    bool isList = false;
    std::vector<CallDesc> calls;
    std::string file;  // the document it is written in: an override lives in the placing one
    int line = 0;
    int scope = 0;  // the document scope its reference paths are written in
};

// Resolves a reference path of the document being built; null when nothing is there.
using RefResolver = std::function<GameObject*(const std::string& path)>;

}  // namespace eng
