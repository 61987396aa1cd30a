#include "game/economy/PanelRoulette.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
std::optional<int> shownPage;
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { shownPage.reset(); }), true);
}  // namespace

void PanelRoulette::Show(int page) {
    shownPage = page;
    eng::Log::info("PanelRoulette.Show: page " + std::to_string(page) +
                   "; the roulette window is not in the game yet");
}

std::optional<int> PanelRoulette::lastPage() {
    return shownPage;
}
