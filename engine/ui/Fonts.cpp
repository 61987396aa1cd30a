/*
 * Turns a font document into named fonts and picks a face for each character. Loading fills the
 * font entries, whose face numbers index one shared list of faces, and opens no file. Faces are
 * opened by the lookups, as they are asked about, which also fills in their metrics and HarfBuzz
 * font. Face numbers and references to entries hold until the next load, which starts by clearing
 * everything. Loading takes the mutex itself while the lookups take no lock, so a thread that
 * already holds the mutex must not load.
 */
#include "engine/ui/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "engine/core/XmlCheck.h"
#include "engine/ui/TextLayout.h"

namespace eng {

// Owns the FreeType instance that the faces are opened from. After a failed start `ft` stays null,
// which open() checks, so every face then counts as unopenable.
struct FontRegistry::Library {
    FT_Library ft = nullptr;
    Library() {
        if (FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            Log::error("fonts: FreeType could not start; text is measured with fixed advances");
        }
    }
    ~Library() {
        if (ft) {
            FT_Done_FreeType(ft);
        }
    }
};

namespace {

// The words a `scripts` attribute may hold. They are compared exactly, so "latin" is not Latin.
constexpr std::array<std::pair<std::string_view, FontScript>, 9> kScriptNames{{
    {"Common", FontScript::Common},
    {"Latin", FontScript::Latin},
    {"Cyrillic", FontScript::Cyrillic},
    {"Greek", FontScript::Greek},
    {"Thai", FontScript::Thai},
    {"Hangul", FontScript::Hangul},
    {"Han", FontScript::Han},
    {"Kana", FontScript::Kana},
    {"Other", FontScript::Other},
}};

constexpr std::array<std::pair<std::string_view, FontStyle>, 4> kStyleNames{{
    {"Normal", FontStyle::Normal},
    {"Bold", FontStyle::Bold},
    {"Italic", FontStyle::Italic},
    {"BoldAndItalic", FontStyle::BoldAndItalic},
}};

// Where Debian's font packages put the faces the five languages need.
constexpr std::string_view kBuiltInFonts = R"(<fonts default="Default">
  <font name="Default">
    <face file="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" scripts="Latin Cyrillic Greek Common"/>
    <face file="/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" style="Bold" scripts="Latin Cyrillic Greek Common"/>
    <face file="/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf" style="Italic" scripts="Latin Cyrillic Greek Common"/>
    <face file="/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf" style="BoldAndItalic" scripts="Latin Cyrillic Greek Common"/>
    <face file="/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf" scripts="Thai"/>
    <face file="/usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf" style="Bold" scripts="Thai"/>
    <face file="/usr/share/fonts/truetype/nanum/NanumGothic.ttf" scripts="Hangul Han"/>
    <face file="/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf" style="Bold" scripts="Hangul Han"/>
  </font>
</fonts>
)";

int lineAt(std::string_view text, std::ptrdiff_t offset) {
    const auto end =
        text.begin() + std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(text.size()));
    return static_cast<int>(std::count(text.begin(), end, '\n')) + 1;
}

// Returns a pointer into the table, or null when the name is not listed, so the caller decides
// what an unknown name means.
template <class T, std::size_t N>
const T* lookUp(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name) {
    for (const auto& [key, value] : table) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

bool isBold(FontStyle style) {
    return style == FontStyle::Bold || style == FontStyle::BoldAndItalic;
}

// Looks at what the document lists, not at the glyphs in the file, so faceFor() still checks for
// the glyph.
bool serves(const FontEntry::FaceChoice& member, FontScript script) {
    return member.scripts.empty() ||
           std::find(member.scripts.begin(), member.scripts.end(), script) != member.scripts.end();
}

}  // namespace

// Goes by the Unicode script property that HarfBuzz reports: 'A' is Latin and '5' is Common.
// Combining marks are mostly Inherited; counting them as Common lets them stay in the face of the
// letter before them. Scripts without a value of their own, such as Arabic, become Other.
FontScript fontScriptOf(char32_t code) {
    switch (hb_unicode_script(hb_unicode_funcs_get_default(), code)) {
        case HB_SCRIPT_COMMON:
        case HB_SCRIPT_INHERITED:
        case HB_SCRIPT_UNKNOWN:
            return FontScript::Common;
        case HB_SCRIPT_LATIN:
            return FontScript::Latin;
        case HB_SCRIPT_CYRILLIC:
            return FontScript::Cyrillic;
        case HB_SCRIPT_GREEK:
            return FontScript::Greek;
        case HB_SCRIPT_THAI:
            return FontScript::Thai;
        case HB_SCRIPT_HANGUL:
            return FontScript::Hangul;
        case HB_SCRIPT_HAN:
            return FontScript::Han;
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
            return FontScript::Kana;
        default:
            return FontScript::Other;
    }
}

FontRegistry::FontRegistry() : library_(std::make_unique<Library>()) {}

// The faces must be closed while the FreeType instance still exists. The body of the destructor
// runs before the members are destroyed, so library_ is still alive here.
FontRegistry::~FontRegistry() {
    clear();
}

// Takes no lock; load() calls it with the mutex held. The logged-once records go too, so a newly
// loaded document can warn again about the same names.
void FontRegistry::clear() {
    for (auto& face : faces_) {
        // The HarfBuzz font keeps a counted reference to the FreeType face. It is dropped here,
        // and the registry's own reference by FT_Done_Face after it.
        if (face->hb) {
            hb_font_destroy(face->hb);
        }
        if (face->ft) {
            FT_Done_Face(face->ft);
        }
    }
    faces_.clear();
    fonts_.clear();
    defaultFont_.clear();
    unknownNamesLogged_.clear();
    fixedAdvanceLogged_ = false;
}

// Replaces the whole content of the registry. A fault in the document as a whole returns false and
// leaves no fonts, since the old ones were cleared first; a fault in one element is logged and
// just that element, style or script is passed over.
bool FontRegistry::load(std::string_view text, std::string_view file) {
    std::lock_guard lock(mutex_);
    clear();
    const std::string where(file);
    auto warn = [&](std::ptrdiff_t offset, const std::string& what) {
        Log::warning("fonts " + where + ":" + std::to_string(lineAt(text, offset)) + ": " + what);
    };
    // A fault found here carries its own line, while pugixml reports a byte offset that `warn` has
    // to convert.
    if (std::optional<XmlFault> fault = checkXml(text)) {
        Log::error("fonts " + where + ":" + std::to_string(fault->line) + ": " + fault->what);
        return false;
    }
    pugi::xml_document doc;
    if (pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size()); !parsed) {
        warn(parsed.offset, std::string("malformed XML: ") + parsed.description());
        return false;
    }
    pugi::xml_node root = doc.document_element();
    // A document without any element gives a null node whose name is "", so it is turned down here
    // as well.
    if (std::strcmp(root.name(), "fonts") != 0) {
        warn(root.offset_debug(), "the root element is <" + std::string(root.name()) + ">, not <fonts>");
        return false;
    }
    defaultFont_ = root.attribute("default").value();
    for (pugi::xml_node node : root.children()) {
        if (node.type() != pugi::node_element) {
            continue;
        }
        if (std::strcmp(node.name(), "font") != 0) {
            warn(node.offset_debug(), "skipped unknown element <" + std::string(node.name()) + ">");
            continue;
        }
        FontEntry entry;
        entry.name = node.attribute("name").value();
        if (entry.name.empty()) {
            warn(node.offset_debug(), "skipped a <font> without a name");
            continue;
        }
        for (pugi::xml_node faceNode : node.children()) {
            if (faceNode.type() != pugi::node_element) {
                continue;
            }
            // A missing attribute reads as "", so the one check below covers both an absent and an
            // empty file name.
            const std::string faceFile = faceNode.attribute("file").value();
            if (std::strcmp(faceNode.name(), "face") != 0 || faceFile.empty()) {
                warn(faceNode.offset_debug(), "skipped <" + std::string(faceNode.name()) +
                                                  ">: a font lists <face file=\"...\"/> elements");
                continue;
            }
            FontStyle style = FontStyle::Normal;
            if (pugi::xml_attribute styleAttr = faceNode.attribute("style")) {
                if (const FontStyle* named = lookUp(kStyleNames, styleAttr.value())) {
                    style = *named;
                } else {
                    warn(faceNode.offset_debug(),
                         "unknown style '" + std::string(styleAttr.value()) +
                             "' (Normal, Bold, Italic, BoldAndItalic); read as Normal");
                }
            }
            FontEntry::FaceChoice member;
            member.face = addFace(faceFile, style);
            std::string_view scripts = faceNode.attribute("scripts").value();
            // Splits on single spaces and skips the empty words between them. "Latin  Greek" with
            // two spaces gives "Latin", then "", then "Greek"; the last word has no space after
            // it, so the rest becomes empty and the loop ends.
            while (!scripts.empty()) {
                const std::size_t space = scripts.find(' ');
                const std::string_view word = scripts.substr(0, space);
                scripts = space == std::string_view::npos ? std::string_view{} : scripts.substr(space + 1);
                if (word.empty()) {
                    continue;
                }
                if (const FontScript* script = lookUp(kScriptNames, word)) {
                    member.scripts.push_back(*script);
                } else {
                    warn(faceNode.offset_debug(), "unknown script '" + std::string(word) + "' skipped");
                }
            }
            entry.faces.push_back(std::move(member));
        }
        // The entry is kept all the same: its name stays known, and faceFor() finds characters for
        // it in the faces of other fonts.
        if (entry.faces.empty()) {
            warn(node.offset_debug(), "font '" + entry.name + "' lists no faces");
        }
        fonts_.push_back(std::move(entry));
    }
    if (fonts_.empty()) {
        warn(root.offset_debug(), "no fonts are listed");
        return false;
    }
    return true;
}

void FontRegistry::loadBuiltIn() {
    load(kBuiltInFonts, "(built in)");
}

// Both statics are set up once, on the first call, and other threads calling meanwhile wait for
// that. When the content document is absent or load() turns it down, the built-in list is loaded
// over whatever was left.
FontRegistry& FontRegistry::shared() {
    static FontRegistry registry;
    static const bool loaded = [] {
        const auto document = Resources::Load<TextAsset>("data/fonts");
        if (document && registry.load(document->text(), document->path())) {
            return true;
        }
        Log::warning("fonts: using the built-in list of faces");
        registry.loadBuiltIn();
        return true;
    }();
    (void)loaded;
    return registry;
}

// Returns the index of the face for this file and style, adding it if it is new. The same file
// listed under two styles makes two faces. The list just grows until clear(), so indices stay
// valid, and each face is held by pointer so its address survives the growth.
int FontRegistry::addFace(std::string file, FontStyle style) {
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i]->file == file && faces_[i]->style == style) {
            return static_cast<int>(i);
        }
    }
    auto face = std::make_unique<FontFace>();
    face->file = std::move(file);
    face->style = style;
    faces_.push_back(std::move(face));
    return static_cast<int>(faces_.size() - 1);
}

bool FontRegistry::open(FontFace& face) {
    if (face.tried) {
        return face.opened;
    }
    // Set before the first attempt, so a face that fails is neither tried nor logged again, and
    // later calls return the `opened` flag, still false.
    face.tried = true;
    if (!library_->ft) {
        return false;
    }
    std::filesystem::path path(face.file);
    if (path.is_relative()) {
        path = Resources::contentRoot() / path;
    }
    // With an error code given, a path that cannot be examined counts as missing instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::warning("fonts: cannot open face " + printableText(path.string()) +
                     ": no such file; the next face is used");
        return false;
    }
    FT_Face ft = nullptr;
    // Index 0 takes the first face when the file is a collection of several.
    if (FT_New_Face(library_->ft, path.c_str(), 0, &ft) != 0) {
        Log::warning("fonts: cannot read face " + printableText(path.string()) +
                     ": not a font FreeType reads; the next face is used");
        return false;
    }
    // Bitmap-only fonts have no usable em size, and the layout needs one to map font units to
    // pixels.
    if (!FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
        Log::warning("fonts: face " + printableText(path.string()) +
                     " is not scalable; the next face is used");
        // The face is not stored yet, so clear() would not find it; it has to be released here.
        FT_Done_Face(ft);
        return false;
    }
    face.ft = ft;
    face.unitsPerEm = static_cast<float>(ft->units_per_EM);
    face.ascender = static_cast<float>(ft->ascender);
    face.descender = static_cast<float>(ft->descender);
    // Some fonts give a line height smaller than their own extent. With ascender 800, descender
    // -200 and height 900 this takes 1000, so that lines do not overlap.
    face.lineHeight = std::max(static_cast<float>(ft->height), face.ascender - face.descender);
    // hb_font_create takes its own reference to the HarfBuzz face, so the local one is released at
    // once and destroying the font later frees both.
    hb_face_t* hbFace = hb_ft_face_create_referenced(ft);
    face.hb = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    // Unhinted, in font units: layout is the same at every scale and only multiplied out per size.
    hb_font_set_scale(face.hb, static_cast<int>(ft->units_per_EM), static_cast<int>(ft->units_per_EM));
    face.opened = true;
    return true;
}

// Tries the name, then the document's default, then the first font listed, and last an empty entry
// without faces, so there is always something to refer to.
const FontEntry& FontRegistry::font(std::string_view name) {
    static const FontEntry kNone;
    auto find = [&](std::string_view wanted) -> const FontEntry* {
        for (const FontEntry& entry : fonts_) {
            if (entry.name == wanted) {
                return &entry;
            }
        }
        return nullptr;
    };
    if (!name.empty()) {
        if (const FontEntry* entry = find(name)) {
            return *entry;
        }
        if (std::find(unknownNamesLogged_.begin(), unknownNamesLogged_.end(), name) ==
            unknownNamesLogged_.end()) {
            unknownNamesLogged_.emplace_back(name);
            Log::warning("fonts: no font named '" + printableText(name) + "'; the default font is used");
        }
    }
    if (const FontEntry* entry = find(defaultFont_)) {
        return *entry;
    }
    return fonts_.empty() ? kNone : fonts_.front();
}

// Opens the face on first use, so asking has a cost once per face. FreeType gives index 0, the
// missing-glyph box, for a character the font lacks.
bool FontRegistry::hasGlyph(int face, char32_t code) {
    if (face < 0 || face >= faceCount()) {
        return false;
    }
    FontFace& f = *faces_[static_cast<std::size_t>(face)];
    return open(f) && FT_Get_Char_Index(f.ft, code) != 0;
}

// Widens the search step by step: the previous face, the font's faces by script and style, the
// font's faces regardless of both, the previous face again, then every face in the registry. Just
// the last return can give a face that lacks the character, which then shows as the missing-glyph
// box.
int FontRegistry::faceFor(const FontEntry& font, char32_t code, FontStyle style, int previous) {
    const FontScript script = fontScriptOf(code);
    auto styleOf = [&](int face) { return faces_[static_cast<std::size_t>(face)]->style; };
    // Keeps a space inside Thai text in the Thai face if that face has one, instead of switching
    // to the first face listed for Common and back. A change of style ends this, so that a bold
    // space does not stay in a regular face.
    if (script == FontScript::Common && previous >= 0 && styleOf(previous) == style &&
        hasGlyph(previous, code)) {
        return previous;
    }
    // The style asked for, then the plain face (drawn slanted or emboldened), then any style.
    const std::array<FontStyle, 3> styles{style, isBold(style) ? FontStyle::Bold : FontStyle::Normal,
                                          FontStyle::Normal};
    // BoldAndItalic tries itself, then Bold, then Normal. With the built-in list, Thai in that
    // style gets the bold Thai face, as none is listed as bold italic. For Bold or Normal a style
    // comes up twice, which repeats a search that already failed and changes nothing.
    for (FontStyle wanted : styles) {
        for (const FontEntry::FaceChoice& member : font.faces) {
            if (serves(member, script) && styleOf(member.face) == wanted && hasGlyph(member.face, code)) {
                return member.face;
            }
        }
    }
    for (const FontEntry::FaceChoice& member : font.faces) {
        if (hasGlyph(member.face, code)) {
            return member.face;
        }
    }
    if (previous >= 0 && hasGlyph(previous, code)) {
        return previous;
    }
    // Faces of other fonts before the missing-glyph box.
    for (int face = 0; face < faceCount(); ++face) {
        if (hasGlyph(face, code)) {
            return face;
        }
    }
    return previous >= 0 ? previous : primaryFace(font);
}

// Opens faces in list order and stops at the first success, so the others stay closed until a
// character needs them. Faces of other fonts come next, which also covers a font without faces.
int FontRegistry::primaryFace(const FontEntry& font) {
    for (const FontEntry::FaceChoice& member : font.faces) {
        if (open(*faces_[static_cast<std::size_t>(member.face)])) {
            return member.face;
        }
    }
    for (int face = 0; face < faceCount(); ++face) {
        if (open(*faces_[static_cast<std::size_t>(face)])) {
            return face;
        }
    }
    if (!fixedAdvanceLogged_) {
        fixedAdvanceLogged_ = true;
        Log::warning("fonts: no face could be opened; text is measured with fixed advances");
    }
    return -1;
}

}  // namespace eng
