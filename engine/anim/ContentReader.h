#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace eng::detail {

// Reads one animation document and collects its faults as "file:line: message" instead of giving up
// at the first: what is sound in the document still loads.
class ContentReader {
public:
    // Null, with `fault` set to the file, line and reason, when the text is not a well-formed
    // document whose root element is `rootName`.
    // The whole file; nothing, with `error` set, when it cannot be read.
    static std::optional<std::string> readFile(const std::filesystem::path& file, std::string& error);
    static std::unique_ptr<ContentReader> open(std::string file, const std::string& text,
                                               std::string_view rootName, std::string& fault);

    const pugi::xml_node& root() const { return root_; }
    const std::string& file() const { return file_; }
    int lineOf(const pugi::xml_node& node) const;
    std::string where(const pugi::xml_node& node) const;
    void report(const pugi::xml_node& node, const std::string& message);
    const std::vector<std::string>& faults() const { return faults_; }

    // The element children of `node`, each unknown one reported and skipped.
    std::vector<pugi::xml_node> elements(const pugi::xml_node& node,
                                         std::initializer_list<std::string_view> known);
    // Reports every attribute of `node` that is not in `known`.
    void checkAttributes(const pugi::xml_node& node, std::initializer_list<std::string_view> known);

    // Attribute readers: an absent attribute leaves `out` as it is and returns true; a malformed one
    // is reported and returns false.
    bool readFloat(const pugi::xml_node& node, const char* name, float& out);
    bool readInt(const pugi::xml_node& node, const char* name, int& out);
    bool readBool(const pugi::xml_node& node, const char* name, bool& out);
    bool readVector3(const pugi::xml_node& node, const char* name, Vector3& out);
    bool readVector2(const pugi::xml_node& node, const char* name, Vector2& out);
    // A required text attribute; reported when missing or empty.
    std::optional<std::string> required(const pugi::xml_node& node, const char* name);

private:
    ContentReader() = default;
    int lineOf(std::ptrdiff_t offset) const;

    std::string file_;
    pugi::xml_document document_;
    pugi::xml_node root_;
    std::vector<std::ptrdiff_t> newlines_;
    std::vector<std::string> faults_;
};

}  // namespace eng::detail
