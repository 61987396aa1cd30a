#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin {

// Whether a record file holds the enciphered line or the plain document.
enum class Encipher { No, Yes };

// The save store: one XML document per record file under the persistent data folder, each with a
// Temp copy while it is written and an Old copy as the fallback. Enciphered files hold one Base64
// line of the AES-128-ECB cipher text, keyed from this device's identifier, so a save only opens on
// the device that wrote it.
//
// A record is addressed by its path relative to the data folder without extension ("data/items");
// its files are {rel}.xml, {rel}Old.xml and {rel}Temp.xml. An unreadable file is never overwritten:
// it is renamed aside ({rel}Corrupt<stamp>.xml) with a log line first.
//
// Saves commit through SaveGeneration: the records of one save (SaveAll's, or a single record saved
// on its own) become current together, and the folder's manifest names the bytes of each. Before the
// first load or save in a folder, SaveRecovery puts right what a kill left there.
//
// Arguments run in one order across the family: the file or record path first, then what is written
// or how it is judged, then the cipher choice, then any out-parameter.
class LoadSaveHelper {
public:
    LoadSaveHelper() = delete;

    // Checks that a document text reads as one record type under one root; fills `error` when not.
    using Serializer = std::function<bool(std::string_view xml, std::string& error)>;

    template <class T>
    static Serializer serializerFor(std::string root) {
        return [root = std::move(root)](std::string_view xml, std::string& error) {
            T probe{};
            return plat::XmlSerializer::read(xml, root, probe, error);
        };
    }

    // As serializerFor, for a text XmlSerializer::write has just produced in memory: the writer
    // refuses what XML cannot carry, so the strict pass over the text would find nothing.
    template <class T>
    static Serializer writtenCheckFor(std::string root) {
        return [root = std::move(root)](std::string_view xml, std::string& error) {
            T probe{};
            return plat::XmlSerializer::read(xml, root, probe, error, {}, plat::XmlSource::OurWriter);
        };
    }

    // Writes the record to the Temp copy and checks it (the text parses, the bytes on disk are the
    // bytes written); the commit then rotates current to Old and Temp to current. Inside an open
    // SaveGeneration the commit waits for the generation to close. Never throws; a failure is logged
    // and leaves current and Old as they were.
    template <class T>
    static void SaveWithBackup(std::string_view path, const T& dataObj, std::string_view xmlRoot,
                               Encipher encrypt) {
        std::string xml;
        try {
            xml = plat::XmlSerializer::write(dataObj, xmlRoot);
        } catch (const std::exception& e) {
            logSaveFailure(path, e.what());
            return;
        }
        SaveTextWithBackup(path, xml, writtenCheckFor<T>(std::string(xmlRoot)),
                           serializerFor<T>(std::string(xmlRoot)), encrypt);
    }

    // The untyped core of SaveWithBackup, for a document already written: `checkText` judges the
    // text in memory, `serializer` any copy on disk.
    static void SaveTextWithBackup(std::string_view path, std::string_view xml, const Serializer& checkText,
                                   const Serializer& serializer, Encipher encrypt);

    // Writes the document (enciphered or plain) to `path` and flushes it to disk. False, with a log
    // line, on failure.
    static bool SaveData(const std::filesystem::path& path, std::string_view xml, Encipher encrypt);

    // The verify-and-rotate step: checks the Temp copy as it is on disk, then commits it as a
    // generation of its own (or enlists it in the open one); a Temp copy that does not read is deleted.
    static void MoveTempSave(const std::filesystem::path& tempSavePath, const std::filesystem::path& pathData,
                             const std::filesystem::path& pathOldData, const Serializer& serializer,
                             Encipher encrypt);

    // True when the file exists, deciphers (when `encrypt`) and reads as the serializer's record.
    static bool CheckData(const std::filesystem::path& path, const Serializer& serializer, Encipher encrypt);
    // As above, with the reason when it does not.
    static bool CheckData(const std::filesystem::path& path, const Serializer& serializer, Encipher encrypt,
                          std::string& why);

    // Picks the readable copy of the record {rel} = path: current, else Old. `actualPath` is the
    // one picked, or the current file when neither reads (then false).
    static bool CheckCurrentAndOld(std::string_view path, const Serializer& serializer, Encipher encrypt,
                                   std::filesystem::path& actualPath);

    // Writes the record straight to the full file name `path`, enciphered (used for defaults).
    template <class T>
    static void Save(const std::filesystem::path& path, const T& value, std::string_view root) {
        std::string xml;
        try {
            xml = plat::XmlSerializer::write(value, root);
        } catch (const std::exception& e) {
            logSaveFailure(path.string(), e.what());
            return;
        }
        writeDirect(path, xml, Encipher::Yes);
    }

    // Reads and deciphers the full file name `path` as a T under its root T::xmlType; null when the
    // file is missing or unreadable (with a log line).
    template <class T>
    static std::shared_ptr<T> Load(const std::filesystem::path& path) {
        return loadAs<T>(path, Encipher::Yes);
    }

    // The record pattern's loader: current, else Old, else `writeDefault(currentFile)` and that.
    // Unreadable copies are set aside before the default is written. Creates the record's folder.
    template <class T>
    static std::shared_ptr<T> LoadOrDefault(
        std::string_view path, Encipher encrypt,
        const std::function<void(const std::filesystem::path&)>& writeDefault) {
        std::filesystem::path actual;
        if (!pickForLoad(path, serializerFor<T>(T::xmlType), encrypt, actual)) {
            writeDefault(actual);
        }
        return loadAs<T>(actual, encrypt);
    }

    // The loader of a record without a default: current, else Old, else null (unreadable copies are
    // set aside as above).
    template <class T>
    static std::shared_ptr<T> LoadExisting(std::string_view path, Encipher encrypt) {
        std::filesystem::path actual;
        pickForLoad(path, serializerFor<T>(T::xmlType), encrypt, actual);
        return loadAs<T>(actual, encrypt);
    }

    // The cipher of the enciphered files: UTF-8 text to one Base64 line (without the line end) and back.
    // Nothing when the device key is unusable or the text does not decipher.
    static std::optional<std::string> EncryptData(std::string_view toEncrypt);
    static std::optional<std::string> DecryptData(std::string_view toDecrypt);

    // {F}/{rel}.xml, {F}/{rel}Old.xml, {F}/{rel}Temp.xml.
    static std::filesystem::path currentFile(std::string_view rel);
    static std::filesystem::path oldFile(std::string_view rel);
    static std::filesystem::path tempFile(std::string_view rel);

    // Removes the file when it exists; true when it is gone afterwards. A current copy leaves its
    // folder's manifest first.
    static bool DeleteFile(const std::filesystem::path& path);

    // Renames a file that is unreadable, or newer than the save put back, to
    // "<name>Corrupt<yyyyMMdd-HHmmss>.xml" beside it and logs it with the reason.
    // The new name, or nothing when the rename failed.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                         std::string_view why);

    // Drops the key taken from the device, so the next use reads the identifier again.
    static void ResetKey();

private:
    // Load, for a file stored as `encrypt` says: a plain copy picked by the loaders must not be
    // deciphered.
    template <class T>
    static std::shared_ptr<T> loadAs(const std::filesystem::path& path, Encipher encrypt) {
        prepareFolderOf(path);
        std::optional<std::string> xml = readDeciphered(path, encrypt);
        if (!xml) {
            return nullptr;
        }
        auto record = std::make_shared<T>();
        std::string error;
        if (!plat::XmlSerializer::read(*xml, T::xmlType, *record, error, path.filename().string())) {
            logUnreadable(path, error);
            return nullptr;
        }
        return record;
    }
    static void prepareFolderOf(const std::filesystem::path& file);
    // The file's bytes for the document: the enciphered line with its line end, or the document itself.
    // Nothing (logged) when it cannot be enciphered.
    static std::optional<std::string> fileBytes(const std::filesystem::path& path, std::string_view xml,
                                                Encipher encrypt);
    // Writes and syncs the bytes; false (logged, the file removed) on failure.
    static bool writeSynced(const std::filesystem::path& path, std::string_view bytes);
    // Writes and syncs the copy; the bytes written, or nothing (logged).
    static std::optional<std::string> writeCopy(const std::filesystem::path& path, std::string_view xml,
                                                Encipher encrypt);
    static bool pickForLoad(std::string_view path, const Serializer& serializer, Encipher encrypt,
                            std::filesystem::path& actual);
    static void writeDirect(const std::filesystem::path& path, std::string_view xml, Encipher encrypt);
    static std::optional<std::string> readDeciphered(const std::filesystem::path& path, Encipher encrypt,
                                                     std::string* why = nullptr);
    static void logSaveFailure(std::string_view what, std::string_view why);
    static void logUnreadable(const std::filesystem::path& path, std::string_view why);
};

}  // namespace Veldrin
