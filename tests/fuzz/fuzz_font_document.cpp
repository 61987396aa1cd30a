// The font document ("data/fonts": which faces each font tries, for which scripts and styles) read by
// the font registry. The faces it may open are kept to a content folder of the target's own, which holds
// one real face, fonts/Face.ttf: a face file outside it is listed but never opened. What must hold: every
// font kept lists faces of the registry, and a text laid out in any font kept (or in a name that is
// none) gives glyphs of faces of the registry only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/ui/Fonts.h"
#include "engine/ui/TextLayout.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

namespace fs = std::filesystem;

// A face the registry would look for inside the content folder, and only there.
bool staysInside(const std::string& file) {
    const fs::path path(file);
    if (path.is_absolute()) {
        return false;
    }
    for (const fs::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

void layOut(eng::FontRegistry& fonts, const std::string& name) {
    eng::TextSettings settings;
    settings.font = name;
    settings.fontSize = 20;
    settings.extents = {120, 200};
    const auto laid = eng::layoutText("Ab 12 <b>Жд</b> <i>ก่า</i> 한글 字", settings, fonts);
    for (const auto& glyph : laid.glyphs) {
        // -1: no face opened, the text is measured with fixed advances.
        if (glyph.face < -1 || glyph.face >= fonts.faceCount()) {
            fuzz::fail("a glyph of a face the registry does not have");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path content = [] {
        const fs::path root = fuzz::scratchFolder("fonts-content", "fonts");
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "fonts" / "Face.ttf",
                      fs::copy_options::overwrite_existing);
        return root;
    }();
    fuzz::OwnContent own(content);
    eng::FontRegistry fonts;
    const bool read = fonts.load(fuzz::text(data, size), "data/fonts");
    for (int i = 0; i < fonts.faceCount(); ++i) {
        if (!staysInside(fonts.face(i).file)) {
            return 0;  // a face outside the folder: the listing is read, the file is not
        }
    }
    if (!read) {
        return 0;
    }
    for (const char* name : {"", "Default", "no such font"}) {
        layOut(fonts, name);
    }
    return 0;
}
