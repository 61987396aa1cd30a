#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FieldInput.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace eng {

struct TypeInfo;

// The parsed form of scene and template documents, before any object exists.
struct ComponentDesc {
    std::string type;
    const TypeInfo* info = nullptr;
    bool enabled = true;
    int line = 0;
    std::vector<std::pair<std::string, FieldInput>> fields;
};

struct ObjectDesc {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string file;  // the document it came from, for messages
    int line = 0;
    int scopeRoot = -1;  // >= 0: references in this scope are relative to this object
};

// Reference paths resolve within a scope: scope 0 of a scene starts at its root objects; scope 0 of a
// template, and the scope of each placed template, starts at that template's root object.
// Templates that each place a template several times multiply: a few small files could otherwise ask
// for millions of objects (and the memory for them) before anything is built.
inline constexpr int kDocumentObjectLimit = 100000;

struct DocumentDesc {
    std::string file;
    bool isTemplate = false;
    std::vector<ObjectDesc> roots;
    int scopeCount = 1;
    int height = 0;  // object levels, counting those of the templates placed; at most kXmlDepthLimit
    int objects = 0;  // objects it builds, those of the templates placed included; at most kDocumentObjectLimit
};

// Reads a document; on failure returns null and sets `error` to "file:line: message".
std::shared_ptr<const DocumentDesc> parseDocument(const std::string& file, const std::string& text,
                                                  bool isTemplate, std::string& error);

}  // namespace eng
