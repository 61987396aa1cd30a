#pragma once

// The game's handle on the engine's render state for code that only asks whether a main camera is
// there and sets the quality preset; both read and write the engine's own settings.
struct RenderSeam {
    // True while an enabled camera tagged "MainCamera" is active (false in a teardown, in the menu).
    struct MainCamera {
        explicit operator bool() const;
    } hasMainCamera;

    // The engine's quality preset in force (0, 1 or 2).
    struct QualityLevel {
        operator int() const;
        QualityLevel& operator=(int level);
    } qualityLevel;

    static RenderSeam& instance();
};
