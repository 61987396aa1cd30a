#pragma once

#include <memory>

// The application object: one for the process, not a scene object. Its creation (frame rate, analytics
// session, store, language, volumes) comes later; until then nothing creates it and `instance` is null.
class MApplication {
public:
    virtual ~MApplication() = default;

    // The application object, or null while none was made.
    static MApplication* instance();
    // Installs the object (the start-up path, or a test); replaces an earlier one.
    static void setInstance(std::unique_ptr<MApplication> application);

    // Nothing to do yet; the player model calls it when it is first made.
    void Init() {}

    // Called by the main-thread queue's component when the application quits.
    virtual void OnApplicationQuit();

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

private:
    // The camera's far clip goes through the island root's view-distance component, which comes with
    // the region scenes; until it exists the switches leave the camera alone. Restore means the
    // stored view distance.
    enum class FarClip { Pause, FullMenu, Restore };
    static void setFarClipThroughIsland(FarClip clip);
};
