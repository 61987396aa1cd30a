/*
 * Turns the XML text of save records into files and back, optionally enciphered with a key taken
 * from the device identifier. A load takes the current copy if the caller's serializer accepts it,
 * else the old copy, and sets aside files that fail. A save with backup writes a temp copy, checks
 * it and enlists it with SaveGeneration; nothing here moves the temp copy into place itself. The
 * key is shared by the whole process behind a lock, read on first use and dropped on an engine
 * reset.
 */
#include "game/persistence/LoadSaveHelper.h"

#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "game/persistence/SaveGeneration.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Sha256.h"
#include "platform/text/DateTime.h"

namespace Veldrin {
namespace fs = std::filesystem;

namespace {

// AES-128 takes a key of exactly 16 bytes.
constexpr std::size_t kKeyBytes = 16;

// The device identifier without "-"; read once per process (per test) and never written anywhere.
struct PrivateKey {
    // Held by cipherKey and ResetKey around each access to the text.
    std::mutex lock;
    // An identifier that is too short is stored as well: it is not read again, but each call
    // refuses it until ResetKey.
    std::optional<std::string> text;
};

// A function-local static is built on first use, so callers do not depend on the order in which
// static objects are initialised.
PrivateKey& privateKey() {
    static PrivateKey key;
    return key;
}

// The hook is registered during static initialisation; the comma expression only gives the call a
// bool to initialise. After a reset the next use of the cipher reads the identifier again.
[[maybe_unused]] const bool resetRegistered =
    (eng::Engine::addResetHook([] { LoadSaveHelper::ResetKey(); }), true);

// Gives the first 16 characters of the identifier without its dashes: "0123-4567-89ab-cdef-0123"
// yields "0123456789abcdef". Without an engine nothing is stored, so a later call can still
// succeed.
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

// Failure is only a warning, since the change to the folder has already been made by then.
void syncFolderOrWarn(const fs::path& folder) {
    std::string why;
    if (!eng::syncFolder(folder, why)) {
        eng::Log::warning("save: " + why);
    }
}

bool ensureFolderOf(const fs::path& file) {
    std::error_code ec;
    if (fs::is_directory(file.parent_path(), ec)) {
        return true;
    }
    return eng::DataFolder::ensure(file.parent_path());
}

// The fixed-width fields make names sort in time order. Two calls within one second give the same
// text; SetAside resolves that with a number.
std::string stamp() {
    plat::DateTime now = plat::DateTime::now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year(), now.month(), now.day(),
                  now.hour(), now.minute(), now.second());
    return text;
}

// fileBytes ends an enciphered line with "\n", which is not part of the Base64 text.
std::string_view stripLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// "=" is included, so a misplaced pad is reported as a length or padding fault, not as a foreign
// byte.
constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
// AES works on 16-byte blocks, so whole cipher text is a multiple of this.
constexpr std::size_t kCipherBlock = 16;

// What is wrong with a line that does not decode, in the terms of the fault.
std::string base64Fault(std::string_view line, const std::string& why) {
    // A foreign byte is looked for first, as it explains the failure best: "QUJ*" is reported at
    // offset 3. Without one, a length of 10 leaves 10 % 4 = 2 and counts as truncated, while a
    // length of 12 leaves only the padding to blame.
    std::size_t bad = line.find_first_not_of(kBase64Alphabet);
    if (bad != std::string_view::npos) {
        return "not Base64: byte " + eng::printableText(line.substr(bad, 1)) + " at offset " +
               std::to_string(bad);
    }
    if (line.size() % 4 != 0) {
        return "truncated: the Base64 " + why;
    }
    return "bad padding: the Base64 has " + why;
}

// Undoes EncryptData in reverse order: line end, Base64, then AES. Each stage that fails sets
// `why`, so the caller learns which one stopped it.
std::optional<std::string> decipher(std::string_view text, std::string& why) {
    std::optional<std::string> key = cipherKey();
    if (!key) {
        why = "no usable device key";
        return std::nullopt;
    }
    std::string_view line = stripLineEnd(text);
    if (line.empty()) {
        why = "empty";
        return std::nullopt;
    }
    std::string base64Why;
    std::optional<std::string> cipher = plat::base64Decode(line, base64Why);
    if (!cipher) {
        why = base64Fault(line, base64Why);
        return std::nullopt;
    }
    // Tested before decrypting, so that a cut file is not reported as a bad key: 20 bytes leave 20
    // % 16 = 4.
    if (cipher->size() % kCipherBlock != 0) {
        why = "truncated: " + std::to_string(cipher->size()) + " bytes of cipher text are not whole " +
              std::to_string(kCipherBlock) + "-byte blocks";
        return std::nullopt;
    }
    std::optional<std::string> plain = plat::aes128EcbDecrypt(*key, *cipher);
    if (!plain) {
        why = "bad key: it does not decipher with this device's key (or its bytes are damaged)";
    }
    return plain;
}

std::optional<std::string> readWhole(const fs::path& path) {
    // Opening at the end makes tellg() the file size, so the buffer is sized once. A short read
    // gives nothing rather than part of the file, while an empty file gives an empty text.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    std::string text(static_cast<std::size_t>(in.tellg()), '\0');
    in.seekg(0);
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) {
        return std::nullopt;
    }
    return text;
}

// The in-memory check of a new copy's text and the hash of its bytes, on a thread of their own from
// construction until finish(). Both are pure work on the two texts, which must outlive this.
class ReadBack {
public:
    // The check is kept by reference too, so it must outlive this object just as the two texts
    // must.
    ReadBack(std::string_view xml, std::string_view bytes, const LoadSaveHelper::Serializer& check)
        : xml_(xml), bytes_(bytes), check_(check) {
        try {
            worker_ = std::jthread([this] { run(); });
        } catch (const std::system_error&) {
            run();  // no thread to be had: the save only takes longer
        }
    }
    // The thread works through this object's address, so the object must stay the only one of its
    // kind for that work.
    ReadBack(const ReadBack&) = delete;
    ReadBack& operator=(const ReadBack&) = delete;

    // Waits for the work; true when the text reads back, else false with the reason.
    bool finish(std::string& why) {
        // Not joinable means that run() was done in the constructor or that finish() was called
        // before. The join is what allows the results to be read here without a lock.
        if (worker_.joinable()) {
            worker_.join();
        }
        why = why_;
        return reads_;
    }
    // Read this only after finish() has returned true: before that the thread may still be writing
    // it, and after a failed check it is empty.
    const std::string& hash() const { return hash_; }

private:
    void run() {
        // An exception leaving the thread's function would end the process, so a standard one
        // becomes a failed check with its text as the reason.
        try {
            reads_ = check_(xml_, why_);
            if (reads_) {
                hash_ = plat::sha256Hex(bytes_);
            }
        } catch (const std::exception& e) {
            reads_ = false;
            why_ = e.what();
        }
    }

    std::string_view xml_;
    std::string_view bytes_;
    const LoadSaveHelper::Serializer& check_;
    bool reads_ = false;
    std::string why_;
    std::string hash_;
    std::jthread worker_;  // last: it starts after, and is joined before, everything it reads
};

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
    // Base64 turns the cipher bytes into plain text that fits on one line.
    return plat::base64Encode(*cipher);
}

// The reason is dropped here; readDeciphered calls decipher itself to keep it.
std::optional<std::string> LoadSaveHelper::DecryptData(std::string_view toDecrypt) {
    std::string why;
    return decipher(toDecrypt, why);
}

// For "data/balance" the three names are "data/balance.xml", "data/balanceOld.xml" and
// "data/balanceTemp.xml", all in one folder.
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
    prepareFolderOf(path);
    // The manifest gives up the name before the file goes. If it cannot, the file stays, so this
    // call does not remove a file that is still listed.
    if (!SaveGeneration::untrack(path)) {
        eng::Log::warning("save: " + path.string() +
                          " is not deleted: its folder's manifest cannot be updated");
        return false;
    }
    std::error_code ec;
    // A file that is already absent is not an error for remove(), so deleting it again returns
    // true.
    fs::remove(path, ec);
    if (ec) {
        eng::Log::warning("save: cannot delete " + path.string() + ": " + ec.message());
        return false;
    }
    return true;
}

void LoadSaveHelper::prepareFolderOf(const fs::path& file) {
    SaveGeneration::prepareFolder(file.parent_path());
}

std::optional<fs::path> LoadSaveHelper::SetAside(const fs::path& path, std::string_view why) {
    std::string base = path.stem().string() + "Corrupt" + stamp();
    fs::path target = path.parent_path() / (base + ".xml");
    std::error_code ec;
    // A rename would silently replace a file of the same name, so a free one is sought: after the
    // plain stamped name come "-2", "-3" and so on. If exists() itself fails it returns false,
    // which ends the search and leaves the rename to report the trouble.
    for (int n = 2; fs::exists(target, ec); ++n) {
        target = path.parent_path() / (base + "-" + std::to_string(n) + ".xml");
    }
    fs::rename(path, target, ec);
    if (ec) {
        eng::Log::error("save: " + path.string() + " (" + eng::printableText(why) +
                        ") cannot be set aside: " + ec.message());
        return std::nullopt;
    }
    // The new name is sure to outlast a power loss only once the folder itself is synced.
    syncFolderOrWarn(path.parent_path());
    eng::Log::error("save: " + path.string() + " is set aside (" + eng::printableText(why) + "); kept as " +
                    target.filename().string());
    return target;
}

std::optional<std::string> LoadSaveHelper::readDeciphered(const fs::path& path, Encipher encrypt,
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
        // A missing file gets a warning of its own, so that it is not logged as unreadable.
        if (!why) {
            eng::Log::warning("File " + path.string() + " does not exist!");
            return std::nullopt;
        }
        return fail("missing");
    }
    std::optional<std::string> text = readWhole(path);
    if (!text) {
        return fail("cannot read");
    }
    if (encrypt == Encipher::No) {
        return text;
    }
    std::string reason;
    std::optional<std::string> plain = decipher(*text, reason);
    if (!plain) {
        return fail(reason);
    }
    return plain;
}

void LoadSaveHelper::logSaveFailure(std::string_view what, std::string_view why) {
    eng::Log::error("save " + std::string(what) + " failed: " + eng::printableText(why));
}

void LoadSaveHelper::logUnreadable(const fs::path& path, std::string_view why) {
    // The reason can quote bytes from a damaged file, so it is made printable before it reaches
    // the log.
    eng::Log::warning("save: " + path.string() + " is unreadable: " + eng::printableText(why));
}

bool LoadSaveHelper::CheckData(const fs::path& path, const Serializer& serializer, Encipher encrypt,
                               std::string& why) {
    // Both stages report through the same `why`: first a read or cipher fault, then whatever the
    // serializer finds wrong with the text.
    std::optional<std::string> xml = readDeciphered(path, encrypt, &why);
    if (!xml) {
        return false;
    }
    return serializer(*xml, why);
}

bool LoadSaveHelper::CheckData(const fs::path& path, const Serializer& serializer, Encipher encrypt) {
    std::string why;
    return CheckData(path, serializer, encrypt, why);
}

bool LoadSaveHelper::CheckCurrentAndOld(std::string_view path, const Serializer& serializer, Encipher encrypt,
                                        fs::path& actualPath) {
    fs::path current = currentFile(path);
    fs::path old = oldFile(path);
    prepareFolderOf(current);
    // Set before any check, so the caller has the current file's name even when the result is
    // false.
    actualPath = current;
    std::error_code ec;
    // Stands as the reason when there is no current file; CheckData replaces it when the file
    // exists but fails.
    std::string why = "missing";
    bool currentExists = fs::exists(current, ec);
    if (currentExists && CheckData(current, serializer, encrypt, why)) {
        return true;
    }
    // The old copy is tried both when the current one is missing and when it is damaged, and it
    // must pass the same check.
    if (fs::exists(old, ec) && CheckData(old, serializer, encrypt)) {
        eng::Log::warning("save: " + current.string() + " is " +
                          (currentExists ? "unreadable (" + eng::printableText(why) + ")" : why) +
                          "; reading " + old.filename().string());
        actualPath = old;
        return true;
    }
    return false;
}

bool LoadSaveHelper::pickForLoad(std::string_view path, const Serializer& serializer, Encipher encrypt,
                                 fs::path& actual) {
    ensureFolderOf(currentFile(path));
    if (CheckCurrentAndOld(path, serializer, encrypt, actual)) {
        return true;
    }
    // Without a usable key no file can be judged; moving good saves aside would hide them.
    if (encrypt == Encipher::No || cipherKey()) {
        for (const fs::path& file : {currentFile(path), oldFile(path)}) {
            std::error_code ec;
            std::string why;
            // The order matters: only a file that exists and fails the check is untracked, and it
            // is moved only once the manifest has let go of its name. The check runs again because
            // CheckCurrentAndOld does not hand back its reasons.
            if (fs::exists(file, ec) && !CheckData(file, serializer, encrypt, why) &&
                SaveGeneration::untrack(file)) {
                SetAside(file, why);
            }
        }
    }
    return false;
}

std::optional<std::string> LoadSaveHelper::fileBytes(const fs::path& path, std::string_view xml,
                                                     Encipher encrypt) {
    if (encrypt == Encipher::No) {
        return std::string(xml);
    }
    std::optional<std::string> line = EncryptData(xml);
    if (!line) {
        logSaveFailure(path.string(), "cannot encipher");
        return std::nullopt;
    }
    // The line end belongs to the bytes that are hashed and compared with the disk, so it is added
    // here and not at the write.
    return std::move(*line) + "\n";
}

bool LoadSaveHelper::writeSynced(const fs::path& path, std::string_view bytes) {
    std::string why;
    if (!eng::writeFileSynced(path, bytes, why)) {
        logSaveFailure(path.string(), why);
        // A failed write can leave part of a file behind. The removal's own error is ignored, as
        // the write failure is already logged.
        std::error_code ec;
        fs::remove(path, ec);
        return false;
    }
    return true;
}

std::optional<std::string> LoadSaveHelper::writeCopy(const fs::path& path, std::string_view xml,
                                                     Encipher encrypt) {
    std::optional<std::string> bytes = fileBytes(path, xml, encrypt);
    if (!bytes || !writeSynced(path, *bytes)) {
        return std::nullopt;
    }
    return bytes;
}

// Writes to exactly the name given, with no old copy and no enlisting. MoveTempSave can then take
// on a temp file written this way.
bool LoadSaveHelper::SaveData(const fs::path& path, std::string_view xml, Encipher encrypt) {
    prepareFolderOf(path);
    return writeCopy(path, xml, encrypt).has_value();
}

void LoadSaveHelper::MoveTempSave(const fs::path& tempSavePath, const fs::path& pathData,
                                  const fs::path& pathOldData, const Serializer& serializer,
                                  Encipher encrypt) {
    SaveGeneration generation;
    std::string why;
    // The raw bytes are read for the hash; CheckData then reads the file again to decipher and
    // check it.
    std::optional<std::string> bytes = readWhole(tempSavePath);
    if (!bytes || !CheckData(tempSavePath, serializer, encrypt, why)) {
        // If the raw read failed, CheckData never ran and `why` is empty, so the message brings
        // its own reason.
        logSaveFailure(pathData.string(), "the new copy does not read back (" +
                                              (bytes ? why : "cannot read") + "); the previous copies stay");
        std::error_code ec;
        fs::remove(tempSavePath, ec);
        SaveGeneration::fail();
        return;
    }
    SaveGeneration::enlist(
        {pathData, pathOldData, tempSavePath, plat::sha256Hex(*bytes), serializer, encrypt});
}

void LoadSaveHelper::SaveTextWithBackup(std::string_view path, std::string_view xml,
                                        const Serializer& checkText, const Serializer& serializer,
                                        Encipher encrypt) {
    // Declared before the guard and so destroyed after it: a fail() from the guard still falls
    // within this object's lifetime.
    SaveGeneration generation;
    // Any way out before the copy is enlisted fails the whole save it belongs to.
    bool enlisted = false;
    struct FailUnlessEnlisted {
        // A reference, so the destructor sees the value at the end of the function, not the one at
        // the start.
        const bool& enlisted;
        ~FailUnlessEnlisted() {
            if (!enlisted) {
                SaveGeneration::fail();
            }
        }
    } guard{enlisted};
    try {
        fs::path current = currentFile(path);
        if (!ensureFolderOf(current)) {
            return;
        }
        prepareFolderOf(current);
        // The text is checked in memory and the bytes on disk against the bytes written: reading the
        // copy back through the cipher and the parser again would prove nothing more. The check and
        // the hash need only the text and the bytes, so they run while the copy goes to disk (the
        // fsync leaves the core idle); nothing is enlisted before both are in.
        fs::path temp = tempFile(path);
        std::optional<std::string> bytes = fileBytes(temp, xml, encrypt);
        if (!bytes) {
            return;
        }
        // Declared after `bytes`, so an early return joins the thread before the text it reads is
        // destroyed.
        ReadBack readBack(xml, *bytes, checkText);
        if (!writeSynced(temp, *bytes)) {
            return;
        }
        // A read that fails gives an empty optional, which does not equal the written bytes and so
        // counts as a difference.
        const bool sameOnDisk = readWhole(temp) == bytes;
        std::string why;
        // Waits for the thread before either result is judged, so a text that does not read back
        // is reported ahead of a difference on disk.
        if (!readBack.finish(why)) {
            logSaveFailure(current.string(),
                           "the new copy does not read back (" + why + "); the previous copies stay");
            std::error_code ec;
            fs::remove(temp, ec);
            return;
        }
        if (!sameOnDisk) {
            logSaveFailure(current.string(),
                           "the new copy on disk is not what was written; the previous copies stay");
            std::error_code ec;
            fs::remove(temp, ec);
            return;
        }
        SaveGeneration::enlist({current, oldFile(path), temp, readBack.hash(), serializer, encrypt});
        // Set only after enlist() has returned; if that throws, the guard still fails the save.
        enlisted = true;
    } catch (const std::exception& e) {
        // The exception stops here, and the guard, which lives outside the try block, fails the
        // save after this message.
        logSaveFailure(path, e.what());
    }
}

void LoadSaveHelper::writeDirect(const fs::path& path, std::string_view xml, Encipher encrypt) {
    try {
        if (!ensureFolderOf(path)) {
            return;
        }
        prepareFolderOf(path);
        // A default is nobody's committed save: the manifest stops vouching for the name first.
        if (!SaveGeneration::untrack(path)) {
            logSaveFailure(path.string(), "its folder's manifest cannot be updated");
            return;
        }
        // fileBytes has logged its own failure, so an empty result just ends the call and leaves
        // the file on disk as it was.
        if (std::optional<std::string> bytes = fileBytes(path, xml, encrypt)) {
            eng::writeFileAtomically(path, *bytes);
        }
    } catch (const std::exception& e) {
        logSaveFailure(path.string(), e.what());
    }
}

}  // namespace Veldrin
