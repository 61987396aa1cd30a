/*
 * Turns the record table of a folder's committed save into line-based text and back, and moves
 * that text to and from one file. read gets the bytes through textOf and hands them to parse,
 * which goes line by line and stops at the first fault; write builds the whole text first and
 * passes it to the atomic writer in one call. Record names end up as file names, so parse and
 * recordOf let a name through only after isRecordName. The reason for a failure travels in `why`.
 */
#include "game/persistence/SaveManifest.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine/core/AtomicWrite.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "island save manifest ";
// Fills the place of an empty previous hash, so a record line has the same four parts either way.
// It cannot be mistaken for a hash, since isHash wants 64 digits.
constexpr std::string_view kNone = "-";
constexpr std::size_t kHashDigits = 64;

bool isHash(std::string_view text) {
    if (text.size() != kHashDigits) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// Expects text that isHash has accepted. One hash can be spelled in either case, and lowering it
// here lets hashes from a manifest be compared as plain strings.
std::string lowered(std::string_view hash) {
    std::string out(hash);
    for (char& c : out) {
        if (c >= 'A' && c <= 'F') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// A name must stay inside the folder and on one line.
bool isRecordName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") {
        return false;
    }
    for (char c : name) {
        // Without the cast, a platform with signed char would see bytes from 0x80 up as negative,
        // hence below 0x20, and refuse names with UTF-8 letters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

template <class T>
bool parseNumber(std::string_view text, T& out) {
    // from_chars stops at the first character that does not fit, so the end must be checked too:
    // "12x" parses 12 but leaves "x" and is refused. A value too large for T comes back as an
    // error in ec.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The next space-separated word of `line`, taken off its front.
std::string_view word(std::string_view& line) {
    // With "record ab - my items" the first call gives "record" and leaves "ab - my items". Two
    // spaces in a row give an empty word, and a line without a space is used up whole.
    std::size_t space = line.find(' ');
    std::string_view first = line.substr(0, space);
    line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    return first;
}

// The returned views point into `text`, which must outlive them. A final line break adds no empty
// line: "a\nb\n" gives two lines, while "a\n\nb" gives three.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        out.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return out;
}

// Two records whose files are one ("a" and "aOld": aOld.xml is both a copy and a record): a recovery
// of one would overwrite the other, so such a manifest was not written by this game.
template <class Records>
std::optional<std::string> sharedFile(const Records& records, std::string_view name) {
    // Both directions are tested because records arrive in any order: the first test catches "a"
    // added after "aOld", the second "aOld" added after "a".
    for (std::string_view copy : {"Old", "Temp"}) {
        if (records.contains(std::string(name) + std::string(copy))) {
            return "record " + std::string(name) + std::string(copy) + " is the " + std::string(copy) +
                   " copy of record " + std::string(name);
        }
        if (name.ends_with(copy) && records.contains(name.substr(0, name.size() - copy.size()))) {
            return "record " + std::string(name) + " is the " + std::string(copy) + " copy of record " +
                   std::string(name.substr(0, name.size() - copy.size()));
        }
    }
    return std::nullopt;
}

}  // namespace

std::string SaveManifest::text() const {
    std::string out = std::string(kHeader) + std::to_string(kVersion) + "\n";
    out += "generation " + std::to_string(generation) + "\n";
    // The map is sorted by name, so equal contents give equal text. The name goes last on the line
    // because it may contain spaces.
    for (const auto& [name, entry] : records) {
        out += "record " + entry.current + " " + (entry.previous.empty() ? std::string(kNone) : entry.previous) +
               " " + name + "\n";
    }
    out += "end\n";
    return out;
}

std::optional<SaveManifest> SaveManifest::parse(std::string_view text, std::string& why) {
    std::vector<std::string_view> all = lines(text);
    // Takes a zero-based index and reports the line number counted from one.
    auto fail = [&](std::size_t index, std::string fault) -> std::optional<SaveManifest> {
        why = "line " + std::to_string(index + 1) + ": " + fault;
        return std::nullopt;
    };
    if (all.empty() || !all[0].starts_with(kHeader)) {
        return fail(0, "not a save manifest");
    }
    int version = 0;
    if (!parseNumber(all[0].substr(kHeader.size()), version)) {
        return fail(0, "no format version");
    }
    // Checked before any other line, so a manifest of another format is reported by its version
    // and not as a malformed line.
    if (version != kVersion) {
        return fail(0, "format version " + std::to_string(version) + ", this game reads " +
                           std::to_string(kVersion));
    }
    SaveManifest manifest;
    std::string_view generationLine = all.size() > 1 ? all[1] : std::string_view();
    if (word(generationLine) != "generation" || !parseNumber(generationLine, manifest.generation)) {
        return fail(1, "expected \"generation <number>\"");
    }
    for (std::size_t i = 2; i < all.size(); ++i) {
        std::string_view line = all[i];
        std::string_view keyword = word(line);
        if (keyword == "end") {
            // Empty lines after the end mark are tolerated; anything else there makes the whole
            // manifest unreadable.
            for (std::size_t rest = i + 1; rest < all.size(); ++rest) {
                if (!all[rest].empty()) {
                    return fail(rest, "text after \"end\"");
                }
            }
            if (!line.empty()) {
                return fail(i, "text after \"end\"");
            }
            return manifest;
        }
        if (keyword != "record") {
            return fail(i, "expected \"record\" or \"end\"");
        }
        // The two hashes are taken off the front, and what is left of `line` is the name, spaces
        // included.
        std::string_view current = word(line);
        std::string_view previous = word(line);
        if (!isHash(current) || (previous != kNone && !isHash(previous))) {
            return fail(i, "expected \"record <sha256> <sha256 or -> <name>\"");
        }
        if (!isRecordName(line)) {
            return fail(i, "not a record name");
        }
        Entry entry{lowered(current), previous == kNone ? std::string() : lowered(previous)};
        // emplace keeps the existing entry when the name is already present, and its false result
        // is what reveals the duplicate.
        if (!manifest.records.emplace(std::string(line), std::move(entry)).second) {
            return fail(i, "record " + std::string(line) + " is listed twice");
        }
        // Runs after the insertion, but a record cannot clash with itself, since the names looked
        // up are longer or shorter than its own.
        if (std::optional<std::string> clash = sharedFile(manifest.records, line)) {
            return fail(i, *clash);
        }
    }
    // Reached only when no end mark was met, so a file cut off between two records is refused
    // rather than taken as a shorter save.
    return fail(all.size() - 1, "no \"end\": the manifest is cut short");
}

std::optional<std::string> SaveManifest::textOf(const fs::path& file, std::string& why) {
    // Cleared first so that a message from an earlier call cannot make a missing file look like an
    // unreadable one.
    why.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        return std::nullopt;
    }
    // Reading a directory throws rather than failing.
    if (!fs::is_regular_file(file, ec)) {
        why = "it is not a file";
        return std::nullopt;
    }
    // Binary mode keeps the bytes as stored; lines drops a carriage return before the line break
    // itself.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot open it";
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::optional<SaveManifest> SaveManifest::read(const fs::path& folder, std::string& why) {
    std::optional<std::string> text = textOf(fileIn(folder), why);
    return text ? parse(*text, why) : std::nullopt;
}

bool SaveManifest::write(const fs::path& folder) const {
    return eng::writeFileAtomically(fileIn(folder), text());
}

fs::path SaveManifest::fileIn(const fs::path& folder) {
    return folder / kFileName;
}

// The name is not checked here or in the two methods below. Names from parse and recordOf have
// already passed isRecordName.
fs::path SaveManifest::currentOf(const fs::path& folder, std::string_view name) {
    return folder / (std::string(name) + ".xml");
}

fs::path SaveManifest::oldOf(const fs::path& folder, std::string_view name) {
    return folder / (std::string(name) + "Old.xml");
}

fs::path SaveManifest::tempOf(const fs::path& folder, std::string_view name) {
    return folder / (std::string(name) + "Temp.xml");
}

std::optional<std::string> SaveManifest::recordOf(const fs::path& currentFile) {
    // "items.xml" gives "items", but ".xml" alone gives nothing, because a leading dot does not
    // start an extension.
    if (currentFile.extension() != ".xml") {
        return std::nullopt;
    }
    std::string name = currentFile.stem().string();
    if (!isRecordName(name)) {
        return std::nullopt;
    }
    return name;
}

}  // namespace Veldrin
