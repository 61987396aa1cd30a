#pragma once

#include <optional>
#include <string>
#include <unordered_map>

// The news texts of the current language, from their own table "data/system/News" (one column per
// language, as the localisation tables), read on first use and again after Clear.
class NewsLocalization {
public:
    static constexpr const char* PATH = "data/system/News";

    static NewsLocalization& instance();

    // The text for `key`; the key itself when the table has none (or there is no table).
    static std::string GetText(const std::string& key);
    std::string getTextByKey(const std::string& key);
    // Drops the texts, so that the next lookup reads the table in the language of that moment.
    static void Clear();
    void ClearDict();

private:
    void ParseCSVFile();

    std::optional<std::unordered_map<std::string, std::string>> dictionary;
};
