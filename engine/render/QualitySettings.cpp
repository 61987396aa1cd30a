/*
 * Reaches the quality settings held by the render system and keeps a requested level within the
 * presets.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

QualitySettings& QualitySettings::current() {
    return RenderSystem::instance().quality();
}

void QualitySettings::setLevel(int value) {
    // With three levels, 7 becomes 2 and -1 becomes 0.
    const int clamped = std::clamp(value, 0, kLevels - 1);
    if (clamped != value) {
        Log::warning("quality: there is no level " + std::to_string(value) + "; taking " +
                     std::to_string(clamped));
    }
    level = clamped;
}

}  // namespace eng
