#include "engine/ui/UiDrawList.h"

#include "engine/core/Device.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/UISystem.h"

namespace eng {

void buildUiDrawList(UiDrawList& out, GlyphAtlas&) {
    out.clear();
    UISystem::instance().layoutIfDirty();
}

}  // namespace eng
