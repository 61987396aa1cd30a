// The layer document ("data/layers": the game's object layers beside the engine's own) read from a
// content folder of the target's own at the first lookup. What must hold: whatever the document says,
// the 32 layers keep names a lookup finds again (the first layer of a name wins), an unnamed or
// out-of-range layer has no name, and an unknown name has no layer.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Layers.h"
#include "tests/fuzz/support/FuzzEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path content = fuzz::scratchFolder("layers-content", "data");
    fuzz::writeFile(content / "data" / "layers.xml", fuzz::text(data, size));
    {
        fuzz::OwnContent own(content);
        eng::Layers::resetToDefaults();
        for (int layer = 0; layer < 32; ++layer) {
            const std::string name = eng::LayerMask::LayerToName(layer);
            if (name.empty()) {
                continue;
            }
            const int found = eng::LayerMask::NameToLayer(name);
            if (found < 0 || found > layer || eng::LayerMask::LayerToName(found) != name) {
                fuzz::fail("a layer's name does not find its layer");
            }
            if (eng::LayerMask::GetMask({name}) == 0) {
                fuzz::fail("a layer's name gives an empty mask");
            }
        }
        for (int layer : {-1, 32, 1 << 30}) {
            if (!eng::LayerMask::LayerToName(layer).empty()) {
                fuzz::fail("a layer out of range has a name");
            }
        }
        if (eng::LayerMask::NameToLayer("\x01 no such layer") != -1) {
            fuzz::fail("an unknown name has a layer");
        }
    }
    // The next reader in this process finds the engine's layers and reads its own content's again.
    eng::Layers::resetToDefaults();
    return 0;
}
