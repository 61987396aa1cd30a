#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/SaveLoad.h"

namespace eng {
class Picture;
class Sprite;
}  // namespace eng

// The current save slot of each world type, kept in the preferences, and the older per-slot save
// ("Save" + slot + ".bin" in the persistent data folder): its read side, which the slot screens use,
// and its writer and helpers, which nothing in the game calls. The cloud hooks do nothing.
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

    // The older writer. Two extra log lines when set.
    static inline bool isDebug = false;
    static constexpr const char* kTempSaveFile = "tempSaveSlot.bin";
    static std::filesystem::path GetPathTemp();
    // Encodes the record and, on a thread of its own, writes it to the temporary file and rotates it
    // in; the future ends with the thread. Without a record nothing is done (an invalid future).
    static std::future<void> Save(int selectSlot, const std::shared_ptr<SaveLoad>& data);
    // Writes the bytes; a failure posts the save error message to the main thread. False then.
    static bool SaveByte(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& path);
    // Under one lock for all slots: a temporary file that decodes as a record becomes the record,
    // the record before it the Old copy; one that does not is deleted and the error posted.
    static bool MoveTempSave(const std::filesystem::path& tempSavePath, const std::filesystem::path& pathData,
                             const std::filesystem::path& pathOldData);
    // The record as an object-graph stream that ByteArrayObjectTo reads back.
    static std::vector<std::uint8_t> ObjectToByteArray(const SaveLoad& data);
    // Deletes the record and the screenshot of every slot.
    static void Clear();

    // Picture conversions: JPEG at quality 50 and PNG, none without a picture; a sprite of the
    // picture's size, or none for no bytes or bytes that are no picture.
    static std::optional<std::vector<std::uint8_t>> TexToByteArraJPG(const eng::Picture* texture);
    static std::optional<std::vector<std::uint8_t>> TexToByteArraPNG(const eng::Picture* texture);
    static std::shared_ptr<eng::Sprite> ByteToSprite(const std::optional<std::vector<std::uint8_t>>& bytes);

    // The local date and time as "MM.dd.yyyy_HH.mm.ss": the usual text with blanks made "_" and "/"
    // and ":" made ".", so that it can stand in a file name.
    static std::string GetDataTimeToString();
    static std::string GetDataTimeToString(const std::tm& local);

private:
    static int readSlot(int& cache, const char* key);
};
