/*
 * Keeps the texts of the current language in one dictionary and looks them up by key. SetLanguage
 * picks the language, empties the dictionary, fills it from the two text tables and then raises an
 * event. Lookups go through a shared instance created on first use, and a key without a text is
 * returned as its own text.
 */
#include "game/core/Localization.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/core/Events.h"
#include "game/core/LanguageHelper.h"
#include "game/core/MyDebug.h"
#include "game/core/MyGameManager.h"
#include "game/core/SystemEvents.h"
#include "platform/text/Csv.h"

namespace {

std::unique_ptr<Localization>& slot() {
    static std::unique_ptr<Localization> instance;
    return instance;
}

// The reset destroys the instance, so a reference from instance() must not be kept across it; the
// next call creates a new one.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { slot().reset(); }), true);

// Folds only the letters A to Z, which is enough for language codes; other bytes must match
// exactly.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A missing column and an empty cell both give null, so short lines need no check by the caller.
const std::string* cell(const std::vector<std::string>& line, std::size_t column) {
    return column < line.size() && !line[column].empty() ? &line[column] : nullptr;
}

}  // namespace

Localization& Localization::instance() {
    auto& s = slot();
    if (!s) {
        s = std::make_unique<Localization>();
    }
    return *s;
}

std::string Localization::GetText(const std::string& key) {
    return instance().getTextByKey(key);
}

std::string Localization::getTextByKey(const std::string& key) const {
    if (dictionary) {
        if (auto it = dictionary->find(key); it != dictionary->end()) {
            return it->second;
        }
    }
    return key;
}

bool Localization::HasText(const std::string& key) {
    const Localization& self = instance();
    return self.dictionary && self.dictionary->contains(key);
}

std::string Localization::LanguageName(LocalizationLanguage language) {
    for (const auto& [name, value] : eng::EnumNames<LocalizationLanguage>::entries) {
        if (value == language) {
            return std::string(name);
        }
    }
    return "EN";
}

void Localization::SetLanguage(std::string language, bool saveLang) {
    if (language.empty()) {
        language = LanguageHelper::Get2LetterISOCodeFromSystemLanguage();
    }
    Lang = LocalizationLanguage::EN;
    for (const auto& [name, value] : eng::EnumNames<LocalizationLanguage>::entries) {
        if (equalsIgnoringCase(name, language)) {
            Lang = value;
            break;
        }
    }
    if (dictionary) {
        dictionary->clear();
    } else {
        dictionary.emplace();
    }
    // The order matters for a key found in both tables: the first text read stays.
    ReadDocument(PATH_TO_LOCALIZATION);
    ReadDocument(PATH_TO_QUESTS);
    eng::Resources::UnloadUnusedAssets();
    if (saveLang) {
        // Saves the code that was asked for, even when no known language matched and Lang fell
        // back to EN.
        MyGameManager::language(language);
    }
    // Raised last, when the dictionary already holds the new texts.
    EventSetLang record;
    Events::instance().Raise(record);
}

// Needs the dictionary to exist; SetLanguage creates it before calling.
void Localization::ReadDocument(const char* path) {
    auto asset = eng::Resources::Load<eng::TextAsset>(path);
    if (!asset) {
        // A packaging fault: the other table still loads, and the texts of this one show their keys.
        eng::Log::error(std::string("data error: ") + path + ": text table is missing");
        return;
    }
    const auto lines = plat::splitCsv(asset->text());
    if (lines.empty()) {
        return;
    }
    const std::string langName = LanguageName(Lang);
    // Column 0 holds the keys. A language without a column in the header line uses column 1.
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
        // Lines without a key, or with a key starting with '$', are skipped.
        if (!key || (*key)[0] == '$') {
            continue;
        }
        const std::string* text = cell(line, column);
        // An untranslated cell falls back to column 1, then to the key itself.
        if (!text) {
            text = cell(line, 1);
        }
        if (!text) {
            text = key;
        }
        if (!dictionary->emplace(*key, *text).second) {
            MyDebug::LogError("Dictionary ContainsKey " + *key + " " + *text);
        }
    }
}
