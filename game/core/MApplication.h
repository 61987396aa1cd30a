#pragma once

#include <memory>

#include "engine/math/Vector3.h"

// The application object: one for the process, not a scene object. The first read of `instance`
// makes it and runs the start-up settings (frame rate, screen sleep, time scale, analytics, language,
// volumes) once; later reads return the same object.
class MApplication {
public:
    MApplication() = default;
    virtual ~MApplication() = default;
    MApplication(const MApplication&) = delete;
    MApplication& operator=(const MApplication&) = delete;

    // The application object, made and initialised on the first read.
    static MApplication* instance();
    // Installs an object without running the start-up settings (tests); replaces an earlier one.
    static void setInstance(std::unique_ptr<MApplication> application);

    // Nothing to do; the player model calls it when it is first made, which makes the object.
    void Init() {}

    // Called by the main-thread queue's component when the application quits.
    virtual void OnApplicationQuit();

    // The middle of the screen in whole pixels, z 0; the building placement casts its ray through it.
    // Follows resizes of the window.
    eng::Vector3 ScreenCenter;

    // True while the time scale is 0. Pausing stops game time and pauses the sound effects that are
    // not interface sounds; resuming plays those again. Music is not paused.
    static bool pause();
    static void pause(bool value);
    // Whether a full-screen panel is open.
    static bool fullMenu();
    static void fullMenu(bool value);

    // The far clip distances of the main camera while paused and while a full-screen panel is open.
    static constexpr float kPauseFarClip = 20;
    static constexpr float kFullMenuFarClip = 5;
    static constexpr int kTargetFrameRate = 30;

    // Half the size by whole-pixel division; a size of zero or less leaves the centre as it was.
    void UpdateScreenCenter(int width, int height);

private:
    void initialise();

    // The camera's far clip goes through the island root's view-distance component; without a region
    // scene or a main camera the switches leave the camera alone. Restore means the stored view distance.
    enum class FarClip { Pause, FullMenu, Restore };
    static void setFarClipThroughIsland(FarClip clip);
};
