#pragma once

namespace eng {

// The quality preset in force and how far shadows reach. One per engine (QualitySettings::current()).
struct QualitySettings {
    // The presets: 0 saves energy, 1 is the middle, 2 draws shadows.
    static constexpr int kLevels = 3;

    int level = 1;
    float shadowDistance = 150;

    static QualitySettings& current();
    // Kept within the presets; a level outside them is logged and the nearest one taken.
    void setLevel(int value);
};

}  // namespace eng
