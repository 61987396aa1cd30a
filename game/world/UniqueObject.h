#pragma once

// Base of persistent world objects. It becomes a scene component once the engine's component
// base is in; until then it carries just the two ids the events need.
class UniqueObject {
public:
    virtual ~UniqueObject() = default;
    int typeId = 0;
    int uniqueId = 0;
};
