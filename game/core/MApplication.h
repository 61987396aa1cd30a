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
};
