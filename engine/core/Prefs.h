#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Vector3.h"

namespace eng {

// Key-value preferences (int, 64-bit int, float, bool, string) kept in one XML file.
// Changes stay in memory until save(); a get of a key stored with another type gives the default,
// except that a 64-bit get also reads an int (a key that grew from int keeps its value).
class Prefs {
public:
    // Reads `file` when it exists. A file that does not parse is renamed to `file`.corrupt and the
    // store starts empty.
    explicit Prefs(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    int getInt(std::string_view key, int def = 0) const;
    void setInt(std::string_view key, int value);
    float getFloat(std::string_view key, float def = 0.0f) const;
    void setFloat(std::string_view key, float value);
    std::string getString(std::string_view key, std::string def = "") const;
    void setString(std::string_view key, std::string value);
    std::int64_t getInt64(std::string_view key, std::int64_t def = 0) const;
    void setInt64(std::string_view key, std::int64_t value);
    bool getBool(std::string_view key, bool def = false) const;
    void setBool(std::string_view key, bool value);

    // An array is a text entry: the Base64 of a kind byte followed by the elements, little-endian
    // (a vector is three floats). A missing key reads as an empty array; a text that is not such an
    // array reads as an empty array with an error naming the key.
    std::vector<Vector3> getVector3Array(std::string_view key) const;
    void setVector3Array(std::string_view key, std::span<const Vector3> values);

    // The stored value as the file writes it ("12", "0.5", "true", the text itself), or none when the
    // key is missing.
    std::optional<std::string> text(std::string_view key) const;

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file atomically when something changed since the last save (or load).
    // Returns false, and logs why, when the file cannot be written; the changes stay pending.
    bool save();
    bool dirty() const { return dirty_; }

private:
    using Value = std::variant<int, float, std::string, std::int64_t, bool>;
    // The element names of the file, by the variant's index. An older reader skips the kinds it does
    // not know, with a warning, and keeps the rest.
    static constexpr const char* kTypeNames[] = {"int", "float", "string", "long", "bool"};

    static std::string valueText(const Value& value);
    void load();
    void setAside(const std::string& reason);
    void set(std::string_view key, Value value);
    std::string serialize() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace eng
