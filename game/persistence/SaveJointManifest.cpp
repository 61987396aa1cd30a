/*
 * Turns the next manifests of several folders into one text and back. Writing nests each folder's
 * own manifest text under a folder line; parsing cuts those blocks out again and hands each to
 * SaveManifest. Parsing is all or nothing: one bad block, a repeated folder or a missing final
 * "end" rejects the whole text.
 */
#include "game/persistence/SaveJointManifest.h"

#include "engine/core/AtomicWrite.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "island joint save manifest ";
constexpr std::string_view kFolder = "folder ";

bool isFolderName(std::string_view name) {
    // The name must be one path component, so that joined to the parent it stays directly inside
    // it; a line break would also split the folder line.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\\r\n") == std::string_view::npos;
}

// The next line of `text`, without its line end, taken off its front.
std::string_view nextLine(std::string_view& text) {
    std::size_t end = text.find('\n');
    // Without a line break, end is npos and the rest of the text is the line. "a\r\nb" yields "a"
    // and leaves "b".
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

}  // namespace

std::string SaveJointManifest::text() const {
    std::string out = std::string(kHeader) + std::to_string(kVersion) + "\n";
    for (const auto& [name, manifest] : folders) {
        // The nested text must finish with its own "end" line, because parse collects lines up to
        // it. Two folders therefore give three "end" lines.
        out += std::string(kFolder) + name + "\n" + manifest.text();
    }
    out += "end\n";
    return out;
}

std::optional<SaveJointManifest> SaveJointManifest::parse(std::string_view text, std::string& why) {
    int lineNumber = 0;
    auto fail = [&](int line, const std::string& fault) -> std::optional<SaveJointManifest> {
        why = "line " + std::to_string(line) + ": " + fault;
        return std::nullopt;
    };
    std::string_view line = nextLine(text);
    ++lineNumber;
    // The whole line must match; the prefix only picks the message, so version 2 is reported as an
    // unread version.
    if (line != std::string(kHeader) + std::to_string(kVersion)) {
        return fail(lineNumber, line.starts_with(kHeader) ? "a format version this game does not read"
                                                          : "not a joint save manifest");
    }
    SaveJointManifest joint;
    while (!text.empty()) {
        line = nextLine(text);
        ++lineNumber;
        if (line == "end") {
            while (!text.empty()) {
                ++lineNumber;
                if (!nextLine(text).empty()) {
                    return fail(lineNumber, "text after \"end\"");
                }
            }
            return joint;
        }
        if (!line.starts_with(kFolder) || !isFolderName(line.substr(kFolder.size()))) {
            return fail(lineNumber, "expected \"folder <name>\" or \"end\"");
        }
        const std::string name(line.substr(kFolder.size()));
        // Faults are reported by line of the joint file: with the folder line at 2, first is 3,
        // and a duplicate is reported at first - 1, which is 2.
        const int first = lineNumber + 1;
        // The folder's manifest runs to its own "end".
        std::string manifestText;
        for (bool ended = false; !ended;) {
            if (text.empty()) {
                return fail(lineNumber, "no \"end\": the joint manifest is cut short");
            }
            std::string_view inner = nextLine(text);
            ++lineNumber;
            // Line ends become a plain "\n" here, and the closing "end" is kept for the nested
            // parser.
            manifestText += std::string(inner) + "\n";
            ended = inner == "end";
        }
        std::string innerWhy;
        std::optional<SaveManifest> manifest = SaveManifest::parse(manifestText, innerWhy);
        if (!manifest) {
            return fail(first, "folder " + name + ": " + innerWhy);
        }
        if (!joint.folders.emplace(name, std::move(*manifest)).second) {
            return fail(first - 1, "folder " + name + " is listed twice");
        }
    }
    return fail(lineNumber, "no \"end\": the joint manifest is cut short");
}

std::optional<SaveJointManifest> SaveJointManifest::read(const fs::path& parent, std::string& why) {
    std::optional<std::string> text = SaveManifest::textOf(fileIn(parent), why);
    return text ? parse(*text, why) : std::nullopt;
}

bool SaveJointManifest::write(const fs::path& parent) const {
    return eng::writeFileAtomically(fileIn(parent), text());
}

fs::path SaveJointManifest::fileIn(const fs::path& parent) {
    return parent / kFileName;
}

}  // namespace Veldrin
