#include "game/core/DesignDocument.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::optional<std::string> DesignDocument::LoadText(const std::string& path) {
    auto asset = eng::Resources::Load<eng::TextAsset>(path);
    if (!asset) {
        Report({path + ": design document is missing"});
        return std::nullopt;
    }
    return asset->text();
}

pugi::xml_node DesignDocument::Open(plat::XmlDocument& doc, std::string_view text, const std::string& source,
                                    std::string_view root, std::vector<std::string>& errors) {
    std::string error;
    if (!doc.load(text, source, error)) {
        errors.push_back(error);
        return {};
    }
    pugi::xml_node node = doc.root();
    if (root != node.name()) {
        errors.push_back(Where(node) + "root element is <" + node.name() + ">, expected <" +
                         std::string(root) + ">");
        return {};
    }
    return node;
}

void DesignDocument::Report(const std::vector<std::string>& errors) {
    for (const std::string& e : errors) {
        eng::Log::error("data error: " + e);
    }
}

std::string DesignDocument::SkippedEntry(const pugi::xml_node& node, const std::string& error) {
    std::string what = "<" + std::string(node.name()) + ">";
    if (pugi::xml_attribute name = node.attribute("name")) {
        what += " \"" + std::string(name.value()) + "\"";
    }
    return error + " (" + what + " skipped)";
}
