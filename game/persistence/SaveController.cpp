/*
 * Remembers which save slot each world type uses, and reads and writes an older binary save file
 * per slot. Slot reads go through readSlot, which keeps a cache in front of the preferences;
 * SetCurrentSlot changes both together. Loading runs from LoadByte, which bounds the size, to
 * ByteArrayObjectTo, which decodes. Saving encodes on the caller's thread, then a worker writes a
 * temporary file, and MoveTempSave decodes it again before rotating it in. Save errors are queued
 * to the main thread.
 */
#include "game/persistence/SaveController.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/DeviceClock.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Resources.h"
#include "engine/render/Picture.h"
#include "game/core/DoOnMainThread.h"
#include "game/core/Localization.h"
#include "game/core/MyDebug.h"
#include "game/core/QualityManager.h"
#include "game/core/WorldEvents.h"
#include "game/persistence/SaveManifest.h"
#include "platform/binary/GraphBytes.h"
#include "platform/binary/ObjectGraph.h"

namespace {

constexpr const char* kNormalKey = "CurrentSlot";
constexpr const char* kPixelKey = "CurrentPixelSlot";

// -1 stands both for not read yet and for no game, which is why readSlot goes back to the
// preferences while it is there.
int normalCache = -1;
int pixelCache = -1;
std::set<std::string> warnedKeys;  // damaged slot entries already reported

// Initialised at program start for its side effect: the comma expression registers the hook and
// yields true. Without the hook, cached slots would outlive an engine reset.
[[maybe_unused]] const bool resetRegistered = (eng::Engine::addResetHook([] { SaveController::ResetCache(); }), true);

eng::Prefs& prefs() { return eng::Engine::instance().prefs(); }

bool loadFile(const std::filesystem::path& path, std::shared_ptr<SaveLoad>& data) {
    // Cleared first so that a failed load cannot leave the caller's earlier record in data.
    data = nullptr;
    if (auto bytes = SaveController::LoadByte(path)) {
        data = SaveController::ByteArrayObjectTo(*bytes, path.filename().string());
    }
    return data != nullptr;
}

// One lock for the rotation of every slot, as two writers may finish together.
std::mutex& rotationLock() {
    static std::mutex lock;
    return lock;
}

void postSaveError() {
    // Saving can fail on a worker thread, so the message and the event are queued rather than
    // raised here.
    DoOnMainThread::AddAction([] {
        WorldEvents::BigSystemMsg(Localization::GetText("#FileSaveErrorMessage"));
        WorldEvents::SaveToDiskError();
    });
}

// The binary object-graph layout, record by record, for the one record the older writer stores.
class GraphWriter {
public:
    // These values go into the stream as they stand, as do the member type numbers below, so
    // renumbering them would change the file format.
    enum Prim : std::uint8_t { Boolean = 1, Int32 = 8, Int64 = 9, Single = 11 };
    static constexpr std::int32_t kLibrary = 2;

    struct Member {
        std::string name;
        std::uint8_t type;  // 0 primitive, 3 system class, 4 class
        Prim prim = Int32;
        std::string typeName;
    };

    void header(std::int32_t rootId) { u8(0).i32(rootId).i32(-1).i32(1).i32(0); }
    void library() {
        u8(12).i32(kLibrary).text("Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
    // Writes a class layout; the caller must then write the values, in member order. The layout is
    // grouped, with all names, then all type numbers, then the extra type detail, hence three
    // loops. For one Int64 member "time" and id 6 it gives 5, 6, the class name, 1, "time", 0, 9,
    // 2.
    void classRecord(std::int32_t id, const std::string& name, const std::vector<Member>& members) {
        u8(5).i32(id).text(name).i32(static_cast<std::int32_t>(members.size()));
        for (const Member& m : members) {
            text(m.name);
        }
        for (const Member& m : members) {
            u8(m.type);
        }
        for (const Member& m : members) {
            if (m.type == 0) {
                u8(m.prim);
            } else if (m.type == 3) {
                text(m.typeName);
            } else if (m.type == 4) {
                text(m.typeName).i32(kLibrary);
            }
        }
        i32(kLibrary);
    }
    // An enum member's value: an inline object of the enum's class with its `value__`.
    void enumValue(std::int32_t id, const std::string& name, int value) {
        classRecord(id, name, {{"value__", 0, Int32, {}}});
        i32(value);
    }

    GraphWriter& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    template <typename T>
    GraphWriter& put(T v) {
        plat::appendLittleEndian(bytes, v);
        return *this;
    }
    GraphWriter& i32(std::int32_t v) { return put(v); }
    GraphWriter& text(const std::string& s) {
        plat::appendGraphText(bytes, s);
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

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
            // Back to -1, so the bad number is not handed out. With an entry of 3 the first call
            // logs and returns -1; later calls read the 3 again but stay quiet, as the key is in
            // warnedKeys.
            cache = -1;
        }
    }
    return cache;
}

int SaveController::CurrentSlot() { return QualityManager::isLow ? CurrentPixelSlot() : CurrentNormalSlot(); }

// A refused slot leaves cache and preference as they were. Otherwise both are set from the same
// isLow choice, so they cannot disagree; -1 is accepted and means no game.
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
    // One error text serves both stages, parsing the bytes into a graph and building a SaveLoad
    // from it. MoveTempSave uses this method as its check, so a stream refused here cannot become
    // a slot's record.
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
        // A slot without a file is ordinary, so this leaves without a log line, unlike the
        // refusals below.
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // Checked before the buffer is allocated. ec comes first because file_size returns a huge
    // value on failure; a file of exactly the limit, 16 << 20 = 16777216 bytes, is still read.
    if (ec || size > kMaxOlderFileBytes) {
        eng::Log::warning(path.filename().string() + ": no older save (" +
                          (ec ? ec.message() : std::to_string(size) + " bytes is beyond any record") + ")");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, as when the file shrank after its size was taken, sets the fail
    // state, so no partly filled buffer gets out.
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

// Stem of a slot's file names: slot 1 gives Save1, hence Save1.bin, Save1Old.bin and
// Save1_Screen.png.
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

std::filesystem::path SaveController::GetPathTemp() {
    return eng::DataFolder::persistentDataPath() / kTempSaveFile;
}

std::future<void> SaveController::Save(int selectSlot, const std::shared_ptr<SaveLoad>& data) {
    if (!data) {
        // This future has no shared state, so a caller must test valid() before waiting on it.
        return {};
    }
    const std::filesystem::path pathData = GetPathData(selectSlot);
    if (isDebug) {
        MyDebug::Log("Save to data :" + pathData.filename().string());
        MyDebug::Log("Save to png :" + GetPathPNG(selectSlot).filename().string());
    }
    // Encoded before the thread starts, so the worker owns plain bytes and the game may go on
    // changing the record.
    std::vector<std::uint8_t> bytes = ObjectToByteArray(*data);
    const std::filesystem::path pathTemp = GetPathTemp();
    std::error_code ec;
    std::filesystem::create_directories(pathTemp.parent_path(), ec);  // a first run has no data folder yet
    const std::filesystem::path pathOld = GetPathOldData(selectSlot);
    // The destructor of a future from std::async waits for its task, so a caller that drops the
    // result blocks until the save ends; keep it to save in the background.
    return std::async(std::launch::async, [bytes = std::move(bytes), pathTemp, pathData, pathOld] {
        if (SaveByte(bytes, pathTemp)) {
            MoveTempSave(pathTemp, pathData, pathOld);
        }
    });
}

bool SaveController::SaveByte(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the stream is tested after it. A failed open ends
    // in the same test, as the stream stays in its fail state.
    out.close();
    if (!out) {
        postSaveError();
        return false;
    }
    return true;
}

bool SaveController::MoveTempSave(const std::filesystem::path& tempSavePath,
                                  const std::filesystem::path& pathData,
                                  const std::filesystem::path& pathOldData) {
    const std::lock_guard<std::mutex> hold(rotationLock());
    std::error_code ec;
    // The temporary file is read back and decoded before the present record is touched, so a
    // damaged write costs the new save and not the one before it.
    std::optional<std::vector<std::uint8_t>> bytes = LoadByte(tempSavePath);
    if (!bytes || !ByteArrayObjectTo(*bytes, tempSavePath.filename().string())) {
        std::filesystem::remove(tempSavePath, ec);
        postSaveError();
        return false;
    }
    // Order matters: the Old name is freed, the record moves to it, then the new file takes the
    // record's name. On a slot's first save there is no record to move, and this step is skipped.
    if (std::filesystem::exists(pathData, ec)) {
        std::filesystem::remove(pathOldData, ec);
        std::filesystem::rename(pathData, pathOldData, ec);
    }
    std::filesystem::rename(tempSavePath, pathData, ec);
    if (ec) {
        postSaveError();
        return false;
    }
    return true;
}

// Objects are referred to by id before they are written: the root names the list, weather and
// statistic, which follow it. Ids must be unique and values must keep their class's member order,
// or the reader takes one field for another.
std::vector<std::uint8_t> SaveController::ObjectToByteArray(const SaveLoad& data) {
    using W = GraphWriter;
    const std::string itemsList =
        "System.Collections.Generic.List`1[[SavePlayerItems, Assembly-CSharp, "
        "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null]]";
    W w;
    w.header(1);
    w.library();
    // The root's members in declaration order, values inline or as references to the objects after it.
    w.classRecord(1, "SaveLoad",
                  {{"PlayerItems", 3, W::Int32, itemsList},
                   {"BagSize", 0, W::Int32, {}},
                   {"time", 0, W::Int64, {}},
                   {"Cycle", 0, W::Int64, {}},
                   {"Weather", 4, W::Int32, "SaveWeather"},
                   {"isFirst", 0, W::Boolean, {}},
                   {"Deads", 0, W::Int32, {}},
                   {"Kills", 0, W::Int32, {}},
                   {"Builds", 0, W::Int32, {}},
                   {"DaysCount", 0, W::Int32, {}},
                   {"CraftItem", 0, W::Int32, {}},
                   {"playerStatistic", 4, W::Int32, "SavePlayerStatistic"}});
    // Ids 1 and 2 belong to the root and the library. Those fixed here stay reserved even when
    // weather or statistic is absent; items and enum values count up from 7.
    constexpr std::int32_t kItems = 3, kItemArray = 4, kWeather = 5, kStatistic = 6, kFirstFree = 7;
    w.u8(9).i32(kItems);
    // The leading 0 fills BagSize, which is not taken from data. The explicit int64_t matches the
    // Int64 declared for time and Cycle, whatever the fields' own type.
    w.i32(0).put<std::int64_t>(data.time).put<std::int64_t>(data.Cycle);
    if (data.Weather) {
        w.u8(9).i32(kWeather);
    } else {
        // 10 takes the place of the reference when there is no object. The same test further down
        // decides whether the object is written, so the two must stay in step.
        w.u8(10);
    }
    w.u8(0).i32(data.Deads).i32(data.Kills).i32(data.Builds).i32(data.DaysCount).i32(data.CraftItem);
    if (data.playerStatistic) {
        w.u8(9).i32(kStatistic);
    } else {
        w.u8(10);
    }
    // The list: its item array, its size and version.
    w.u8(4).i32(kItems).text(itemsList).i32(3).text("_items").text("_size").text("_version");
    w.u8(4).u8(0).u8(0).text("SavePlayerItems[]").i32(W::kLibrary).u8(W::Int32).u8(W::Int32);
    w.u8(9).i32(kItemArray).i32(static_cast<std::int32_t>(data.PlayerItems.size())).i32(0);
    const auto count = static_cast<std::int32_t>(data.PlayerItems.size());
    w.u8(7).i32(kItemArray).u8(0).i32(1).i32(count).u8(4).text("SavePlayerItems").i32(W::kLibrary);
    std::int32_t next = kFirstFree;
    std::int32_t layout = 0;
    for (const std::shared_ptr<SavePlayerItems>& item : data.PlayerItems) {
        if (!item) {
            // A null item still fills its place, as the array has announced count entries.
            w.u8(10);
            continue;
        }
        const std::int32_t id = next++;
        // The first real item carries the full class layout and later ones point back to it. For a
        // null and then two items, the null writes 10, the next a full record with id 7, and the
        // last 1, 8, 7 and its values.
        if (layout == 0) {
            layout = id;
            w.classRecord(id, "SavePlayerItems",
                          {{"itemTemplateId", 0, W::Int32, {}},
                           {"itemObjectId", 0, W::Int32, {}},
                           {"itemCount", 0, W::Int32, {}},
                           {"itemDurability", 0, W::Int32, {}},
                           {"isEquipped", 0, W::Boolean, {}}});
        } else {
            w.u8(1).i32(id).i32(layout);
        }
        w.i32(item->itemTemplateId).i32(item->itemObjectId).i32(item->itemCount).i32(item->itemDurability);
        w.u8(item->isEquipped ? 1 : 0);
    }
    if (const SaveWeather* weather = data.Weather.get()) {
        w.classRecord(kWeather, "SaveWeather",
                      {{"Clouds", 4, W::Int32, "CloudCover"},
                       {"Weather", 4, W::Int32, "WeatherKind"},
                       {"timer", 0, W::Single, {}},
                       {"isRainNow", 0, W::Boolean, {}},
                       {"changeWeather", 0, W::Boolean, {}},
                       {"countWeather", 0, W::Int32, {}},
                       {"rainRangeIntensity", 0, W::Single, {}},
                       {"rainintensity", 0, W::Single, {}},
                       {"rainFogRange", 0, W::Single, {}}});
        // Clouds and Weather are the first two members, so their inline enum objects come before
        // timer. They take the next free ids: after three items (7 to 9) these are 10 and 11.
        w.enumValue(next++, "CloudCover", static_cast<int>(weather->Clouds));
        w.enumValue(next++, "WeatherKind", static_cast<int>(weather->Weather));
        w.put(weather->timer).u8(weather->isRainNow ? 1 : 0).u8(weather->changeWeather ? 1 : 0);
        w.i32(weather->countWeather).put(weather->rainRangeIntensity).put(weather->rainintensity);
        w.put(weather->rainFogRange);
    }
    if (const SavePlayerStatistic* statistic = data.playerStatistic.get()) {
        w.classRecord(kStatistic, "SavePlayerStatistic", {{"time", 0, W::Int64, {}}});
        w.put<std::int64_t>(statistic->time);
    }
    // Closes the stream, so it must come after the last object.
    w.u8(11);
    return w.bytes;
}

void SaveController::Clear() {
    std::error_code ec;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        std::filesystem::remove(GetPathData(slot), ec);
        std::filesystem::remove(GetPathPNG(slot), ec);
    }
}

std::optional<std::vector<std::uint8_t>> SaveController::TexToByteArraJPG(const eng::Picture* texture) {
    if (!texture) {
        return std::nullopt;
    }
    return texture->encodeJpg(50);
}

std::optional<std::vector<std::uint8_t>> SaveController::TexToByteArraPNG(const eng::Picture* texture) {
    if (!texture) {
        return std::nullopt;
    }
    return texture->encodePng();
}

std::shared_ptr<eng::Sprite> SaveController::ByteToSprite(
    const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) {
        return nullptr;
    }
    std::string error;
    // Decoded for its size and to turn away bytes that are no picture; the pixels are dropped on
    // return.
    const std::optional<eng::Picture> picture = eng::Picture::readBytes(*bytes, "screenshot", error);
    if (!picture) {
        eng::Log::warning("SaveController: " + error);
        return nullptr;
    }
    // Sized as the picture, for layout; our sprites draw from content files, not from memory.
    return eng::Sprite::create(picture->width(), picture->height());
}

std::string SaveController::GetDataTimeToString() {
    const std::time_t now = std::chrono::system_clock::to_time_t(eng::DeviceClock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return GetDataTimeToString(local);
}

std::string SaveController::GetDataTimeToString(const std::tm& local) {
    char text[32];
    // The text is 19 characters for a four-digit year, well inside the buffer. strftime returns
    // the length written, which sizes the string below.
    const std::size_t n = std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &local);
    std::string out(text, n);
    std::replace(out.begin(), out.end(), ' ', '_');
    std::replace(out.begin(), out.end(), '/', '.');
    std::replace(out.begin(), out.end(), ':', '.');
    return out;
}
