#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace eng {

class AudioSystem;

// Where the world is heard from: one, on the camera. Its object's position and orientation place
// the ear; with several active, the first is heard and the others are logged.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)

public:
    ~AudioListener() override;

    // The global volume of every sound, 0 to 1.
    static float volume();
    static void setVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::weak_ptr<AudioSystem> system_;
};

}  // namespace eng
