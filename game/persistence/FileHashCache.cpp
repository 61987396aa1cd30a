/*
 * Remembers file hashes by path, each with a stamp of the file's stat data. A lookup stats the
 * file first and reads it only when the stamp differs or no entry exists.
 */
#include "game/persistence/FileHashCache.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/crypto/Sha256.h"

namespace Veldrin {

std::optional<FileHashCache::Known> FileHashCache::stamp(const std::filesystem::path& file) {
    struct stat info {};
    // Anything but a regular file, a folder for instance, counts as missing.
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    Known known;
    known.size = static_cast<std::uintmax_t>(info.st_size);
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    known.mtimeNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    known.inode = info.st_ino;
    known.device = info.st_dev;
    return known;
}

std::optional<std::string> FileHashCache::hashOf(const std::filesystem::path& file) {
    std::optional<Known> now = stamp(file);
    if (!now) {
        known_.erase(file.string());
        return std::nullopt;
    }
    auto it = known_.find(file.string());
    // The device is compared too, because inode numbers are unique only within one file system.
    if (it != known_.end() && it->second.size == now->size && it->second.mtimeNs == now->mtimeNs &&
        it->second.inode == now->inode && it->second.device == now->device) {
        return it->second.hash;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    now->hash = plat::sha256Hex(bytes);
    // The stamp dates from before the read, so a file changed during it shows a different stat
    // next time and is hashed again.
    known_[file.string()] = *now;
    return now->hash;
}

void FileHashCache::remember(const std::filesystem::path& file, std::string hash) {
    std::optional<Known> now = stamp(file);
    if (!now) {
        known_.erase(file.string());
        return;
    }
    now->hash = std::move(hash);
    known_[file.string()] = std::move(*now);
}

void FileHashCache::forget(const std::filesystem::path& file) {
    known_.erase(file.string());
}

}  // namespace Veldrin
