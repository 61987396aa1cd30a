// The localisation tables as the game reads them: the first byte picks the language, the rest is the
// text table and, after a form feed, the quest table. Every key read gets a text that is not empty.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "game/core/Localization.h"
#include "platform/text/Csv.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

namespace fs = std::filesystem;

const fs::path& tables() {
    static const fs::path dir = fuzz::dataDir() / "content" / "data" / "system";
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    fs::create_directories(tables());
    eng::Resources::setContentRoot(fuzz::dataDir() / "content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static constexpr const char* kLanguages[] = {"RU", "EN", "BR", "TH", "KO", "ko", "XX"};
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::string_view input = fuzz::text(data, size);
    const std::size_t split = input.find('\f');
    const std::string_view texts = input.substr(0, split);
    const std::string_view quests =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
    fuzz::writeFile(tables() / "Localization.csv", texts);
    fuzz::writeFile(tables() / "Quest.csv", quests);

    Localization::instance().SetLanguage(kLanguages[selector % std::size(kLanguages)], false);
    for (std::string_view table : {texts, quests}) {
        const auto lines = plat::splitCsv(table);
        for (std::size_t n = 1; n < lines.size(); ++n) {
            const std::string& key = lines[n][0];
            if (!key.empty() && key[0] != '$' && Localization::GetText(key).empty()) {
                std::fprintf(stderr, "key \"%s\" has an empty text\n", key.c_str());
                std::abort();
            }
        }
    }
    return 0;
}
