/*
 * Looks up news texts in a dictionary built from a CSV table for one language. The first lookup
 * builds it and later ones reuse it until it is cleared, so a language change shows only after
 * Clear. The single instance sits in a slot that an engine reset hook empties; the next call then
 * makes a new one.
 */
#include "game/services/NewsLocalization.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/Localization.h"
#include "game/core/MyDebug.h"
#include "platform/text/Csv.h"

namespace {

std::unique_ptr<NewsLocalization>& slot() {
    static std::unique_ptr<NewsLocalization> instance;
    return instance;
}

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { slot().reset(); }), true);

// Null stands for a short row and an empty cell alike, so callers fall back the same way for both.
const std::string* cell(const std::vector<std::string>& line, std::size_t column) {
    return column < line.size() && !line[column].empty() ? &line[column] : nullptr;
}

}  // namespace

NewsLocalization& NewsLocalization::instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<NewsLocalization>();
    }
    return *s;
}

std::string NewsLocalization::GetText(const std::string& key) {
    return instance().getTextByKey(key);
}

std::string NewsLocalization::getTextByKey(const std::string& key) {
    if (!dictionary) {
        ParseCSVFile();
    }
    if (dictionary) {
        if (auto it = dictionary->find(key); it != dictionary->end()) {
            return it->second;
        }
    }
    return key;
}

void NewsLocalization::Clear() {
    instance().ClearDict();
}

void NewsLocalization::ClearDict() {
    dictionary.reset();
}

void NewsLocalization::ParseCSVFile() {
    // Empty until the next Clear when the table is missing: the news show their keys, reported once.
    dictionary.emplace();
    auto asset = eng::Resources::Load<eng::TextAsset>(PATH);
    if (!asset) {
        eng::Log::error(std::string("data error: ") + PATH + ": text table is missing");
        return;
    }
    const auto lines = plat::splitCsv(asset->text());
    if (lines.empty()) {
        return;
    }
    const std::string langName = Localization::LanguageName(Localization::instance().Lang);
    // Column 0 holds the keys. With three header cells, a language named in the last gives column
    // 2, and one the header lacks stays at 1.
    std::size_t column = 1;
    for (std::size_t i = 1; i < lines[0].size(); ++i) {
        if (lines[0][i] == langName) {
            column = i;
            break;
        }
    }
    for (std::size_t n = 1; n < lines.size(); ++n) {
        const auto& line = lines[n];
        const std::string* key = cell(line, 0);
        if (!key || (*key)[0] == '$') {
            continue;
        }
        const std::string* text = cell(line, column);
        if (!text) {
            text = cell(line, 1);
        }
        if (!text) {
            text = key;
        }
        // emplace keeps the row already there, so of two rows with one key the first wins and the
        // second is logged.
        if (!dictionary->emplace(*key, *text).second) {
            MyDebug::LogError("Dictionary ContainsKey " + *key + " " + *text);
        }
    }
    eng::Resources::UnloadUnusedAssets();
}
