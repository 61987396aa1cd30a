/*
 * Loads a news entry's picture and opens its link, with HasLink deciding whether the address may
 * reach the device.
 */
#include "game/services/News.h"

#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/MyLoad.h"

std::shared_ptr<eng::Sprite> News::GetIcon() const {
    // Without this test an empty name would ask for a sprite at the bare folder path.
    if (ImagePath.empty()) {
        return nullptr;
    }
    return MyLoad::sprite(kIconFolder + ImagePath, false);
}

bool News::HasLink() const {
    return eng::Device::isWebLink(Link);
}

void News::OpenLink() const {
    if (!HasLink()) {
        eng::Log::warning("news \"" + Name + "\": its link \"" + Link +
                          "\" is not a web link; nothing opens");
        return;
    }
    eng::Engine::instance().device().openURL(Link);
}
