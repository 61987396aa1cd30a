#include "game/persistence/LoadSaveHelper.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/text/DateTime.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeyBytes = 16;

// Serialises the verify-and-rotate step of every record.
std::mutex& rotateLock() {
    static std::mutex lock;
    return lock;
}

// The device identifier without "-"; read once per process (per test) and never written anywhere.
struct PrivateKey {
    std::mutex lock;
    std::optional<std::string> text;
};

PrivateKey& privateKey() {
    static PrivateKey key;
    return key;
}

[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { LoadSaveHelper::ResetKey(); }), true);

std::optional<std::string> cipherKey() {
    PrivateKey& key = privateKey();
    std::lock_guard guard(key.lock);
    if (!key.text) {
        if (!eng::Engine::exists()) {
            eng::Log::error("save cipher: no engine, so no device identifier to key the saves with");
            return std::nullopt;
        }
        std::string id = eng::Engine::instance().device().uniqueIdentifier();
        std::erase(id, '-');
        key.text = std::move(id);
    }
    if (key.text->size() < kKeyBytes) {
        eng::Log::error("save cipher: the device identifier gives " + std::to_string(key.text->size()) +
                        " key bytes, " + std::to_string(kKeyBytes) + " are needed; enciphered saves fail");
        return std::nullopt;
    }
    return key.text->substr(0, kKeyBytes);
}

std::string errnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

// Write, fsync, close: the bytes are on disk before anyone renames the file into place.
bool writeSynced(const fs::path& path, std::string_view bytes, std::string& why) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot open: " + errnoText();
        return false;
    }
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            why = "write: " + errnoText();
            ::close(fd);
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fsync(fd) != 0) {
        why = "fsync: " + errnoText();
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        why = "close: " + errnoText();
        return false;
    }
    return true;
}

// Without this a rename may not survive a power cut.
void syncFolder(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        eng::Log::warning("save: cannot sync folder " + folder.string() + ": " + errnoText());
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

bool ensureFolderOf(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file.parent_path(), ec)) {
        return true;
    }
    return eng::DataFolder::ensure(file.parent_path());
}

std::string stamp() {
    plat::DateTime now = plat::DateTime::now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    return text;
}

std::string_view stripLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

void LoadSaveHelper::ResetKey() {
    PrivateKey& key = privateKey();
    std::lock_guard guard(key.lock);
    key.text.reset();
}

std::optional<std::string> LoadSaveHelper::EncryptData(std::string_view toEncrypt) {
    std::optional<std::string> key = cipherKey();
    if (!key) {
        return std::nullopt;
    }
    std::optional<std::string> cipher = plat::aes128EcbEncrypt(*key, toEncrypt);
    if (!cipher) {
        return std::nullopt;
    }
    return plat::base64Encode(*cipher);
}

std::optional<std::string> LoadSaveHelper::DecryptData(std::string_view toDecrypt) {
    std::optional<std::string> key = cipherKey();
    if (!key) {
        return std::nullopt;
    }
    std::optional<std::string> cipher = plat::base64Decode(stripLineEnd(toDecrypt));
    if (!cipher) {
        return std::nullopt;
    }
    return plat::aes128EcbDecrypt(*key, *cipher);
}

fs::path LoadSaveHelper::currentFile(std::string_view rel) {
    return eng::DataFolder::persistentDataPath() / (std::string(rel) + ".xml");
}

fs::path LoadSaveHelper::oldFile(std::string_view rel) {
    return eng::DataFolder::persistentDataPath() / (std::string(rel) + "Old.xml");
}

fs::path LoadSaveHelper::tempFile(std::string_view rel) {
    return eng::DataFolder::persistentDataPath() / (std::string(rel) + "Temp.xml");
}

bool LoadSaveHelper::DeleteFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        eng::Log::warning("save: cannot delete " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

std::optional<fs::path> LoadSaveHelper::SetAside(const fs::path& path, std::string_view why) {
    std::string base = path.stem().string() + "Corrupt" + stamp();
    fs::path target = path.parent_path() / (base + ".xml");
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = path.parent_path() / (base + "-" + std::to_string(n) + ".xml");
    }
    fs::rename(path, target, ec);
    if (ec) {
        eng::Log::error("save: " + path.string() + " is unreadable (" + std::string(why) +
                        ") and cannot be set aside: " + ec.message());
        return std::nullopt;
    }
    syncFolder(path.parent_path());
    eng::Log::error("save: " + path.string() + " is unreadable (" + std::string(why) + "); kept as " +
                    target.filename().string());
    return target;
}

std::optional<std::string> LoadSaveHelper::readDeciphered(const fs::path& path, bool encrypt,
                                                          std::string* why) {
    // Without `why` the caller wants the reason logged.
    auto fail = [&](std::string reason) -> std::optional<std::string> {
        if (why) {
            *why = std::move(reason);
        } else {
            logUnreadable(path, reason);
        }
        return std::nullopt;
    };
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        if (!why) {
            eng::Log::warning("File " + path.string() + " does not exist!");
            return std::nullopt;
        }
        return fail("missing");
    }
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return fail("cannot open");
    }
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return fail("cannot read");
    }
    if (!encrypt) {
        return text;
    }
    std::optional<std::string> plain = DecryptData(text);
    if (!plain) {
        return fail("does not decipher with this device's key");
    }
    return plain;
}

void LoadSaveHelper::logSaveFailure(std::string_view what, std::string_view why) {
    eng::Log::error("save " + std::string(what) + " failed: " + std::string(why));
}

void LoadSaveHelper::logUnreadable(const fs::path& path, std::string_view why) {
    eng::Log::warning("save: " + path.string() + " is unreadable: " + std::string(why));
}

bool LoadSaveHelper::CheckData(const fs::path& path, const Serializer& serializer, bool encrypt,
                               std::string& why) {
    std::optional<std::string> xml = readDeciphered(path, encrypt, &why);
    if (!xml) {
        return false;
    }
    return serializer(*xml, why);
}

bool LoadSaveHelper::CheckData(const fs::path& path, const Serializer& serializer, bool encrypt) {
    std::string why;
    return CheckData(path, serializer, encrypt, why);
}

bool LoadSaveHelper::CheckCurrentAndOld(std::string_view path, fs::path& actualPath,
                                        const Serializer& serializer, bool encrypt) {
    fs::path current = currentFile(path);
    fs::path old = oldFile(path);
    actualPath = current;
    std::error_code ec;
    std::string why;
    bool currentExists = fs::exists(current, ec);
    if (currentExists && CheckData(current, serializer, encrypt, why)) {
        return true;
    }
    if (fs::exists(old, ec) && CheckData(old, serializer, encrypt)) {
        if (currentExists) {
            eng::Log::warning("save: " + current.string() + " is unreadable (" + why + "); reading " +
                              old.filename().string());
        }
        actualPath = old;
        return true;
    }
    return false;
}

bool LoadSaveHelper::pickForLoad(std::string_view path, const Serializer& serializer, bool encrypt,
                                 fs::path& actual) {
    ensureFolderOf(currentFile(path));
    if (CheckCurrentAndOld(path, actual, serializer, encrypt)) {
        return true;
    }
    // Without a usable key no file can be judged; moving good saves aside would hide them.
    if (!encrypt || cipherKey()) {
        for (const fs::path& file : {currentFile(path), oldFile(path)}) {
            std::error_code ec;
            std::string why;
            if (fs::exists(file, ec) && !CheckData(file, serializer, encrypt, why)) {
                SetAside(file, why);
            }
        }
    }
    return false;
}

bool LoadSaveHelper::SaveData(const fs::path& path, std::string_view xml, bool encrypt) {
    std::string bytes;
    if (encrypt) {
        std::optional<std::string> line = EncryptData(xml);
        if (!line) {
            logSaveFailure(path.string(), "cannot encipher");
            return false;
        }
        bytes = std::move(*line);
        bytes += '\n';
    } else {
        bytes = std::string(xml);
    }
    std::string why;
    if (!writeSynced(path, bytes, why)) {
        logSaveFailure(path.string(), why);
        return false;
    }
    return true;
}

void LoadSaveHelper::MoveTempSave(const Serializer& serializer, const fs::path& tempSavePath,
                                  const fs::path& pathData, const fs::path& pathOldData, bool encrypt) {
    std::lock_guard guard(rotateLock());
    std::error_code ec;
    std::string why;
    if (!CheckData(tempSavePath, serializer, encrypt, why)) {
        logSaveFailure(pathData.string(),
                       "the new copy does not read back (" + why + "); the previous copies stay");
        fs::remove(tempSavePath, ec);
        return;
    }
    if (fs::exists(pathData, ec)) {
        std::string currentWhy;
        if (CheckData(pathData, serializer, encrypt, currentWhy)) {
            // One rename replaces the Old copy, so there is no moment without a readable copy.
            fs::rename(pathData, pathOldData, ec);
            if (ec) {
                logSaveFailure(pathData.string(), "cannot rename it to " + pathOldData.filename().string() +
                                                      ": " + ec.message());
                return;
            }
        } else if (!SetAside(pathData, currentWhy)) {
            // The Temp copy stays; the next save writes it again.
            return;
        }
    }
    fs::rename(tempSavePath, pathData, ec);
    if (ec) {
        logSaveFailure(pathData.string(),
                       "cannot rename " + tempSavePath.filename().string() + ": " + ec.message());
        return;
    }
    syncFolder(pathData.parent_path());
}

void LoadSaveHelper::SaveTextWithBackup(std::string_view xml, const Serializer& serializer,
                                        std::string_view path, bool encrypt) {
    try {
        fs::path current = currentFile(path);
        if (!ensureFolderOf(current)) {
            return;
        }
        fs::path temp = tempFile(path);
        if (!SaveData(temp, xml, encrypt)) {
            std::error_code ec;
            fs::remove(temp, ec);
            return;
        }
        MoveTempSave(serializer, temp, current, oldFile(path), encrypt);
    } catch (const std::exception& e) {
        logSaveFailure(path, e.what());
    }
}

void LoadSaveHelper::writeDirect(const fs::path& path, std::string_view xml, bool encrypt) {
    try {
        if (!ensureFolderOf(path)) {
            return;
        }
        std::string bytes;
        if (encrypt) {
            std::optional<std::string> line = EncryptData(xml);
            if (!line) {
                logSaveFailure(path.string(), "cannot encipher");
                return;
            }
            bytes = std::move(*line) + "\n";
        } else {
            bytes = std::string(xml);
        }
        eng::writeFileAtomically(path, bytes);
    } catch (const std::exception& e) {
        logSaveFailure(path.string(), e.what());
    }
}

}  // namespace Veldrin
