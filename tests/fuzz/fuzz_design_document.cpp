// The design documents (items, recipes, scenes, animals, defaults, test groups) read by their
// collections: the first byte picks the collection, the rest is the document. A document either gives
// a collection or reports why not.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/animals/NPCCollection.h"
#include "game/core/DefaultCollection.h"
#include "game/core/ItemCollection.h"
#include "game/core/RecipeCollection.h"
#include "game/core/SceneCollection.h"
#include "game/core/TestCollection.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

template <class C>
void readAs(std::string_view text, const std::string& source) {
    std::vector<std::string> errors;
    std::shared_ptr<C> collection = C::LoadFromText(text, source, errors);
    if (!collection && errors.empty()) {
        std::fprintf(stderr, "%s did not read and gave no reason\n", source.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t selector = fuzz::takeSelector(data, size);
    const std::string_view text = fuzz::text(data, size);
    switch (selector % 6) {
        case 0:
            readAs<ItemCollection>(text, "data/items");
            break;
        case 1:
            readAs<RecipeCollection>(text, "data/recipes");
            break;
        case 2:
            readAs<SceneCollection>(text, "data/scenes");
            break;
        case 3:
            readAs<NPCCollection>(text, "data/npcs");
            break;
        case 4:
            readAs<DefaultCollection>(text, "data/default_value");
            break;
        default:
            readAs<TestCollection>(text, "data/test");
            break;
    }
    return 0;
}
