#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/persistence/SaveGeneration.h"

namespace Veldrin::Incendent {

// The quest files: plain records in the persistent data folder, each starting from an initial text
// when it is missing or does not read.
class QuestFile {
public:
    QuestFile() = delete;

    // {rel}.xml, else its Old copy. A missing record is first written as `initial`; copies that do not
    // read are set aside (each with its own line) and the record starts from `initial`, with a line
    // saying that `what` starts empty. Null only when not even the initial text can be written.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& rel, const std::string& initial,
                                   std::string_view what) {
        const bool existed = exists(LoadSaveHelper::currentFile(rel)) || exists(LoadSaveHelper::oldFile(rel));
        bool fresh = false;
        auto record =
            LoadSaveHelper::LoadOrDefault<T>(rel, Encipher::No, [&](const std::filesystem::path& path) {
                fresh = true;
                LoadSaveHelper::SaveData(path, initial, Encipher::No);
            });
        if (existed && fresh) {
            eng::Log::warning(std::string(what) + ": " + LoadSaveHelper::currentFile(rel).string() +
                              " did not read; it starts empty");
        }
        return record;
    }

    // Replaces {rel}.xml with `initial`. A current copy leaves its folder's manifest first, so the
    // next start does not take the new bytes for damage.
    static void WriteInitial(const std::string& rel, const std::string& initial) {
        const std::filesystem::path current = LoadSaveHelper::currentFile(rel);
        if (!SaveGeneration::untrack(current)) {
            eng::Log::error("cannot replace " + current.string() + ": its save manifest cannot be written");
            return;
        }
        LoadSaveHelper::SaveData(current, initial, Encipher::No);
    }

private:
    static bool exists(const std::filesystem::path& file) {
        std::error_code ec;
        return std::filesystem::exists(file, ec);
    }
};

}  // namespace Veldrin::Incendent
