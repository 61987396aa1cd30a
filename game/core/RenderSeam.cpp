/*
 * Forwards the main camera check and the quality preset to the engine on each use, so nothing is
 * cached here and a read after an assignment asks the engine again.
 */
#include "game/core/RenderSeam.h"

#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"

RenderSeam& RenderSeam::instance() {
    static RenderSeam seam;
    return seam;
}

RenderSeam::MainCamera::operator bool() const {
    return eng::Camera::main() != nullptr;
}

RenderSeam::QualityLevel::operator int() const {
    return eng::QualitySettings::current().level;
}

RenderSeam::QualityLevel& RenderSeam::QualityLevel::operator=(int level) {
    eng::QualitySettings::current().setLevel(level);
    return *this;
}
