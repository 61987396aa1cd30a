// The preference file over arbitrary bytes. Whatever the store kept from a file must survive a save
// and a load: the file saved from it, read by a second store and saved again, is the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Prefs.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

namespace fs = std::filesystem;

// Saves the store whatever it holds: a probe key set to another value and back marks it changed.
void saveNow(eng::Prefs& prefs) {
    constexpr std::string_view kProbe = "fuzz.probe";
    prefs.setInt(kProbe, 1);
    prefs.setInt(kProbe, 2);
    if (!prefs.save()) {
        std::fprintf(stderr, "preferences do not save\n");
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path dir = fuzz::emptyFolder("prefs");
    const fs::path first = dir / "first.xml";
    const fs::path second = dir / "second.xml";
    fuzz::writeFile(first, fuzz::text(data, size));

    eng::Prefs prefs(first);
    saveNow(prefs);
    const std::string saved = fuzz::readFile(first);
    fuzz::writeFile(second, saved);
    eng::Prefs again(second);
    saveNow(again);
    const std::string resaved = fuzz::readFile(second);
    if (saved != resaved) {
        std::fprintf(stderr, "preferences changed over a save and a load:\n%s\n----\n%s\n", saved.c_str(),
                     resaved.c_str());
        std::abort();
    }
    return 0;
}
