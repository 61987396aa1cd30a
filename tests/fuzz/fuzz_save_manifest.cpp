// A save folder's manifest and the recovery that puts the folder right before its first load. Input:
// the files of one folder as parts (see tests/fuzz/support/SaveFolder.h), the manifest among them as
// "manifest". In the manifest's text "{name}" stands for the SHA-256 of the part of that name as
// written, so that inputs reach the paths where hashes match (a rotation to finish, a generation to put
// back) and not only the refusals.
//
// What must hold: a manifest that parses writes a text that parses to the same manifest; after
// recovery the manifest on disk describes the files on disk, a second recovery changes nothing, and
// the bytes of every current copy that was there are still in some file of the folder.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/persistence/FileHashCache.h"
#include "game/persistence/SaveManifest.h"
#include "game/persistence/SaveRecovery.h"
#include "platform/crypto/Sha256.h"
#include "tests/fuzz/support/FuzzEngine.h"
#include "tests/fuzz/support/SaveFolder.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::SaveManifest;

using Files = std::vector<std::pair<std::string, std::string>>;

// Replaces each "{name}" of a part written before by that part's hash.
std::string withHashes(std::string_view text, const Files& files) {
    std::string out(text);
    for (const auto& [name, bytes] : files) {
        const std::string token = "{" + name + "}";
        const std::string hash = plat::sha256Hex(bytes);
        for (std::size_t at = out.find(token); at != std::string::npos;
             at = out.find(token, at + hash.size())) {
            out.replace(at, token.size(), hash);
        }
    }
    return out;
}

std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.is_regular_file(ec)) {
            files[entry.path().filename().string()] = fuzz::readFile(entry.path());
        }
    }
    return files;
}

bool same(const SaveManifest& a, const SaveManifest& b) {
    if (a.generation != b.generation || a.records.size() != b.records.size()) {
        return false;
    }
    for (const auto& [name, entry] : a.records) {
        const auto it = b.records.find(name);
        if (it == b.records.end() || it->second.current != entry.current ||
            it->second.previous != entry.previous) {
            return false;
        }
    }
    return true;
}

void checkParse(std::string_view text) {
    std::string why;
    const std::optional<SaveManifest> parsed = SaveManifest::parse(text, why);
    if (!parsed) {
        if (why.empty()) {
            fuzz::fail("a manifest refused without a reason");
        }
        return;
    }
    const std::optional<SaveManifest> again = SaveManifest::parse(parsed->text(), why);
    if (!again || !same(*parsed, *again) || again->text() != parsed->text()) {
        fuzz::fail("a manifest's own text does not read back as the same manifest");
    }
}

void checkDescribes(const fs::path& folder, const std::optional<SaveManifest>& manifest) {
    std::string why;
    const std::optional<SaveManifest> onDisk = SaveManifest::read(folder, why);
    if (manifest.has_value() != onDisk.has_value() || (manifest && !same(*manifest, *onDisk))) {
        fuzz::fail("the manifest recovery gives is not the one on disk");
    }
    if (!manifest) {
        return;
    }
    for (const auto& [name, entry] : manifest->records) {
        const std::string bytes = fuzz::readFile(SaveManifest::currentOf(folder, name));
        if (plat::sha256Hex(bytes) != entry.current) {
            std::fprintf(stderr, "after recovery the current copy of %s is not the one its manifest names\n",
                         name.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path folder = fuzz::emptyFolder("manifest-folder");

    std::vector<fuzz::Part> parts = fuzz::splitParts(fuzz::text(data, size));
    std::vector<fuzz::Part> records;
    std::optional<std::string> manifestText;
    for (const fuzz::Part& part : parts) {
        if (part.name == SaveManifest::kFileName) {
            manifestText = std::string(part.body);
        } else {
            records.push_back(part);
        }
    }
    const Files files = fuzz::writeFolder(records, folder);
    if (manifestText) {
        manifestText = withHashes(*manifestText, files);
        fuzz::writeFile(SaveManifest::fileIn(folder), *manifestText);
        checkParse(*manifestText);
    }

    Veldrin::FileHashCache hashes;
    const std::optional<SaveManifest> recovered = Veldrin::SaveRecovery::recover(folder, hashes);
    checkDescribes(folder, recovered);
    for (const auto& [name, bytes] : files) {
        const bool currentCopy = SaveManifest::recordOf(folder / name).has_value() &&
                                 !name.ends_with("Temp.xml") && !name.ends_with("Old.xml");
        if (currentCopy && !fuzz::someFileHolds(folder, bytes)) {
            std::fprintf(stderr, "recovery lost the bytes of %s\n", name.c_str());
            std::abort();
        }
    }

    const auto before = snapshot(folder);
    Veldrin::FileHashCache fresh;
    const std::optional<SaveManifest> again = Veldrin::SaveRecovery::recover(folder, fresh);
    if (again.has_value() != recovered.has_value() || (again && !same(*again, *recovered)) ||
        snapshot(folder) != before) {
        fuzz::fail("a second recovery changed what the first left");
    }
    return 0;
}
