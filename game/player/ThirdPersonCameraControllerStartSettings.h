#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace eng {
class GameObject;
}

// The camera's opening move at the start of a new game: the camera glides to its place while the
// pivot turns to the avatar's heading.
class ThirdPersonCameraControllerStartSettings {
public:
    // Turned by the move.
    eng::Ref<eng::GameObject> cameraPivot;
    // Moved by the move, in its parent's space.
    eng::Ref<eng::GameObject> cameraMain;
    float time = 1;
    eng::Vector3 cameraStartRotation;
    // Not read: the move ends at the avatar's heading.
    eng::Vector3 cameraEndRotation;
    eng::Vector3 cameraStartPos;
    eng::Vector3 cameraEndPos;

    // Plays the move (game time); `done` runs when the pivot has turned, at once without a pivot.
    void StartRotation(std::function<void()> done);
    // The pose the move starts from.
    void SetStartPos();
};

// Scene data: <field name="settings" value="time=2 cameraStartPos=0,6,-12 cameraEndPos=0,1.3,-2.7">
// <item value="cameraPivot" ref="."/><item value="cameraMain" ref="Main Camera"/></field>.
template <>
struct eng::FieldTraits<ThirdPersonCameraControllerStartSettings> {
    static constexpr const char* typeName = "camera start settings";
    static bool parse(const FieldInput& in, ThirdPersonCameraControllerStartSettings& out,
                      const RefResolver& resolver, std::string& error);
    static std::string format(const ThirdPersonCameraControllerStartSettings& value);
};
