#include "game/animals/DinoBase.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/Localization.h"
#include "platform/text/Csv.h"

namespace {

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { DinoBase::instance() = DinoBase{}; }), true);

// A cell that is missing from a short row reads as empty.
const std::string* cell(const std::vector<std::string>& row, std::size_t column) {
    return column < row.size() && !row[column].empty() ? &row[column] : nullptr;
}

}  // namespace

DinoBase& DinoBase::instance() {
    static DinoBase base;
    return base;
}

std::string DinoBase::GetText(const std::string& key) {
    DinoBase& base = instance();
    if (!base._dictionary) {
        base.Read();
    }
    const auto it = base._dictionary->find(key);
    return it != base._dictionary->end() ? it->second : key;
}

void DinoBase::Clear() {
    instance().ClearDict();
}

void DinoBase::ClearDict() {
    _dictionary.reset();
}

void DinoBase::Read() {
    _dictionary.emplace();
    // A packaging fault: said once, then every text shows its key.
    if (warnedMissing_) {
        return;
    }
    const auto asset = eng::Resources::Load<eng::TextAsset>(PATH);
    if (!asset) {
        warnedMissing_ = true;
        eng::Log::error(std::string("data error: ") + PATH + ": text table is missing");
        return;
    }
    const auto rows = plat::splitCsv(asset->text());
    if (rows.empty()) {
        return;
    }
    const std::string language = Localization::LanguageName(Localization::instance().Lang);
    std::size_t column = 1;
    for (std::size_t i = 1; i < rows[0].size(); ++i) {
        if (rows[0][i] == language) {
            column = i;
            break;
        }
    }
    for (std::size_t n = 1; n < rows.size(); ++n) {
        const auto& row = rows[n];
        const std::string* key = cell(row, 0);
        // A blank line (the table's last one, say) has no key to give.
        if (!key || key->front() == '$') {
            continue;
        }
        const std::string* text = cell(row, column);
        if (!text) {
            text = cell(row, 1);
        }
        if (!text) {
            text = key;
        }
        if (!_dictionary->emplace(*key, *text).second) {
            // A content fault, said in every build; the first text stays.
            eng::Log::error(std::string("data error: ") + PATH + ":" + std::to_string(n + 1) +
                            ": Dictionary ContainsKey " + *key + " " + *text);
        }
    }
    eng::Resources::UnloadUnusedAssets();
}
