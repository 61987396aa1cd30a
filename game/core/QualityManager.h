#pragma once

#include <string>

// The chosen world type: the pixel world (isLow) adds "-Low" to scene names, the save folder and
// object templates.
class QualityManager {
public:
    static inline bool isLow = false;

    // "-Low" in the pixel world, else empty.
    static std::string prefixScene() { return isLow ? "-Low" : ""; }
};
