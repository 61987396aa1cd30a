#include "game/persistence/SaveController.h"

#include <fstream>
#include <set>
#include <system_error>

#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "game/core/MyDebug.h"
#include "game/core/QualityManager.h"
#include "game/persistence/SaveManifest.h"
#include "platform/binary/ObjectGraph.h"

namespace {

constexpr const char* kNormalKey = "CurrentSlot";
constexpr const char* kPixelKey = "CurrentPixelSlot";

int normalCache = -1;
int pixelCache = -1;
std::set<std::string> warnedKeys;  // damaged slot entries already reported

[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { SaveController::ResetCache(); }), true);

eng::Prefs& prefs() { return eng::Engine::instance().prefs(); }

bool loadFile(const std::filesystem::path& path, std::shared_ptr<SaveLoad>& data) {
    data = nullptr;
    if (auto bytes = SaveController::LoadByte(path)) {
        data = SaveController::ByteArrayObjectTo(*bytes, path.filename().string());
    }
    return data != nullptr;
}

}  // namespace

int SaveController::readSlot(int& cache, const char* key) {
    if (cache == -1) {
        cache = prefs().getInt(key, -1);
        if (cache < -1 || cache >= kSlotCount) {
            // Read as no game but left in place: the entry is the player's, not ours to overwrite.
            if (warnedKeys.insert(key).second) {
                eng::Log::warning(std::string("preference ") + key + " holds " + std::to_string(cache) +
                                  ", not a slot from 0 to " + std::to_string(kSlotCount - 1) + ": read as no game");
            }
            cache = -1;
        }
    }
    return cache;
}

int SaveController::CurrentSlot() { return QualityManager::isLow ? CurrentPixelSlot() : CurrentNormalSlot(); }

void SaveController::SetCurrentSlot(int slot) {
    if (slot < -1 || slot >= kSlotCount) {
        eng::Log::warning("SaveController: slot " + std::to_string(slot) + " refused, slots are 0 to " +
                          std::to_string(kSlotCount - 1));
        return;
    }
    (QualityManager::isLow ? pixelCache : normalCache) = slot;
    prefs().setInt(QualityManager::isLow ? kPixelKey : kNormalKey, slot);
    prefs().save();
}

int SaveController::CurrentPixelSlot() { return readSlot(pixelCache, kPixelKey); }
int SaveController::CurrentNormalSlot() { return readSlot(normalCache, kNormalKey); }

bool SaveController::WorldTypeHasGame(bool pixel) {
    if ((pixel ? CurrentPixelSlot() : CurrentNormalSlot()) != -1) {
        return true;
    }
    const std::filesystem::path folder =
        eng::DataFolder::persistentDataPath() / (pixel ? "data-Low" : "data");
    // Every save of a game commits the bag; a folder with other records only (a region's leftovers) holds
    // none.
    std::string why;
    const std::optional<Veldrin::SaveManifest> manifest = Veldrin::SaveManifest::read(folder, why);
    return manifest && manifest->records.contains("items");
}

void SaveController::ResetCache() {
    normalCache = -1;
    pixelCache = -1;
    warnedKeys.clear();
}

bool SaveController::LoadFromDisk(int selectSlot, std::shared_ptr<SaveLoad>& data) {
    return loadFile(GetPathData(selectSlot), data);
}

bool SaveController::LoadFromDiskOld(int selectSlot, std::shared_ptr<SaveLoad>& data) {
    return loadFile(GetPathOldData(selectSlot), data);
}

std::shared_ptr<SaveLoad> SaveController::ByteArrayObjectTo(const std::vector<std::uint8_t>& bytes,
                                                            const std::string& source) {
    std::string error;
    std::shared_ptr<SaveLoad> record;
    if (auto graph = plat::ObjectGraph::parse(bytes.data(), bytes.size(), error)) {
        record = SaveLoad::FromGraph(*graph, error);
    }
    if (!record) {
        eng::Log::warning(source + ": no older save (" + error + ")");
    }
    return record;
}

std::optional<std::vector<std::uint8_t>> SaveController::LoadByte(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxOlderFileBytes) {
        eng::Log::warning(path.filename().string() + ": no older save (" +
                          (ec ? ec.message() : std::to_string(size) + " bytes is beyond any record") + ")");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        eng::Log::warning(path.filename().string() + ": no older save (cannot be read)");
        return std::nullopt;
    }
    return bytes;
}

bool SaveController::IsOldDataExists() {
    std::error_code ec;
    return std::filesystem::exists(GetPathOldData(CurrentSlot()), ec);
}

std::string SaveController::GetSlotName(int slot) { return SAVE_PREFIX + std::to_string(slot); }

std::filesystem::path SaveController::GetPathData(int slot) {
    return eng::DataFolder::persistentDataPath() / (GetSlotName(slot) + ".bin");
}

std::filesystem::path SaveController::GetPathOldData(int slot) {
    return eng::DataFolder::persistentDataPath() / (GetSlotName(slot) + "Old.bin");
}

std::filesystem::path SaveController::GetPathPNG(int slot) {
    return eng::DataFolder::persistentDataPath() / (GetSlotName(slot) + "_Screen.png");
}

void SaveController::SelectSlotToSave(const std::function<void(std::string)>&) {}
void SaveController::SelectSlotToLoad(const std::function<void(std::string)>&) {}
void SaveController::LoadFromCloud(int, const std::function<void(std::vector<std::uint8_t>)>&,
                                   const std::function<void(std::string)>&) {}

std::string SaveController::GetCloudFileName(int selectSlot) {
    return prefs().getString("CloudFileName_" + std::to_string(selectSlot), "");
}

void SaveController::SetCloudFileName(int selectSlot, const std::string& fileName) {
    MyDebug::Log("SetCloudFileName " + std::to_string(selectSlot) + " " + fileName);
    prefs().setString("CloudFileName_" + std::to_string(selectSlot), fileName);
    prefs().save();
}
