#pragma once

// A position as saved records hold it.
struct SerializableVector3 {
    float x = 0;
    float y = 0;
    float z = 0;
};
