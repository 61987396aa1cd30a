/*
 * Keeps one roulette record in memory, tied to the path it was read from. instance() reads it on
 * first use or when the path has changed, and Add and Clear change the list and write it out at
 * once.
 */
#include "game/persistence/SaveRouletteDay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

namespace Veldrin::Save {

namespace {

// A function-local static is built on first call, so it does not depend on the initialisation
// order of other files.
std::unique_ptr<SaveRouletteDay>& held() {
    static std::unique_ptr<SaveRouletteDay> record;
    return record;
}

// The comma expression registers the hook during static initialisation; the constant itself
// carries no meaning.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { held().reset(); }), true);

void writeEmpty(const std::filesystem::path& path) {
    LoadSaveHelper::Save(path, SaveRouletteDay{}, SaveRouletteDay::xmlType);
}

}  // namespace

std::string SaveRouletteDay::Path() {
    return "data" + QualityManager::prefixScene() + "/rouletteDay";
}

SaveRouletteDay& SaveRouletteDay::instance() {
    std::unique_ptr<SaveRouletteDay>& record = held();
    const std::string path = Path();
    if (!record || record->path_ != path) {
        std::shared_ptr<SaveRouletteDay> read =
            LoadSaveHelper::LoadOrDefault<SaveRouletteDay>(path, Encipher::Yes, &writeEmpty);
        record = std::make_unique<SaveRouletteDay>(read ? *read : SaveRouletteDay{});
        record->path_ = path;
    }
    return *record;
}

void SaveRouletteDay::forget() {
    held().reset();
}

// Both values must match: a claim stored with until 100 does not count when asked for 200.
bool SaveRouletteDay::Has(const std::string& key, std::int64_t until) const {
    return std::any_of(Claims.begin(), Claims.end(), [&](const RouletteDayClaim& claim) {
        return claim.key == key && claim.until == until;
    });
}

void SaveRouletteDay::Add(const std::string& key, std::int64_t until) {
    // Dropping the older claim first keeps one entry per key.
    std::erase_if(Claims, [&](const RouletteDayClaim& claim) { return claim.key == key; });
    Claims.push_back(RouletteDayClaim{key, until});
    save();
}

void SaveRouletteDay::Clear(const std::string& key) {
    const auto before = Claims.size();
    std::erase_if(Claims, [&](const RouletteDayClaim& claim) { return claim.key == key; });
    if (Claims.size() != before) {
        save();
    }
}

void SaveRouletteDay::save() const {
    // Uses path_ rather than Path(), so the record returns to its own file even if the prefix has
    // changed since.
    LoadSaveHelper::SaveWithBackup(path_, *this, xmlType, Encipher::Yes);
}

}  // namespace Veldrin::Save
