#pragma once

#include <map>
#include <optional>
#include <string>

// The species' encyclopedia texts (age, length, height, weight, description) in the current language,
// from their own table, read on first use and again after a language switch.
class DinoBase {
public:
    static constexpr const char* PATH = "data/system/DinoBase";

    static DinoBase& instance();
    static std::string GetText(const std::string& key);
    static void Clear();
    void ClearDict();

private:
    void Read();
    std::optional<std::map<std::string, std::string>> _dictionary;
    bool warnedMissing_ = false;
};
