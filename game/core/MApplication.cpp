#include "game/core/MApplication.h"

#include "engine/core/Engine.h"
#include "game/services/MyAnalytics.h"

namespace {

std::unique_ptr<MApplication>& slot() {
    static std::unique_ptr<MApplication> application;
    return application;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { slot().reset(); }), true);

}  // namespace

MApplication* MApplication::instance() {
    return slot().get();
}

void MApplication::setInstance(std::unique_ptr<MApplication> application) {
    slot() = std::move(application);
}

void MApplication::OnApplicationQuit() {
    MyAnalytics::EndSession();
}
