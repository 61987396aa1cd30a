#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

// Key-value preferences (int, float, string) kept in one XML file.
// Changes stay in memory until save(); a get of a key stored with another type gives the default.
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

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // Writes the file atomically when something changed since the last save (or load).
    // Returns false, and logs why, when the file cannot be written; the changes stay pending.
    bool save();
    bool dirty() const { return dirty_; }

private:
    using Value = std::variant<int, float, std::string>;

    void load();
    void setAside(const std::string& reason);
    void set(std::string_view key, Value value);
    std::string serialize() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace eng
