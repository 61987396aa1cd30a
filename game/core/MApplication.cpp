#include "game/core/MApplication.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/MySound.h"
#include "game/services/MyAnalytics.h"

namespace {

std::unique_ptr<MApplication>& slot() {
    static std::unique_ptr<MApplication> application;
    return application;
}

bool& fullMenuFlag() {
    static bool open = false;
    return open;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] {
                                                   slot().reset();
                                                   fullMenuFlag() = false;
                                               }),
                                               true);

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

bool MApplication::pause() {
    return eng::Time::timeScale() == 0;
}

void MApplication::pause(bool value) {
    eng::Time::setTimeScale(value ? 0.0f : 1.0f);
    if (value) {
        setFarClipThroughIsland(FarClip::Pause);
        MySound::pauseAll();
    } else {
        setFarClipThroughIsland(FarClip::Restore);
        MySound::resumeAll();
    }
}

bool MApplication::fullMenu() {
    return fullMenuFlag();
}

void MApplication::fullMenu(bool value) {
    fullMenuFlag() = value;
    setFarClipThroughIsland(value ? FarClip::FullMenu : FarClip::Restore);
}

void MApplication::setFarClipThroughIsland(FarClip) {}
