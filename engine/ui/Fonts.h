#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace eng {

enum class FontStyle;

// A writing system a face is listed for; characters shared by all (spaces, digits, punctuation) are
// Common and go with the face of the text around them.
enum class FontScript { Common, Latin, Cyrillic, Greek, Thai, Hangul, Han, Kana, Other };

// The script of one character.
FontScript fontScriptOf(char32_t code);

// One face file, opened at most once, when a font that lists it is first used.
struct FontFace {
    std::string file;
    FontStyle style{};  // what the face itself draws; other styles asked of it are synthesised
    bool opened = false;
    bool tried = false;
    // Metrics in font units; `unitsPerEm` maps them to pixels.
    float unitsPerEm = 1000;
    float ascender = 800;
    float descender = -200;  // negative below the baseline
    float lineHeight = 1200;
    FT_FaceRec_* ft = nullptr;
    hb_font_t* hb = nullptr;  // scaled to unitsPerEm, so positions scale linearly with the pixel size
};

// The faces a named font tries, in order, with the scripts each serves (empty: every script).
struct FontEntry {
    std::string name;
    struct FaceChoice {
        int face = 0;
        std::vector<FontScript> scripts;
    };
    std::vector<FaceChoice> faces;
};

// The fonts of the game, read from a font document:
//   <fonts default="Default">
//     <font name="Default">
//       <face file="/usr/share/fonts/.../Sans.ttf" style="Bold" scripts="Latin Cyrillic"/>
//   ...
// Relative face files are under the content folder. Faces are shared between fonts and opened once;
// a face that cannot be opened is logged once by file and the next face that serves the script is
// used. When no face at all opens, text is measured with fixed advances (said once).
class FontRegistry {
public:
    FontRegistry();
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Reads a font document; a fault is logged with `file` and its line, and what could be read is
    // kept. Returns false when nothing usable was read (then the built-in list is used).
    bool load(std::string_view text, std::string_view file);
    // The faces the game ships with on Debian (DejaVu Sans, Noto Sans Thai, Nanum Gothic).
    void loadBuiltIn();

    // The registry text is laid out with: content's data/fonts, else the built-in list.
    static FontRegistry& shared();

    // The font a text names; the default font for an empty or unknown name (unknown ones logged once).
    const FontEntry& font(std::string_view name);
    // The face of `font` for `code` in `style`: the first that serves its script, opens and has the
    // glyph, preferring the style asked for; then any face with the glyph; -1 when none opened.
    // `previous` (a face index or -1) keeps Common characters with the text before them.
    int faceFor(const FontEntry& font, char32_t code, FontStyle style, int previous);
    // The first face of `font` that opens, or -1 (then say once that advances are fixed).
    int primaryFace(const FontEntry& font);
    bool hasGlyph(int face, char32_t code);

    int faceCount() const { return static_cast<int>(faces_.size()); }
    const FontFace& face(int index) const { return *faces_.at(static_cast<std::size_t>(index)); }

    // Held while a layout uses the faces: one shaping face is not safe to use from two threads.
    std::mutex& mutex() { return mutex_; }

private:
    int addFace(std::string file, FontStyle style);
    bool open(FontFace& face);
    void clear();

    struct Library;
    std::unique_ptr<Library> library_;
    std::vector<std::unique_ptr<FontFace>> faces_;
    std::vector<FontEntry> fonts_;
    std::string defaultFont_;
    std::vector<std::string> unknownNamesLogged_;
    bool fixedAdvanceLogged_ = false;
    std::mutex mutex_;
};

}  // namespace eng
