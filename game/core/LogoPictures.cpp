/*
 * Registers the component and exposes its three sprite fields to the reflector by name.
 */
#include "game/core/LogoPictures.h"

#include "engine/ui/Graphic.h"

ENGINE_REGISTER_COMPONENT(LogoPictures, eng::Component)

void LogoPictures::reflect(eng::Reflector& r) {
    r.field("googleLogo", &LogoPictures::googleLogo)
        .field("amazonLogo", &LogoPictures::amazonLogo)
        .field("iosLogo", &LogoPictures::iosLogo);
}
