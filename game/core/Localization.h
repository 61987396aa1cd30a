#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "engine/core/Reflection.h"

// Localised texts by key, for the current language, from two CSV tables with one column per language.
class Localization {
public:
    enum class LocalizationLanguage { RU = 0, EN = 1, BR = 2, TH = 3, KO = 4 };

    static constexpr const char* PATH_TO_LOCALIZATION = "data/system/Localization";
    static constexpr const char* PATH_TO_QUESTS = "data/system/Quest";

    static Localization& instance();

    // The text for `key` in the current language; a key without a text yields the key itself.
    static std::string GetText(const std::string& key);
    std::string getTextByKey(const std::string& key) const;
    // Whether the tables hold a text for `key`: a text may read the same as its key ("Stockpile").
    static bool HasText(const std::string& key);

    // Picks the language by name, ignoring case (empty: the system language; unknown: EN), rebuilds the
    // table, stores the language as the preference when `saveLang`, and raises EventSetLang.
    void SetLanguage(std::string language, bool saveLang);

    LocalizationLanguage Lang = LocalizationLanguage::RU;

    static std::string LanguageName(LocalizationLanguage language);

private:
    void ReadDocument(const char* path);

    // Absent until the first SetLanguage.
    std::optional<std::unordered_map<std::string, std::string>> dictionary;
};

template <>
struct eng::EnumNames<Localization::LocalizationLanguage> {
    using L = Localization::LocalizationLanguage;
    static constexpr std::pair<std::string_view, L> entries[] = {
        {"RU", L::RU}, {"EN", L::EN}, {"BR", L::BR}, {"TH", L::TH}, {"KO", L::KO}};
};
