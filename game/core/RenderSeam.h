#pragma once

// What the settings would hand to the renderer: the main camera's far clip, the shadow distance, the
// linear fog and the quality preset. There is no render layer yet, so they are kept here and read by
// whatever draws (and by tests); when cameras and fog arrive this is the one place to reroute.
struct RenderSeam {
    // False while no main camera is active (a teardown, the main menu); the far clip is then untouched.
    bool hasMainCamera = true;
    float farClipPlane = 1000;
    float shadowDistance = 150;
    bool fog = true;
    float fogStart = 0;
    float fogEnd = 1000;
    // The engine's quality preset in force (0, 1 or 2).
    int qualityLevel = 1;

    static RenderSeam& instance();

    // How much fog covers a point at `distance`: 0 clear to 1 fully fogged. An end at or before the
    // start is a wall of fog at the end, not a division by zero.
    static float fogAmount(float start, float end, float distance);
};
