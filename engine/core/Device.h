#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

enum class SystemLanguage {
    Unknown,
    English,
    Russian,
    Portuguese,
    Thai,
    Korean,
    German,
    French,
    Spanish,
    Italian,
    Japanese,
    Chinese,
    Arabic,
    Bulgarian,
    Catalan,
    Czech,
    Danish,
    Dutch,
    Estonian,
    Finnish,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Romanian,
    Slovak,
    Slovenian,
    Swedish,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The machine the game runs on: identity, language, screen, and opening links.
class Device {
public:
    using UrlOpener = std::function<bool(const std::string&)>;
    using ResizeListener = std::function<void(int width, int height)>;

    Device();

    // 32 lower-case hex digits, the same for this machine and user on every run.
    const std::string& uniqueIdentifier() const;
    // From LC_ALL, LC_MESSAGES or LANG, the first one set; "C", "POSIX" or nothing is English.
    SystemLanguage systemLanguage() const;
    // Maps a locale name such as "ru_RU.UTF-8" to its language.
    static SystemLanguage languageFromLocale(std::string_view locale);

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    // A size of zero or less is refused with a warning and the old size kept.
    void setScreenSize(int width, int height);
    // Called with the new size after every accepted change of it; the id removes the listener again.
    int addResizeListener(ResizeListener listener);
    void removeResizeListener(int id);

    // Hands the URL to xdg-open as one argument (never through a shell) without waiting for it. Only
    // http and https links are taken. Returns false, and logs why, when the URL is refused or xdg-open
    // cannot be started.
    bool openURL(const std::string& url);
    // An http or https link with something after the scheme (the scheme in any case) and no control
    // character.
    static bool isWebLink(std::string_view url);

    std::string deviceModel() const;
    std::string deviceName() const;
    std::string deviceType() const { return "Desktop"; }
    int graphicsDeviceID() const { return 0; }
    int graphicsDeviceVendorID() const { return 0; }
    int graphicsMemorySize() const { return 0; }
    std::string processorType() const;
    int processorCount() const;
    // MHz; 0 when unknown.
    int processorFrequency() const;
    // MB.
    int systemMemorySize() const;

    void setUniqueIdentifierForTests(std::string id);
    void setLanguageForTests(SystemLanguage language);
    // Replaces the xdg-open launch; URLs are still checked first.
    void setUrlOpenerForTests(UrlOpener opener);
    // Replaces /etc/machine-id and /var/lib/dbus/machine-id as the places to read the machine id.
    void setMachineIdFilesForTests(std::vector<std::filesystem::path> files);

private:
    std::string computeIdentifier() const;
    std::string machineId() const;

    mutable std::optional<std::string> identifier_;
    std::optional<SystemLanguage> language_;
    UrlOpener urlOpener_;
    std::vector<std::filesystem::path> machineIdFiles_;
    std::vector<std::pair<int, ResizeListener>> resizeListeners_;
    int nextResizeListener_ = 1;
    int screenWidth_ = 1920;
    int screenHeight_ = 1080;
};

}  // namespace eng
