/*
 * Fetches, opens and checks design documents. LoadText gets the text, Open parses it and verifies
 * the root, and CheckNames compares the tree with the names a reader knows. Open and CheckNames
 * add faults to the caller's list, which Report then logs. CheckNames and HasUnknownNames share
 * one walk and differ only in whether it goes on after a fault.
 */
#include "game/core/DesignDocument.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

std::optional<std::string> DesignDocument::LoadText(const std::string& path) {
    auto asset = eng::Resources::Load<eng::TextAsset>(path);
    if (!asset) {
        // Logged directly, as this method has no error list to add to.
        Report({path + ": design document is missing"});
        return std::nullopt;
    }
    return asset->text();
}

// The returned node points into `doc`, so `doc` must outlive it. An empty node tests false, which
// is how callers detect failure.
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

// For an item element named Axe the result is the error followed by (<item> "Axe" skipped).
std::string DesignDocument::SkippedEntry(const pugi::xml_node& node, const std::string& error) {
    std::string what = "<" + std::string(node.name()) + ">";
    if (pugi::xml_attribute name = node.attribute("name")) {
        what += " \"" + std::string(name.value()) + "\"";
    }
    return error + " (" + what + " skipped)";
}

// The pointer leads into `elements` and holds only until that vector changes.
const DesignNames::Element* DesignNames::find(std::string_view name) const {
    for (const Element& e : elements) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

namespace {

bool serializerOwn(std::string_view attribute) {
    // The first prefix has no colon, so it covers both a plain xmlns and xmlns:xsi.
    return attribute.starts_with("xmlns") || attribute.starts_with("xsi:");
}

bool listed(const std::vector<std::string_view>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string knownList(const std::vector<std::string_view>& names) {
    if (names.empty()) {
        return "it takes none";
    }
    std::string text = "known: ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        text += (i ? ", " : "") + std::string(names[i]);
    }
    return text;
}

// Deeper than any reader goes; a hostile document cannot run the walk out of stack.
constexpr int kDeepest = 32;

// Calls `unknown(message)` for each unknown name under `node`; stops early when it returns false.
template <class OnUnknown>
bool walkNames(const pugi::xml_node& node, const DesignNames& names, OnUnknown&& unknown, int depth = 0) {
    const DesignNames::Element* element = names.find(node.name());
    // The starting node has depth 0, so names are checked down to depth 32 and anything deeper is
    // passed over without a fault.
    if (!element || depth > kDeepest) {
        return true;
    }
    for (pugi::xml_attribute a : node.attributes()) {
        // The order of the tests matters: the message is built and the callback run only for a
        // name that is neither the serializer's nor listed.
        if (!serializerOwn(a.name()) && !listed(element->attributes, a.name()) &&
            !unknown(DesignDocument::Where(node) + "unknown attribute \"" + a.name() + "\" of <" +
                     node.name() + "> (" + knownList(element->attributes) + ")")) {
            return false;
        }
    }
    for (pugi::xml_node child : node.children()) {
        // pugixml also returns text as child nodes, which have no element name to check.
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (!listed(element->children, child.name())) {
            if (!unknown(DesignDocument::Where(child) + "unknown element <" + child.name() + "> in <" +
                         node.name() + "> (" + knownList(element->children) + ")")) {
                return false;
            }
            // An unknown element is reported once and its contents are not walked.
            continue;
        }
        if (!walkNames(child, names, unknown, depth + 1)) {
            return false;
        }
    }
    return true;
}

}  // namespace

void DesignDocument::CheckNames(const pugi::xml_node& node, const DesignNames& names,
                                std::vector<std::string>& errors) {
    walkNames(node, names, [&](std::string&& message) {
        errors.push_back(std::move(message));
        // Returning true keeps the walk going, so one pass collects all the faults it meets.
        return true;
    });
}

bool DesignDocument::HasUnknownNames(const pugi::xml_node& node, const DesignNames& names) {
    // The callback stops the walk at the first unknown name, making walkNames return false, hence
    // the negation.
    return !walkNames(node, names, [](std::string&&) { return false; });
}
