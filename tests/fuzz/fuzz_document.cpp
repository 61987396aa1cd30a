// Scene and template documents, parsed and built into detached objects (which are then torn down).
// The first byte's low bit picks a template, else a scene. The document is also on disk as
// prefabs/Fuzz, beside two small templates (prefabs/Cell, and prefabs/Row placing two cells), so that
// placed templates, overrides into them and a template placing itself are all reachable.
// What must hold: a document that fails says where (its file and line).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectBuilder.h"
#include "engine/core/Resources.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

namespace fs = std::filesystem;

const fs::path& prefabs() {
    static const fs::path dir = fuzz::dataDir() / "content" / "prefabs";
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::engine();
    fs::create_directories(prefabs());
    fuzz::writeFile(prefabs() / "Cell.xml", R"(<template>
  <object name="Cell" position="1,0,0">
    <component type="WeatherController"><field name="rainController" ref="Icon"/><field name="countWeather" value="1"/></component>
    <object name="Icon"><component type="RainController"><field name="FogRange" value="2.5"/></component></object>
  </object>
</template>)");
    fuzz::writeFile(prefabs() / "Row.xml", R"(<template>
  <object name="Row">
    <instance template="prefabs/Cell" name="A"/>
    <instance template="prefabs/Cell" name="B"><set path="Icon" component="RainController" field="FogRange" value="4"/></instance>
  </object>
</template>)");
    eng::Resources::setContentRoot(fuzz::dataDir() / "content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool isTemplate = (fuzz::takeSelector(data, size) & 1) != 0;
    const std::string file = isTemplate ? "prefabs/Fuzz.xml" : "scenes/Fuzz.xml";
    const std::string text(fuzz::text(data, size));
    fuzz::writeFile(prefabs() / "Fuzz.xml", text);
    eng::Resources::UnloadUnusedAssets();

    std::string error;
    std::shared_ptr<const eng::DocumentDesc> doc = eng::parseDocument(file, text, isTemplate, error);
    if (doc) {
        std::vector<std::unique_ptr<eng::GameObject>> roots;
        error.clear();
        if (eng::ObjectBuilder::build(doc, roots, error)) {
            return 0;
        }
    }
    if (error.rfind(file + ":", 0) != 0 && error.find("prefabs/") != 0) {
        std::fprintf(stderr, "a failed document does not say where: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
