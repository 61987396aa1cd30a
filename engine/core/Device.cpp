/*
 * Answers questions about the machine and user: a stable identifier, the language, the hardware,
 * the screen size, and whether a link may be opened. Hardware facts are read from the system on
 * each call, with a fallback value where a source is missing. The identifier is computed on first
 * request and cached; the language is read from the environment unless one was set. Screen size is
 * pushed in through setScreenSize, which tells the registered listeners. Links go through
 * isWebLink before openURL starts another program.
 */
#include "engine/core/Device.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/AtomicWrite.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

constexpr const char* kDeviceIdFile = "device-id";

std::string trim(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters: isspace is undefined for a negative char, which a byte above 0x7f can be.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

// Gives nullopt for a file that can't be opened or holds nothing, but an empty string for a blank
// first line, so callers test for both.
std::optional<std::string> readFirstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) {
        return std::nullopt;
    }
    return trim(line);
}

// The first "name : value" line of /proc/cpuinfo with this name.
std::optional<std::string> cpuinfoField(std::string_view name) {
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    while (std::getline(in, line)) {
        // Only the first colon splits the line, so a value may hold more of them. Trimming the
        // name removes the tabs that pad it before the colon.
        size_t colon = line.find(':');
        if (colon != std::string::npos && trim(std::string_view(line).substr(0, colon)) == name) {
            return trim(std::string_view(line).substr(colon + 1));
        }
    }
    return std::nullopt;
}

// Accepts what hex128 writes, and upper-case digits as well.
bool isHexId(std::string_view text) {
    if (text.size() != 32) {
        return false;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

std::string hex128(unsigned __int128 value) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out(32, '0');
    // Fills from the right, four bits at a time, and leaves the leading zeros: 0x1f becomes thirty
    // zeros and then "1f". The result is 32 characters for every value.
    for (int i = 31; i >= 0; --i) {
        out[static_cast<size_t>(i)] = digits[static_cast<unsigned>(value & 0xF)];
        value >>= 4;
    }
    return out;
}

// FNV-1a with the published 128-bit parameters: fixed, so the identifier never changes between
// builds or library versions.
unsigned __int128 fnv1a128(std::string_view bytes) {
    const unsigned __int128 prime = (static_cast<unsigned __int128>(1) << 88) + 0x13B;
    unsigned __int128 hash =
        (static_cast<unsigned __int128>(0x6C62272E07BB0142ULL) << 64) | 0x62B821756295C58DULL;
    for (char c : bytes) {
        // XOR first, then multiply, is what makes this the 1a variant; swapping the two lines
        // would change every identifier. The product wraps modulo 2^128, as unsigned arithmetic
        // does.
        hash ^= static_cast<unsigned char>(c);
        hash *= prime;
    }
    return hash;
}

std::string randomId() {
    std::random_device device;
    unsigned __int128 value = 0;
    for (int i = 0; i < 4; ++i) {
        // Four draws of 32 bits fill the 128, the first ending up in the top bits.
        value = (value << 32) | static_cast<std::uint32_t>(device());
    }
    return hex128(value);
}

}  // namespace

// Order counts: machineId() takes the first file that holds a usable id.
Device::Device() : machineIdFiles_{"/etc/machine-id", "/var/lib/dbus/machine-id"} {}

// The reference points into the cache and holds until a test setter replaces or resets the
// identifier. Caching also keeps the answer the same within a run when a random id couldn't be
// saved.
const std::string& Device::uniqueIdentifier() const {
    if (!identifier_) {
        identifier_ = computeIdentifier();
    }
    return *identifier_;
}

std::string Device::computeIdentifier() const {
    // The raw machine id is meant to stay private, so only a hash of it, salted with our own name and
    // the user, leaves the machine.
    std::string input = "island-device";
    // The NUL bytes keep the parts apart. Without them machine "x1" with user 2 and machine "x"
    // with user 12 would both hash "x12".
    input += '\0';
    input += machineId();
    input += '\0';
    // Two users of one machine get different identifiers.
    input += std::to_string(getuid());
    return hex128(fnv1a128(input));
}

std::string Device::machineId() const {
    for (const auto& file : machineIdFiles_) {
        std::optional<std::string> id = readFirstLine(file);
        // systemd writes "uninitialized" there early in the first boot.
        if (id && !id->empty() && *id != "uninitialized") {
            return *id;
        }
    }

    // With no system id, one of our own is kept in the config folder, so it follows DataFolder's
    // root.
    std::filesystem::path stored = DataFolder::configPath() / kDeviceIdFile;
    std::error_code ec;
    // A missing file is the normal first run and passes without a warning; only one with bad
    // content is reported.
    if (std::filesystem::exists(stored, ec)) {
        std::optional<std::string> id = readFirstLine(stored);
        if (id && isHexId(*id)) {
            return *id;
        }
        Log::warning("device id file " + stored.string() + " is not 32 hex digits; making a new one");
    }
    std::string id = randomId();
    // The write is tried only once the folder exists. If either fails the new id is still
    // returned, but the next run will find nothing stored.
    if (!DataFolder::ensure(stored.parent_path()) || !writeFileAtomically(stored, id + "\n")) {
        Log::warning("the device identifier will change on the next run");
    }
    return id;
}

SystemLanguage Device::systemLanguage() const {
    if (language_) {
        return *language_;
    }
    // These are in the order POSIX gives them. The first one that isn't empty decides, even if its
    // language turns out to be Unknown.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return languageFromLocale(value);
        }
    }
    return SystemLanguage::English;
}

SystemLanguage Device::languageFromLocale(std::string_view locale) {
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) {
        return SystemLanguage::English;
    }
    // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" becomes "pt". With none of the
    // three, find_first_of gives npos and the whole text is kept.
    std::string code(locale.substr(0, locale.find_first_of("_.@")));
    for (char& c : code) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Hebrew and Indonesian are listed twice because "iw" and "in" are the older codes for "he"
    // and "id". Both written forms of Norwegian, "nb" and "nn", map to the one value.
    static constexpr std::pair<std::string_view, SystemLanguage> table[] = {
        {"en", SystemLanguage::English},    {"ru", SystemLanguage::Russian},
        {"pt", SystemLanguage::Portuguese}, {"th", SystemLanguage::Thai},
        {"ko", SystemLanguage::Korean},     {"de", SystemLanguage::German},
        {"fr", SystemLanguage::French},     {"es", SystemLanguage::Spanish},
        {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese},    {"ar", SystemLanguage::Arabic},
        {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
        {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
        {"nl", SystemLanguage::Dutch},      {"et", SystemLanguage::Estonian},
        {"fi", SystemLanguage::Finnish},    {"el", SystemLanguage::Greek},
        {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
        {"hi", SystemLanguage::Hindi},      {"hu", SystemLanguage::Hungarian},
        {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
        {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
        {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
        {"ro", SystemLanguage::Romanian},   {"sk", SystemLanguage::Slovak},
        {"sl", SystemLanguage::Slovenian},  {"sv", SystemLanguage::Swedish},
        {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    for (const auto& [name, language] : table) {
        if (code == name) {
            return language;
        }
    }
    return SystemLanguage::Unknown;
}

void Device::setScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::warning("ignored screen size " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    // An unchanged size tells nobody, which also ends the recursion if a listener sets the same
    // size again.
    if (width == screenWidth_ && height == screenHeight_) {
        return;
    }
    // Both are stored before the listeners run, so one that asks the device sees the new size.
    screenWidth_ = width;
    screenHeight_ = height;
    // Working on a copy also means that a listener removed during the round is still called in it,
    // and one added has to wait for the next change.
    auto listeners = resizeListeners_;  // a listener may remove itself
    for (auto& entry : listeners) {
        entry.second(width, height);
    }
}

int Device::addResizeListener(ResizeListener listener) {
    // The entry is stored under the number the next line returns; the counter then moves on, so a
    // removed listener's id isn't handed out again.
    resizeListeners_.emplace_back(nextResizeListener_, std::move(listener));
    return nextResizeListener_++;
}

void Device::removeResizeListener(int id) {
    std::erase_if(resizeListeners_, [id](const auto& entry) { return entry.first == id; });
}

bool Device::isWebLink(std::string_view url) {
    // No link holds a control character; one that does came from a damaged or hostile source.
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        })) {
        return false;
    }
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (url.size() > scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), url.begin(),
                       [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); })) {
            return true;
        }
    }
    return false;
}

bool Device::openURL(const std::string& url) {
    if (url.empty()) {
        Log::warning("openURL: empty URL");
        return false;
    }
    // As a C string the argument would end at the NUL, and the child would get less than was
    // checked here.
    if (url.find('\0') != std::string::npos) {
        Log::warning("openURL: refused a URL holding a NUL character");
        return false;
    }
    // xdg-open would read a leading dash as one of its options.
    if (url.front() == '-') {
        Log::warning("openURL: refused '" + url + "': it starts with '-'");
        return false;
    }
    // Only web links leave the game: another scheme (file:, an app's own) could start any program the
    // desktop has for it.
    if (!isWebLink(url)) {
        Log::warning("openURL: refused '" + url + "': only http and https links open");
        return false;
    }
    // Placed after the checks, so a replacement opener sees only links that passed them.
    if (urlOpener_) {
        return urlOpener_(url);
    }

    std::string program = "xdg-open";
    std::string argument = url;
    // argv wants writable char pointers, hence the two copies. The link is one argument of its
    // own, with no shell to interpret it.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    // posix_spawnp returns the error number itself instead of setting errno. Success means that
    // xdg-open was started, not that a page was shown.
    if (rc != 0) {
        Log::error("openURL: cannot start xdg-open for '" + url +
                   "': " + std::error_code(rc, std::generic_category()).message());
        return false;
    }
    // Reap the child off the caller's thread so no zombie is left; xdg-open can take a while.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again; any other failure ends the loop.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string Device::deviceModel() const {
    std::optional<std::string> vendor = readFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
    std::optional<std::string> product = readFirstLine("/sys/devices/virtual/dmi/id/product_name");
    // The product name is needed and the vendor optional; a vendor alone isn't used. Without a
    // product the answer is system and architecture, such as "Linux x86_64".
    if (product && !product->empty()) {
        return vendor && !vendor->empty() ? *vendor + " " + *product : *product;
    }
    utsname names{};
    if (::uname(&names) == 0) {
        return std::string(names.sysname) + " " + names.machine;
    }
    return "PC";
}

std::string Device::deviceName() const {
    char name[HOST_NAME_MAX + 1] = {};
    // One byte less than the array is offered, so the last zero stays and ends the name even if it
    // was cut short.
    if (::gethostname(name, sizeof name - 1) != 0) {
        return "";
    }
    return name;
}

std::string Device::processorType() const {
    if (std::optional<std::string> model = cpuinfoField("model name")) {
        return *model;
    }
    utsname names{};
    return ::uname(&names) == 0 ? names.machine : "";
}

int Device::processorCount() const {
    // Counts the processors online now; a failed query gives -1 and is answered with 1.
    long count = ::sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

int Device::processorFrequency() const {
    // The rated maximum is steady; "cpu MHz" moves with the load.
    if (std::optional<std::string> khz =
            readFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq")) {
        long value = 0;
        auto [ptr, ec] = std::from_chars(khz->data(), khz->data() + khz->size(), value);
        // The file is in kHz and the result in MHz: 3600000 gives 3600. Text that doesn't parse
        // falls through to cpuinfo.
        if (ec == std::errc() && value > 0 && value / 1000 < INT_MAX) {
            return static_cast<int>(value / 1000);
        }
    }
    if (std::optional<std::string> mhz = cpuinfoField("cpu MHz")) {
        double value = 0;
        auto [ptr, ec] = std::from_chars(mhz->data(), mhz->data() + mhz->size(), value);
        if (ec == std::errc() && value > 0 && value < INT_MAX) {
            return static_cast<int>(std::lround(value));
        }
    }
    return 0;
}

int Device::systemMemorySize() const {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return 0;
    }
    // Widened before the product, which would overflow 32 bits: 4194304 pages of 4096 bytes make
    // 16384 MiB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void Device::setUniqueIdentifierForTests(std::string id) {
    // Fills the same cache as computeIdentifier(), which then isn't called.
    identifier_ = std::move(id);
}

void Device::setLanguageForTests(SystemLanguage language) {
    language_ = language;
}

void Device::setUrlOpenerForTests(UrlOpener opener) {
    urlOpener_ = std::move(opener);
}

void Device::setMachineIdFilesForTests(std::vector<std::filesystem::path> files) {
    machineIdFiles_ = std::move(files);
    // The cached identifier may come from the old files, so the next request computes it again.
    // This also drops one set by setUniqueIdentifierForTests.
    identifier_.reset();
}

}  // namespace eng
