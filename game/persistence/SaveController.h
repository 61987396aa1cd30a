#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/SaveLoad.h"

// The current save slot of each world type, kept in the preferences, and the read side of the older
// per-slot save ("Save" + slot + ".bin" in the persistent data folder). The game never writes or
// deletes the older files. The cloud hooks do nothing.
class SaveController {
public:
    static constexpr const char* SAVE_PREFIX = "Save";
    static constexpr int kSlotCount = 3;
    // An older file larger than this is not read at all: no real record comes near it.
    static constexpr std::uintmax_t kMaxOlderFileBytes = 16u << 20;

    // The slot of the running world type (-1: none). Reading re-reads the preference while it is -1;
    // an entry outside -1 to 2 reads as -1, with a log line.
    static int CurrentSlot();
    // Stores the slot of the running world type and flushes the preferences at once; a value outside
    // -1 to 2 is refused with a log line.
    static void SetCurrentSlot(int slot);
    static int CurrentPixelSlot();
    static int CurrentNormalSlot();
    // Whether the world type holds a game: its slot preference names one, or its save folder's manifest
    // commits a bag (a damaged preferences file must not hide a save, nor let a new game overwrite it
    // without asking).
    static bool WorldTypeHasGame(bool pixel);

    // The slot's older record, or false with `data` null when the file is missing or does not decode.
    static bool LoadFromDisk(int selectSlot, std::shared_ptr<SaveLoad>& data);
    // The same on the slot's previous copy.
    static bool LoadFromDiskOld(int selectSlot, std::shared_ptr<SaveLoad>& data);
    // Null for no bytes; else the decoded record when the stream's root is a SaveLoad. Every other
    // stream gives null and one log line naming `source` and the fault.
    static std::shared_ptr<SaveLoad> ByteArrayObjectTo(const std::vector<std::uint8_t>& bytes,
                                                       const std::string& source = "older save");
    // The file's bytes; none when it does not exist, cannot be read or is beyond the size limit.
    static std::optional<std::vector<std::uint8_t>> LoadByte(const std::filesystem::path& path);
    static bool IsOldDataExists();

    static std::string GetSlotName(int slot);
    static std::filesystem::path GetPathData(int slot);
    static std::filesystem::path GetPathOldData(int slot);
    static std::filesystem::path GetPathPNG(int slot);

    // Cloud saves: none of these does anything or calls back.
    static void SelectSlotToSave(const std::function<void(std::string)>& callbackFileName);
    static void SelectSlotToLoad(const std::function<void(std::string)>& callbackFileName);
    static void LoadFromCloud(int selectSlot, const std::function<void(std::vector<std::uint8_t>)>& callbackData,
                              const std::function<void(std::string)>& callbackURL);
    static std::string GetCloudFileName(int selectSlot);
    static void SetCloudFileName(int selectSlot, const std::string& fileName);

    // Forgets the cached slots (a new process, or a test).
    static void ResetCache();

private:
    static int readSlot(int& cache, const char* key);
};
