// A save folder made without the store's own code: the cipher, Base64 and hashes straight from
// OpenSSL, the documents and the manifest typed out. Then damaged as a disk or a kill would.

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/DataFolder.h"
#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/LoadSaveHelper.h"
#include "tests/game/persistence/FileText.h"
#include "tests/support/HeadlessFixture.h"

namespace {

namespace fs = std::filesystem;
using Veldrin::Encipher;
using Veldrin::LoadSaveHelper;
using Veldrin::Save::BalanceDataCollection;
using test::readFile;
using test::writeFile;

std::string balanceDocument(int golds) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<balance xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" golds=\"" +
           std::to_string(golds) + "\" SAPPHIREs=\"0\" ancillary=\"0\" />\n";
}

// One Base64 line of AES-128-ECB/PKCS7 under the first 16 bytes of the fixture's device identifier.
std::string enciphered(const std::string& plain, const std::string& deviceId) {
    const std::string key = deviceId.substr(0, 16);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::vector<unsigned char> out(plain.size() + 16);
    int n = 0, tail = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    EVP_EncryptUpdate(ctx, out.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()),
                      static_cast<int>(plain.size()));
    EVP_EncryptFinal_ex(ctx, out.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    std::string line(4 * ((n + tail + 2) / 3), '\0');
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(line.data()), out.data(), n + tail);
    return line + "\n";
}

std::string sha256(const std::string& bytes) {
    unsigned char digest[32];
    unsigned int size = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

class HandWrittenSaveFolderTest : public test::HeadlessTest {
protected:
    static fs::path folder() { return eng::DataFolder::persistentDataPath() / "data"; }
    static fs::path file(const std::string& name) { return folder() / name; }

    // Generation 2 of records a and b, both rotated: the current copies hold 2, the Old copies 1.
    void writeGenerationTwo() {
        for (const char* name : {"a", "b"}) {
            writeFile(file(std::string(name) + ".xml"), copy(name, 2));
            writeFile(file(std::string(name) + "Old.xml"), copy(name, 1));
        }
        writeManifest(2, {{"a", 2, 1}, {"b", 2, 1}});
    }
    // Each record's copies differ by record, so that no two files are alike.
    static std::string copy(const std::string& name, int generation) {
        return enciphered(balanceDocument(generation * 10 + (name == "a" ? 1 : 2)), kDeviceId);
    }
    struct Entry {
        const char* name;
        int current, previous;
    };
    static void writeManifest(int generation, const std::vector<Entry>& entries) {
        std::string text = "island save manifest 1\ngeneration " + std::to_string(generation) + "\n";
        for (const Entry& e : entries) {
            text += "record " + sha256(copy(e.name, e.current)) + " " + sha256(copy(e.name, e.previous)) + " " +
                    e.name + "\n";
        }
        writeFile(file("manifest"), text + "end\n");
    }
    // The generation each record loads as in a fresh process; 0 when it has none.
    std::vector<int> load() {
        log.clear();
        restartEngine();
        std::vector<int> out;
        for (const char* rel : {"data/a", "data/b"}) {
            auto b = LoadSaveHelper::LoadExisting<BalanceDataCollection>(rel, Encipher::Yes);
            out.push_back(b ? static_cast<int>(b->Golds) / 10 : 0);
        }
        return out;
    }
};

TEST_F(HandWrittenSaveFolderTest, EachLoadIsOneWholeGeneration) {
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::vector<int> loads;
    };
    auto flip = [](const fs::path& f) {
        std::string text = readFile(f);
        text[text.size() / 2] ^= 0x01;
        writeFile(f, text);
    };
    // Generation 3 committed and a rotated when the kill came; b's Temp copy waits.
    auto killedMidRotation = [](const std::function<void()>& alsoDamage) {
        writeFile(file("aOld.xml"), copy("a", 2));
        writeFile(file("a.xml"), copy("a", 3));
        writeFile(file("bTemp.xml"), copy("b", 3));
        writeManifest(3, {{"a", 3, 2}, {"b", 3, 2}});
        alsoDamage();
    };
    const Case cases[] = {
        {"untouched", [] {}, {2, 2}},
        {"b truncated", [] { writeFile(file("b.xml"), readFile(file("b.xml")).substr(0, 30)); }, {1, 1}},
        {"b with a flipped byte", [&] { flip(file("b.xml")); }, {1, 1}},
        {"b current deleted", [] { fs::remove(file("b.xml")); }, {1, 1}},
        {"a stray Temp copy", [] { writeFile(file("aTemp.xml"), copy("a", 3)); }, {2, 2}},
        {"a half-written manifest temporary", [] { writeFile(file("manifest.tmp-Qz81Kp"), "island save"); },
         {2, 2}},
        {"b's Old copy from another generation", [] { writeFile(file("bOld.xml"), copy("b", 7)); }, {2, 2}},
        // Generation 3 committed, a rotated, b's Temp copy waiting: rolled forward.
        {"a kill between the commit and b's rotation", [&] { killedMidRotation([] {}); }, {3, 3}},
        // As above with b's current copy damaged as well: it is set aside, never made the Old copy.
        {"the same kill with b's current copy damaged", [&] { killedMidRotation([&] { flip(file("b.xml")); }); },
         {3, 3}},
        // As above with b's Temp copy damaged too: generation 3 cannot be finished, 2 is whole.
        {"the same kill with b's Temp copy damaged", [&] { killedMidRotation([&] { flip(file("bTemp.xml")); }); },
         {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(eng::DataFolder::persistentDataPath());
        writeGenerationTwo();
        c.damage();
        EXPECT_EQ(load(), c.loads);
        for (const auto& entry : fs::directory_iterator(folder())) {
            std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find("Temp"), std::string::npos) << name;
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
        }
        if (c.loads != std::vector<int>{2, 2} && c.loads != std::vector<int>{3, 3}) {
            EXPECT_TRUE(log.contains("put back")) << "a fallback is never silent";
        }
        if (std::string(c.name) == "the same kill with b's current copy damaged") {
            EXPECT_EQ(readFile(file("bOld.xml")), copy("b", 1)) << "the good Old copy stays";
        }
        // The newer copies are kept, not deleted.
        if (std::string(c.name) == "b with a flipped byte" ||
            std::string(c.name) == "the same kill with b's current copy damaged") {
            int kept = 0;
            for (const auto& entry : fs::directory_iterator(folder())) {
                kept += entry.path().filename().string().find("Corrupt") != std::string::npos;
            }
            EXPECT_EQ(kept, std::string(c.name) == "b with a flipped byte" ? 2 : 1);
        }
        // A second start finds nothing left to put right.
        EXPECT_EQ(load(), c.loads);
        EXPECT_FALSE(log.contains("put back"));
        EXPECT_FALSE(log.contains("finished the interrupted"));
    }
}

}  // namespace
