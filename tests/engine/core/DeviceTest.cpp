/*
 * Checks what Device reports about the machine (identifier, language, screen, hardware) and how it
 * opens links. Inputs are steered through files in a temporary folder, environment variables and
 * the ForTests setters, so few checks depend on the host. The fixture also moves DataFolder's root
 * into that folder, which is where a generated identifier gets stored, and resets it afterwards.
 */
#include "engine/core/Device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "tests/engine/core/ScopedEnv.h"
#include "tests/engine/core/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

bool isLowerHex32(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Returns an empty string when the file can't be opened, so a missing file shows up as a failed
// comparison.
std::string read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setQuiet(true);
        DataFolder::setRoot(dir_ / "root");
    }
    void TearDown() override {
        DataFolder::setRoot(std::nullopt);
        Log::setQuiet(false);
    }

    // The stream is a temporary that closes before the return, so the text is on disk when the
    // caller gets the path.
    fs::path writeFile(const std::string& name, const std::string& text) {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    test::TempDir dir_;
};

TEST_F(DeviceTest, UniqueIdentifierIsAStableHashOfTheMachineId) {
    const std::string machine = "0123456789abcdef0123456789abcdef";
    const fs::path first = writeFile("machine-id", machine + "\n");
    const fs::path other = writeFile("other-machine-id", "fedcba9876543210fedcba9876543210\n");
    Device a;
    a.setMachineIdFilesForTests({first});
    Device b;
    // The missing file is passed over and the next one used, so b must agree with a.
    b.setMachineIdFilesForTests({dir_ / "absent", first});
    Device c;
    c.setMachineIdFilesForTests({other});
    EXPECT_TRUE(isLowerHex32(a.uniqueIdentifier()));
    EXPECT_EQ(a.uniqueIdentifier(), b.uniqueIdentifier());
    EXPECT_NE(a.uniqueIdentifier(), c.uniqueIdentifier());
    EXPECT_NE(a.uniqueIdentifier(), machine);  // the raw machine id stays private
    // An identifier derived from the machine id can be worked out again, so nothing is stored.
    EXPECT_FALSE(fs::exists(DataFolder::configPath() / "device-id"));

    // Without the hook the host's own files are used. Whether the identifier is derived or
    // generated, it must stay the same within an instance and across instances.
    Device real;
    const std::string id = real.uniqueIdentifier();
    EXPECT_TRUE(isLowerHex32(id)) << id;
    EXPECT_EQ(real.uniqueIdentifier(), id);
    EXPECT_EQ(Device().uniqueIdentifier(), id);
}

TEST_F(DeviceTest, WithoutAMachineIdARandomOneIsKeptInTheConfigFolder) {
    // Three ways to have no machine id: no file, an empty one, and the placeholder word that
    // systemd leaves there until the id has been set up.
    const std::vector<fs::path> unusable = {dir_ / "absent", writeFile("empty", ""),
                                            writeFile("early-boot", "uninitialized\n")};
    Device first;
    first.setMachineIdFilesForTests(unusable);
    const std::string id = first.uniqueIdentifier();
    EXPECT_TRUE(isLowerHex32(id)) << id;

    const fs::path stored = DataFolder::configPath() / "device-id";
    ASSERT_TRUE(fs::exists(stored));
    const std::string storedText = read(stored);
    // Only the first 32 characters are checked, which leaves room for a line end after them.
    EXPECT_TRUE(isLowerHex32(storedText.substr(0, 32))) << storedText;

    // A separate instance can only know the identifier from the stored file.
    Device second;
    second.setMachineIdFilesForTests(unusable);
    EXPECT_EQ(second.uniqueIdentifier(), id);

    // With the file gone a new random identifier is drawn, which shows that the old one wasn't
    // derived from the host.
    fs::remove(stored);
    Device fresh;
    fresh.setMachineIdFilesForTests(unusable);
    EXPECT_NE(fresh.uniqueIdentifier(), id);
}

TEST_F(DeviceTest, TestHooksOverrideIdentifierAndLanguage) {
    // A Russian locale is in force, so Korean can only come from the hook.
    test::ScopedEnv lang("LC_ALL", "ru_RU.UTF-8");
    Device device;
    device.setUniqueIdentifierForTests("fixed-id");
    device.setLanguageForTests(SystemLanguage::Korean);
    EXPECT_EQ(device.uniqueIdentifier(), "fixed-id");
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Korean);
}

TEST_F(DeviceTest, LanguageComesFromTheFirstLocaleVariableSet) {
    using L = SystemLanguage;
    const std::optional<std::string> unset;
    // LC_ALL goes before LC_MESSAGES and that before LANG. An empty value counts as unset, but C
    // is a real setting: it ends the search with English although LANG says Russian. Only the
    // language part counts, in either case, so ja_JP.eucJP is Japanese and UK_UA Ukrainian; a code
    // that isn't known gives Unknown rather than English.
    const struct {
        std::optional<std::string> all, messages, lang;
        SystemLanguage expected;
    } cases[] = {
        {unset, unset, "ru_RU.UTF-8", L::Russian},
        {unset, "de_DE", "ru_RU", L::German},
        {"fr_FR.UTF-8", "de_DE", "ru_RU", L::French},
        {"", "", "pt_BR.UTF-8", L::Portuguese},
        {"C", unset, "ru_RU", L::English},
        {unset, unset, unset, L::English},
        {unset, unset, "POSIX", L::English},
        {unset, unset, "C.UTF-8", L::English},
        {unset, unset, "en_GB.UTF-8", L::English},
        {unset, unset, "th_TH", L::Thai},
        {unset, unset, "ko_KR.UTF-8", L::Korean},
        {unset, unset, "es_ES@euro", L::Spanish},
        {unset, unset, "it", L::Italian},
        {unset, unset, "ja_JP.eucJP", L::Japanese},
        {unset, unset, "zh_TW.UTF-8", L::Chinese},
        {unset, unset, "nb_NO.UTF-8", L::Norwegian},
        {unset, unset, "UK_UA", L::Ukrainian},
        {unset, unset, "xx_YY.UTF-8", L::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.all.value_or("-") + " / " + c.messages.value_or("-") + " / " + c.lang.value_or("-"));
        // All three are set in each pass, unset ones included, so that the host's locale can't
        // leak into a case.
        test::ScopedEnv all("LC_ALL", c.all);
        test::ScopedEnv messages("LC_MESSAGES", c.messages);
        test::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(Device().systemLanguage(), c.expected);
    }
}

TEST_F(DeviceTest, ScreenSizeDefaultsToFullHdAndIgnoresNonsense) {
    Device device;
    EXPECT_EQ(device.screenWidth(), 1920);
    EXPECT_EQ(device.screenHeight(), 1080);
    device.setScreenSize(800, 600);
    Log::Capture capture;
    // One bad dimension rejects the pair: the height stays 600 although 480 alone would be valid.
    device.setScreenSize(0, 480);
    EXPECT_TRUE(capture.contains("0x480"));
    EXPECT_EQ(device.screenWidth(), 800);
    EXPECT_EQ(device.screenHeight(), 600);
}

TEST_F(DeviceTest, OpenUrlHandsTheUrlToTheOpenerWhole) {
    Device device;
    std::vector<std::string> opened;
    bool result = true;
    // Holds result by reference, so changing the variable later changes the opener's answer, which
    // openURL must pass on.
    device.setUrlOpenerForTests([&](const std::string& url) {
        opened.push_back(url);
        return result;
    });
    // Blanks, quotes and shell syntax have to arrive unescaped and in one piece.
    const std::string url = "https://example.com/a b?x=1&y='2';$(id)";
    EXPECT_TRUE(device.openURL(url));
    result = false;
    EXPECT_FALSE(device.openURL("https://example.com/"));
    EXPECT_EQ(opened, (std::vector<std::string>{url, "https://example.com/"}));

    // xdg-open would take these as options, or see nothing at all; and only web links leave the game.
    Log::Capture capture;
    // The string with the zero byte is given its length, 16, because a plain literal would end at
    // that byte and look like a valid link.
    for (const std::string& bad : std::initializer_list<std::string>{"", "--help", "-x", "file:///etc/passwd", "javascript:alert(1)",
                                  "market://details?id=x", "ftp://example.com/", "http://", "https:/x",
                                  " https://example.com/", "httpx://example.com/", "https://example.com/a\nb",
                                  "https://example.com/\t", std::string("https://e.com/\0x", 16),
                                  "https://example.com/\x7f"}) {
        EXPECT_FALSE(device.openURL(bad)) << bad;
    }
    // Still the two from before, so none of the refused links reached the opener.
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_TRUE(capture.contains("--help"));
    EXPECT_TRUE(capture.contains("refused 'file:///etc/passwd': only http and https links open"));
    result = true;
    EXPECT_TRUE(device.openURL("HTTP://Example.com/"));
    EXPECT_EQ(opened.back(), "HTTP://Example.com/") << "the scheme in any case, the link unchanged";
}

TEST_F(DeviceTest, OpenUrlStartsXdgOpenWithoutAShell) {
    const fs::path bin = dir_ / "bin";
    const fs::path record = dir_ / "argv.txt";
    fs::create_directories(bin);
    std::ofstream(bin / "xdg-open")
        << "#!/bin/sh\n"
           "{ echo \"$#\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \""
        << record.string() << ".part\"\nmv \"" << record.string() << ".part\" \"" << record.string()
        << "\"\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    // The script's folder comes first so that it is found before an installed xdg-open; the rest
    // of PATH stays because the script calls mv.
    test::ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));

    // If a shell read this text, the touch and cat pieces would leave files in dir_, which the
    // last three checks look for. The blanks would also split it into several arguments.
    const std::string url = "https://x;touch " + (dir_ / "pwned").string() + " && $(touch " +
                            (dir_ / "pwned2").string() + ") `id` | cat > " + (dir_ / "pwned3").string();
    Device device;
    ASSERT_TRUE(device.openURL(url));

    // The fake runs on its own; wait for it with a generous deadline.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A count of 1 and the whole link in a single pair of brackets show that it arrived as one
    // argument.
    EXPECT_EQ(read(record), "1\n[" + url + "]\n");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned2"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned3"));
}

TEST_F(DeviceTest, OpenUrlReportsAMissingXdgOpen) {
    fs::create_directories(dir_ / "empty-bin");
    // PATH holds only an empty folder, so the program can't be found even where it is installed.
    test::ScopedEnv path("PATH", (dir_ / "empty-bin").string());
    Log::Capture capture;
    EXPECT_FALSE(Device().openURL("https://example.com/"));
    EXPECT_TRUE(capture.contains("xdg-open"));
}

TEST_F(DeviceTest, DescriptionReadsTheMachine) {
    // These values come from the host, so mostly presence and lower bounds are checked. A
    // frequency of 0 is allowed, while the graphics values are fixed at 0.
    Device device;
    EXPECT_EQ(device.deviceType(), "Desktop");
    EXPECT_FALSE(device.deviceName().empty());
    EXPECT_FALSE(device.deviceModel().empty());
    EXPECT_FALSE(device.processorType().empty());
    EXPECT_GE(device.processorCount(), 1);
    EXPECT_GE(device.processorFrequency(), 0);
    EXPECT_GT(device.systemMemorySize(), 0);
    EXPECT_EQ(device.graphicsDeviceID(), 0);
    EXPECT_EQ(device.graphicsDeviceVendorID(), 0);
    EXPECT_EQ(device.graphicsMemorySize(), 0);
}

}  // namespace
}  // namespace eng
