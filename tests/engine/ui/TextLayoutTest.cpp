/*
 * Checks the text layout: glyph choice per language, line breaking, rich text tags, alignment and
 * the handling of bad fonts and settings. Most tests call lay(), which lays text out at the
 * settings given by sized() with one shared registry of the game's fonts, then compare glyphs,
 * line rects and preferred sizes. Expected sizes are largely taken from other layouts of the same
 * face instead of fixed pixel numbers. The TextFonts tests load small font documents into
 * registries of their own and read the captured log, since they are about faces that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/TextLayout.h"

namespace {

std::string readContent(const std::string& path) {
    // Binary mode keeps the bytes as they are, line ends included. A file that cannot be opened
    // gives an empty string and no error, so callers have to check for that.
    std::ifstream in(eng::Resources::contentRoot() / path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The game's own font document, read once for the whole suite (opening faces is the slow part).
eng::FontRegistry& gameFonts() {
    static eng::FontRegistry fonts;
    static const bool loaded = fonts.load(readContent("data/fonts.xml"), "data/fonts.xml");
    // The load runs once but this check runs on each call, so a failed load is reported in each
    // test that uses the fonts.
    EXPECT_TRUE(loaded);
    return fonts;
}

// An extent of 0 sets no limit: the text neither wraps at a width of 0 nor loses lines at a height
// of 0.
eng::TextSettings sized(float fontSize, eng::Vector2 extents = {}) {
    eng::TextSettings settings;
    settings.fontSize = fontSize;
    settings.extents = extents;
    return settings;
}

eng::TextLayoutResult lay(std::string_view text, const eng::TextSettings& settings) {
    return eng::layoutText(text, settings, gameFonts());
}

std::string faceFile(const eng::LaidOutGlyph& glyph) {
    // A face of -1 means that no face supplied the glyph. The index counts within gameFonts(), so
    // this works for results of lay() but not for those of another registry.
    return glyph.face < 0 ? std::string("(none)") : gameFonts().face(glyph.face).file;
}

// The plain text of each line: from its first cluster to the next cluster after its last, less the
// spaces and line break that end it.
std::vector<std::string> lineTexts(const eng::TextLayoutResult& result) {
    std::vector<std::string> lines;
    for (const eng::Rect& rect : result.lineRects) {
        // Clusters are byte offsets into plainText. The smallest and largest are searched for, so
        // the glyphs need not be in text order.
        std::size_t begin = std::string::npos, last = 0;
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            // Open at the top and closed at the bottom, so a glyph on the border of two lines
            // counts for the upper one alone.
            if (glyph.position.y > rect.y && glyph.position.y <= rect.y + rect.height) {
                begin = std::min<std::size_t>(begin, glyph.cluster);
                last = std::max<std::size_t>(last, glyph.cluster);
            }
        }
        if (begin == std::string::npos) {
            lines.emplace_back();
            continue;
        }
        // The last cluster may be several bytes long, so the line ends where the next cluster of
        // any line begins. In "the quick brown fox" broken after "quick", the next cluster is 10,
        // and bytes 0 to 9 are "the quick " before trimming.
        std::size_t end = result.plainText.size();
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            if (glyph.cluster > last) {
                end = std::min<std::size_t>(end, glyph.cluster);
            }
        }
        std::string text = result.plainText.substr(begin, end - begin);
        // Without a line break, find_first_of gives npos and the whole text stays.
        text = text.substr(0, text.find_first_of("\r\n"));
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        lines.push_back(text);
    }
    return lines;
}

int timesLogged(const eng::Log::Capture& log, std::string_view fragment) {
    int times = 0;
    for (const eng::Log::Line& line : log.lines()) {
        // Counts lines, not occurrences: a line that holds the fragment twice adds 1.
        times += line.text.find(fragment) != std::string::npos;
    }
    return times;
}

struct LanguageCase {
    const char* language;
    const char* word;
    const char* face;  // a fragment of the face file it must come from
    int characters;    // spacing characters, for the plausible width
};

TEST(TextLayoutLanguages, EachLanguageShapesWithRealGlyphsOfItsFace) {
    const LanguageCase cases[] = {
        {"EN", "Inventory", "DejaVuSans.ttf", 9},   {"RU", "Инвентарь", "DejaVuSans.ttf", 9},
        {"BR", "Inventário", "DejaVuSans.ttf", 10}, {"TH", "กระเป๋าเต็ม", "NotoSansThai-Regular.ttf", 7},
        {"KO", "인벤토리", "NanumGothic.ttf", 4},
    };
    const float size = 20;
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.language);
        const eng::TextLayoutResult result = lay(c.word, sized(size));
        ASSERT_FALSE(result.glyphs.empty());
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            EXPECT_NE(glyph.glyphIndex, 0u) << "missing glyph at byte " << glyph.cluster;
            EXPECT_NE(faceFile(glyph).find(c.face), std::string::npos) << faceFile(glyph);
        }
        // A spacing character is between a fifth of an em and an em wide in these faces.
        EXPECT_GT(result.preferredWidth, 0.2f * size * static_cast<float>(c.characters));
        EXPECT_LT(result.preferredWidth, 1.05f * size * static_cast<float>(c.characters));
        EXPECT_GT(result.preferredHeight, size);
        EXPECT_LT(result.preferredHeight, 2.0f * size);
    }
}

TEST(TextLayoutLanguages, EveryTextOfTheLocalisationTableHasItsGlyphs) {
    const std::string table = readContent("data/system/Localization.csv");
    ASSERT_FALSE(table.empty());
    eng::TextSettings settings = sized(16);
    // With tags off, angle brackets in the table stay in the text and have their glyphs checked
    // too.
    settings.richText = eng::RichText::Off;
    std::size_t begin = 0;
    int line = 1;
    while (begin < table.size()) {
        std::size_t end = table.find('\n', begin);
        // The last line may lack a line break; it then ends with the table, and begin = end + 1
        // stops the loop.
        end = end == std::string::npos ? table.size() : end;
        const eng::TextLayoutResult result =
            lay(std::string_view(table).substr(begin, end - begin), settings);
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            // Eight bytes are enough to find the place; they may cut a UTF-8 character, which
            // affects only the message.
            const std::string_view rest = std::string_view(result.plainText).substr(glyph.cluster, 8);
            EXPECT_NE(glyph.glyphIndex, 0u) << "line " << line << " near \"" << rest << "\"";
        }
        begin = end + 1;
        ++line;
    }
}

TEST(TextLayoutLanguages, ATabIsFourSpacesAndOtherControlsDrawNothing) {
    // A space is measured as the difference between two words, because the width of a line holding
    // nothing else could depend on how end spaces are counted.
    const float space = lay("a b", sized(20)).preferredWidth - lay("ab", sized(20)).preferredWidth;
    EXPECT_NEAR(lay("a\tb", sized(20)).preferredWidth - lay("ab", sized(20)).preferredWidth, 4 * space, 1e-3);
    const eng::TextLayoutResult quiet = lay("a\x01\x7F\u0085b", sized(20));
    EXPECT_NEAR(quiet.preferredWidth, lay("ab", sized(20)).preferredWidth, 1e-3);
    for (const eng::LaidOutGlyph& glyph : quiet.glyphs) {
        // A control character must not leave a missing-glyph box or pull in another face.
        EXPECT_NE(glyph.glyphIndex, 0u);
        EXPECT_NE(faceFile(glyph).find("DejaVuSans.ttf"), std::string::npos);
    }
}

TEST(TextLayoutWrapping, WrapsAtSpacesWithinTheWidth) {
    const eng::TextLayoutResult one = lay("the quick brown fox", sized(20));
    ASSERT_EQ(one.lineRects.size(), 1u);
    // "the quick" is 9 of the 19 characters and fits in 0.6 of the width; "the quick brown" is 15
    // of 19 and does not.
    const float width = one.preferredWidth * 0.6f;
    const eng::TextLayoutResult wrapped = lay("the quick brown fox", sized(20, {width, 0}));
    EXPECT_EQ(lineTexts(wrapped), (std::vector<std::string>{"the quick", "brown fox"}));
    for (const eng::Rect& rect : wrapped.lineRects) {
        EXPECT_LE(rect.width, width);
    }
    // The preferred width is that of the unwrapped text, while the preferred height counts the
    // wrapped lines.
    EXPECT_FLOAT_EQ(wrapped.preferredWidth, one.preferredWidth);
    EXPECT_FLOAT_EQ(wrapped.preferredHeight, 2 * one.preferredHeight);

    eng::TextSettings overflow = sized(20, {width, 0});
    overflow.horizontalOverflow = eng::HorizontalWrapMode::Overflow;
    EXPECT_EQ(lay("the quick brown fox", overflow).lineRects.size(), 1u);
}

TEST(TextLayoutWrapping, ThaiAndKoreanBreakInsideWordsThatDoNotFit) {
    struct Case {
        const char* language;
        const char* text;
        std::set<std::string> neverStartsALine;
    };
    const Case cases[] = {
        // Vowels written after their consonant never begin a line.
        {"TH", "ของที่ใส่ไม่ได้ถูกวางไว้บนพื้น", {"ะ", "า", "ำ", "ๅ", "ๆ", "ฯ"}},
        {"KO", "인벤토리가가득찼습니다", {}},
        {"EN", "Unbreakableword", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // At a third of the full width the text needs three lines even if the breaks fell
        // perfectly.
        const float width = lay(c.text, sized(20)).preferredWidth / 3.0f;
        const eng::TextLayoutResult result = lay(c.text, sized(20, {width, 0}));
        EXPECT_GE(result.lineRects.size(), 3u);
        std::string joined;
        for (const std::string& line : lineTexts(result)) {
            joined += line;
            ASSERT_FALSE(line.empty());
            for (const std::string& vowel : c.neverStartsALine) {
                // rfind with position 0 matches only at the start of the line, so this is a "does
                // not start with" test.
                EXPECT_NE(line.rfind(vowel, 0), 0u) << line;
            }
        }
        // Works because these texts hold no spaces; lineTexts would drop one at a line's end.
        EXPECT_EQ(joined, c.text);  // nothing lost or doubled at the breaks
        for (const eng::Rect& rect : result.lineRects) {
            EXPECT_LE(rect.width, width + 0.01f);
        }
    }
    // Korean prefers its spaces.
    const char* spaced = "인벤토리가 가득 찼습니다";
    // One spare pixel lets the first two words fit but leaves no room for a syllable of the third.
    const float width = lay("인벤토리가 가득", sized(20)).preferredWidth + 1;
    EXPECT_EQ(lineTexts(lay(spaced, sized(20, {width, 0}))),
              (std::vector<std::string>{"인벤토리가 가득", "찼습니다"}));
}

TEST(TextLayoutWrapping, NewlinesAndLineSpacingSetTheHeight) {
    const eng::TextLayoutResult one = lay("a", sized(20));
    // "\r\n" counts as one break, so the text has four lines and the third is blank. The blank
    // line still takes a full line's height.
    const eng::TextLayoutResult four = lay("a\nb\r\n\nc", sized(20));
    EXPECT_EQ(lineTexts(four), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_FLOAT_EQ(four.preferredHeight, 4 * one.preferredHeight);
    EXPECT_EQ(four.plainText, "a\nb\r\n\nc");

    eng::TextSettings spaced = sized(20);
    spaced.lineSpacing = 1.5f;
    // Two lines at 1.5 give 3 line heights, so the spacing scales both lines and not just the gap
    // between them.
    EXPECT_FLOAT_EQ(lay("a\nb", spaced).preferredHeight, 3 * one.preferredHeight);
    // The height comes from the face's metrics: DejaVu Sans is about 1.16 em from line to line.
    EXPECT_NEAR(one.preferredHeight / 20, 1.16f, 0.02f);

    const eng::TextLayoutResult empty = lay("", sized(20));
    EXPECT_TRUE(empty.glyphs.empty());
    // Empty text has no height at all, unlike a blank line between two others.
    EXPECT_EQ(empty.preferredHeight, 0);
}

TEST(TextLayoutWrapping, TruncateDropsLinesPastTheBottom) {
    const float line = lay("a", sized(20)).preferredHeight;
    // Room for two and a half lines: the third would end at 3 and is dropped whole, not cut.
    eng::TextSettings settings = sized(20, {100, line * 2.5f});
    const eng::TextLayoutResult truncated = lay("a\nb\nc\nd", settings);
    EXPECT_EQ(lineTexts(truncated), (std::vector<std::string>{"a", "b"}));
    // The preferred height still counts the dropped lines, so it tells how much room the text
    // would need.
    EXPECT_FLOAT_EQ(truncated.preferredHeight, 4 * line);
    settings.verticalOverflow = eng::VerticalWrapMode::Overflow;
    EXPECT_EQ(lay("a\nb\nc\nd", settings).lineRects.size(), 4u);
}

TEST(TextLayoutRichText, ColourSizeBoldAndLinkSpans) {
    const eng::TextLayoutResult result =
        lay("<color=#FF000080>red</color> <size=30>big</size> <color=green>ok</color> <link=\"shop\">go "
            "<b>now</b></link>",
            sized(20));
    // Clusters count in this tag-free text: "red" starts at 0, "big" at 4, "ok" at 8, "go" at 11
    // and "now" at 14. The numbers below depend on it.
    ASSERT_EQ(result.plainText, "red big ok go now");
    auto glyphAt = [&](std::size_t byte) {
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            if (glyph.cluster == byte) {
                return glyph;
            }
        }
        // ASSERT macros return void and cannot be used in a lambda that returns a glyph, so the
        // failure is recorded and a blank glyph returned.
        ADD_FAILURE() << "no glyph at " << byte;
        return eng::LaidOutGlyph{};
    };
    // The last two hex digits are the alpha: 0x80 is 128 of 255.
    EXPECT_EQ(glyphAt(0).color, eng::Color(1, 0, 0, 128.0f / 255.0f));
    EXPECT_EQ(glyphAt(3).color, eng::Color::white());
    EXPECT_EQ(glyphAt(4).size, 30);
    EXPECT_EQ(glyphAt(0).size, 20);
    // The name green stands for a half-strength green, 0.502, not for the full 1.
    EXPECT_EQ(glyphAt(8).color, eng::Color(0, 0.502f, 0, 1));
    EXPECT_FALSE(glyphAt(11).bold);
    EXPECT_TRUE(glyphAt(14).bold);
    EXPECT_NE(faceFile(glyphAt(14)).find("DejaVuSans-Bold.ttf"), std::string::npos);
    // The big word makes its line taller than a plain one.
    EXPECT_GT(result.lineRects.at(0).height, lay("a", sized(20)).preferredHeight);

    ASSERT_EQ(result.links.size(), 1u);
    EXPECT_EQ(result.links[0].id, "shop");
    // The bold word inside the link changes the face but does not split the rect, which runs from
    // the g at 11 to the right edge of the w at 16.
    ASSERT_EQ(result.links[0].rects.size(), 1u);
    const eng::Rect& link = result.links[0].rects[0];
    EXPECT_FLOAT_EQ(link.x, glyphAt(11).position.x);
    EXPECT_FLOAT_EQ(link.x + link.width, glyphAt(16).position.x + glyphAt(16).advance);

    // A link over two lines has a rect on each.
    const float width = lay("tap here to", sized(20)).preferredWidth + 1;
    // The width ends the first line after "to", so the link covers "here to" there and "open" at
    // the start of the second line. The id also works without quotes.
    const eng::TextLayoutResult split = lay("tap <link=more>here to open</link> it", sized(20, {width, 0}));
    ASSERT_EQ(split.links.size(), 1u);
    ASSERT_EQ(split.links[0].rects.size(), 2u);
    EXPECT_EQ(split.links[0].rects[0].y, split.lineRects[0].y);
    EXPECT_EQ(split.links[0].rects[1].y, split.lineRects[1].y);
    EXPECT_EQ(split.links[0].rects[1].x, split.lineRects[1].x);
}

TEST(TextLayoutRichText, BrokenTagsAreShownAsText) {
    struct Case {
        const char* text;
        const char* plain;
    };
    // A tag that is unknown, badly valued or without its partner stays as text. In "<<b>x</b>" the
    // first bracket is text and the pair after it is a tag. In "<b><i>x</b></i>" only the i pair
    // counts, so both b tags stay visible. Bytes that are not valid UTF-8 pass through unchanged.
    const Case cases[] = {
        {"<b>open", "<b>open"},
        {"close</i>", "close</i>"},
        {"<foo>x</foo>", "<foo>x</foo>"},
        {"<color=#12>x</color>", "<color=#12>x</color>"},
        {"<color=nosuch>x</color>", "<color=nosuch>x</color>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"<size=1e9>x</size>", "<size=1e9>x</size>"},
        {"<size=nan>x</size>", "<size=nan>x</size>"},
        {"<link=>x</link>", "<link=>x</link>"},
        {"<b=1>x</b>", "<b=1>x</b>"},
        {"a < b > c", "a < b > c"},
        {"<<b>x</b>", "<x"},
        {"<b><i>x</b></i>", "<b>x</b>"},
        {"<", "<"},
        {"<b", "<b"},
        {"\xFF\xFE<b>\xC3</b>", "\xFF\xFE\xC3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const eng::TextLayoutResult result = lay(c.text, sized(20));
        EXPECT_EQ(result.plainText, c.plain);
        EXPECT_GT(result.preferredWidth, 0);
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            // Clusters must be offsets into the text without tags; offsets into the source would
            // run past its end once tags are removed.
            EXPECT_LT(glyph.cluster, result.plainText.size());
        }
    }
    // The tags stay when rich text is off.
    eng::TextSettings off = sized(20);
    off.richText = eng::RichText::Off;
    EXPECT_EQ(lay("<b>x</b>", off).plainText, "<b>x</b>");
}

// Ten thousand tags, nested or never closed, and the largest size: laid out, not a crash.
TEST(TextLayoutRichText, DeepAndUnclosedTagsAreLaidOut) {
    std::string nested, unclosed;
    for (int i = 0; i < 10000; ++i) {
        nested += "<b>";
        unclosed += "<color=red>";
    }
    nested += "x";
    for (int i = 0; i < 10000; ++i) {
        nested += "</b>";
    }
    // The 10,000 pairs close properly, so they all vanish.
    EXPECT_EQ(lay(nested, sized(20)).plainText, "x");
    const eng::TextLayoutResult open = lay(unclosed + "y", sized(20, {200, 0}));
    // Without a closing tag, each of the 10,000 tags stays as 11 bytes of text: 110,000 and the y.
    // The 200 px width sends that text through line breaking as well.
    EXPECT_EQ(open.plainText.size(), unclosed.size() + 1);
    EXPECT_GT(open.preferredHeight, 0);
    const eng::TextLayoutResult big = lay("<size=1000>W</size>", sized(20));
    // Size 1000 is 50 times the plain 20, so ten times the height leaves a wide margin.
    EXPECT_GT(big.preferredHeight, lay("W", sized(20)).preferredHeight * 10);
}

TEST(TextLayoutRichText, WrongSettingsAreNamedAndStillLaidOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        // Sets one field to the bad value. The lambdas below capture nothing, so they convert to
        // this plain function pointer.
        void (*spoil)(eng::TextSettings&, float);
        float value;
    };
    const Case cases[] = {
        {"fontSize", [](eng::TextSettings& s, float v) { s.fontSize = v; }, nan},
        {"fontSize", [](eng::TextSettings& s, float v) { s.fontSize = v; }, -5},
        {"lineSpacing", [](eng::TextSettings& s, float v) { s.lineSpacing = v; }, inf},
        {"lineSpacing", [](eng::TextSettings& s, float v) { s.lineSpacing = v; }, -1},
        {"extents.x", [](eng::TextSettings& s, float v) { s.extents.x = v; }, nan},
        {"extents.y", [](eng::TextSettings& s, float v) { s.extents.y = v; }, nan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        // A new capture for each case, opened before the layout: otherwise the message of the
        // first fontSize case would satisfy the second.
        eng::Log::Capture log;
        eng::TextSettings settings = sized(20, {100, 50});
        c.spoil(settings, c.value);
        const eng::TextLayoutResult result = lay("some words here", settings);
        EXPECT_TRUE(log.contains(std::string("layoutText: ") + c.name));
        // A NaN or infinite setting must not leak into the results, where it would spread to
        // whatever is sized from them.
        EXPECT_TRUE(std::isfinite(result.preferredWidth) && result.preferredWidth >= 0);
        EXPECT_TRUE(std::isfinite(result.preferredHeight) && result.preferredHeight >= 0);
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            EXPECT_TRUE(std::isfinite(glyph.position.x) && std::isfinite(glyph.position.y));
        }
    }
}

TEST(TextLayoutAlignment, LinesSitInsideTheExtentsAsAligned) {
    struct Case {
        eng::TextAnchor anchor;
        float horizontal, vertical;  // share of the free space before the text
    };
    const Case cases[] = {
        {eng::TextAnchor::UpperLeft, 0, 0},          {eng::TextAnchor::UpperCenter, 0.5f, 0},
        {eng::TextAnchor::UpperRight, 1, 0},         {eng::TextAnchor::MiddleLeft, 0, 0.5f},
        {eng::TextAnchor::MiddleCenter, 0.5f, 0.5f}, {eng::TextAnchor::LowerRight, 1, 1},
    };
    const eng::Vector2 extents{300, 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        eng::TextSettings settings = sized(20, extents);
        settings.alignment = c.anchor;
        const eng::TextLayoutResult result = lay("wide line\nhi", settings);
        ASSERT_EQ(result.lineRects.size(), 2u);
        for (const eng::Rect& line : result.lineRects) {
            // Lines are aligned one by one, so the short "hi" gets a larger x than "wide line"
            // when centred or set right.
            EXPECT_NEAR(line.x, (extents.x - line.width) * c.horizontal, 1e-3);
        }
        // The block of lines moves as a whole. Two lines at size 20 are about 46.4 px tall, so in
        // the middle of 120 the first starts near 36.8; y grows downward.
        EXPECT_NEAR(result.lineRects[0].y, (extents.y - result.preferredHeight) * c.vertical, 1e-3);
        // Alignment shifts the line but not the glyphs within it, so the first glyph keeps the
        // offset it has in an unaligned layout.
        EXPECT_FLOAT_EQ(result.glyphs.front().position.x - result.lineRects[0].x,
                        lay("wide line", sized(20)).glyphs.front().position.x);
    }
}

TEST(TextFonts, AMissingFaceFileIsLoggedOnceAndTheNextFaceIsUsed) {
    eng::Log::Capture log;
    eng::FontRegistry fonts;
    // The load succeeds although the first file does not exist: a face that cannot be opened is no
    // error of the document. The second face needs DejaVu Sans installed at this path.
    ASSERT_TRUE(fonts.load(R"(<fonts default="Main">
  <font name="Main">
    <face file="/nonexistent/Missing-Face.ttf" scripts="Latin"/>
    <face file="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"/>
  </font>
</fonts>)",
                           "test fonts"));
    // The second pass shows that the failed face is remembered and not reported again.
    for (int pass = 0; pass < 2; ++pass) {
        const eng::TextLayoutResult result = eng::layoutText("Hello", sized(20), fonts);
        ASSERT_EQ(result.glyphs.size(), 5u);
        for (const eng::LaidOutGlyph& glyph : result.glyphs) {
            EXPECT_NE(glyph.glyphIndex, 0u);
            EXPECT_EQ(fonts.face(glyph.face).file, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        }
    }
    EXPECT_EQ(timesLogged(log, "Missing-Face.ttf"), 1);

    // An unknown font name is named once and measured in the default font.
    eng::TextSettings named = sized(20);
    named.font = "Headline";
    // Compares faces, not sizes: the unknown name must lead to the same face as no name at all.
    EXPECT_EQ(eng::layoutText("Hi", named, fonts).glyphs.at(0).face,
              eng::layoutText("Hi", sized(20), fonts).glyphs.at(0).face);
    EXPECT_TRUE(log.contains("no font named 'Headline'"));
}

TEST(TextFonts, AFacePathThatIsAFolderIsNamedAndTheNextFaceIsUsed) {
    eng::Log::Capture log;
    eng::FontRegistry fonts;
    // A folder exists as a path but holds no font data. The document names no default font, and
    // its one font is used all the same.
    ASSERT_TRUE(fonts.load(R"(<fonts><font name="Main"><face file="/usr/share/fonts"/>
<face file="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"/></font></fonts>)",
                           "test fonts"));
    const eng::TextLayoutResult result = eng::layoutText("Hi", sized(20), fonts);
    ASSERT_EQ(result.glyphs.size(), 2u);
    EXPECT_EQ(fonts.face(result.glyphs[0].face).file, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(log.contains("cannot open face /usr/share/fonts:"));
}

TEST(TextFonts, WithoutAnyFaceTextStillMeasuresAndSaysSoOnce) {
    eng::Log::Capture log;
    eng::FontRegistry fonts;
    // Neither file can serve as a face: one is missing, the other is no font. The load still
    // returns true.
    ASSERT_TRUE(fonts.load(
        R"(<fonts><font name="Main"><face file="missing/None.ttf"/><face file="/etc/hostname"/></font></fonts>)",
        "test fonts"));
    for (int pass = 0; pass < 2; ++pass) {
        const eng::TextLayoutResult result = eng::layoutText("ab 가\ncd", sized(20, {0, 0}), fonts);
        // Without a face the glyphs carry face -1 but keep a width and a height, so a layout built
        // on them does not collapse to nothing.
        EXPECT_GT(result.preferredWidth, 0);
        EXPECT_EQ(result.lineRects.size(), 2u);
        EXPECT_GT(result.preferredHeight, 0);
        ASSERT_FALSE(result.glyphs.empty());
        EXPECT_EQ(result.glyphs.front().face, -1);
    }
    // One message in two passes, and the checks after it make sure that both files are named.
    EXPECT_EQ(timesLogged(log, "no face could be opened"), 1);
    EXPECT_TRUE(log.contains("None.ttf"));
    EXPECT_TRUE(log.contains("/etc/hostname"));
}

TEST(TextFonts, ABrokenFontDocumentIsNamedWithItsLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"<fonts>\n<font name=\"A\">\n</fonts>", "broken.xml:"},
        {"<faces/>", "not <fonts>"},
        {"<fonts>\n<font name=\"A\"><face file=\"a.ttf\" scripts=\"Klingon\"/></font></fonts>",
         "broken.xml:2: unknown script 'Klingon'"},
        {"<fonts>\n\n<font><face file=\"a.ttf\"/></font></fonts>",
         "broken.xml:3: skipped a <font> without a name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        eng::Log::Capture log;
        eng::FontRegistry fonts;
        // The result is not looked at: the cases differ in how much could be read, and what counts
        // is the message and that layout still works.
        fonts.load(c.text, "broken.xml");
        EXPECT_TRUE(log.contains(c.says));
        // Still measures, whatever was read.
        EXPECT_GT(eng::layoutText("x", sized(20), fonts).preferredWidth, 0);
    }
}

}  // namespace
