#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

namespace Veldrin {

// The SHA-256 of files this process wrote or read, kept with the file's size, modification time and
// inode: while a stat still shows the same three, the hash is known without reading the file again.
class FileHashCache {
public:
    // The file's hash, from memory when its stat matches, else read and hashed. Nothing when it is
    // missing or cannot be read.
    std::optional<std::string> hashOf(const std::filesystem::path& file);
    // The file as it is now on disk has these bytes' hash (it was just written or renamed).
    void remember(const std::filesystem::path& file, std::string hash);
    void forget(const std::filesystem::path& file);
    void clear() { known_.clear(); }

private:
    struct Known {
        std::string hash;
        std::uintmax_t size = 0;
        std::int64_t mtimeNs = 0;
        ino_t inode = 0;
        dev_t device = 0;
    };
    static std::optional<Known> stamp(const std::filesystem::path& file);

    std::unordered_map<std::string, Known> known_;
};

}  // namespace Veldrin
