/*
 * Holds the content readers to one grammar for numbers. A shared table of texts is run through the
 * low-level parsers, the field readers, the arguments of stored calls and object attributes, and
 * each place must accept or refuse a text alike. Whole documents are built around a text to reach
 * the last two. Further tests cover the wider range of double and how a stored call picks its
 * argument among several attributes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Document.h"
#include "engine/core/Layers.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

std::shared_ptr<const eng::DocumentDesc> parseScene(const std::string& body, std::string& error) {
    return eng::parseDocument("scenes/Numbers.xml", "<scene>" + body + "</scene>", false, error);
}

// The argument of the one call in `callAttributes`, or the document's error.
struct CallResult {
    // Empty when the document was refused. A call written without an argument is different: it
    // holds a value whose alternative is monostate.
    std::optional<eng::Value> argument;
    std::string error;
};
// Puts the attributes on a call to Add stored in the probe's count field, then digs that call out
// of the parsed description. The call is parsed but not run.
CallResult readCall(const std::string& callAttributes) {
    CallResult r;
    auto doc =
        parseScene(R"(<object name="A"><component type="Probe"><field name="count"><call component="Probe" )"
                   R"(method="Add" )" +
                       callAttributes + "/></field></component></object>",
                   r.error);
    if (doc) {
        r.argument = doc->roots.at(0).components.at(0).fields.at(0).second.calls.at(0).argument;
    }
    return r;
}

std::string quoted(const char* text) {
    return std::string("\"") + text + "\"";
}

// One text with its expected readings; an empty optional means the text must be refused.
struct NumberText {
    const char* text;
    // Set only if the text is a whole number that fits an int: 2147483647 is accepted, 2147483648
    // is not.
    std::optional<long long> whole;
    // The tests cast this to float before comparing. A float cannot hold 2147483647 exactly, so
    // that row expects 2147483648.
    std::optional<double> number;  // as a float
};

// Every place that reads a number from content reads these texts alike.
const NumberText kNumberTexts[] = {
    {"7", 7, 7},
    {"0", 0, 0},
    {"007", 7, 7},
    {" 7 ", 7, 7},
    {"\t7\r\n", 7, 7},
    {"+7", 7, 7},
    {"-7", -7, -7},
    {"-0", 0, 0},
    {"2147483647", 2147483647LL, 2147483648.0},
    {"-2147483648", -2147483648LL, -2147483648.0},
    {"2147483648", {}, 2147483648.0},
    {"2.5", {}, 2.5},
    {"5.", {}, 5},
    {".5", {}, 0.5},
    {"-.5", {}, -0.5},
    {"1e3", {}, 1000},
    {"1E+3", {}, 1000},
    {"+2.5e-1", {}, 0.25},
    {"+-7", {}, {}},
    {"-+7", {}, {}},
    {"--7", {}, {}},
    {"++7", {}, {}},
    {"+", {}, {}},
    {"-", {}, {}},
    {"", {}, {}},
    {"   ", {}, {}},
    {"7 7", {}, {}},
    {"7a", {}, {}},
    {"0x1F", {}, {}},
    {"1,2", {}, {}},
    {"\xD9\xA3", {}, {}},  // a digit of another script
    {".", {}, {}},
    {"e3", {}, {}},
    {"1e", {}, {}},
    {"1e+", {}, {}},
    {"1 e3", {}, {}},
    {"1.2.3", {}, {}},
    {"inf", {}, {}},
    {"-INF", {}, {}},
    {"infinity", {}, {}},
    {"nan", {}, {}},
    {"1e39", {}, {}},
    {"1e-50", {}, {}},
};

TEST(NumberTexts, WholeNumbersReadAlikeInFieldsCallArgumentsAndLayers) {
    for (const NumberText& c : kNumberTexts) {
        SCOPED_TRACE(quoted(c.text));
        // A start value that no row expects, so a parser that writes before it refuses is caught.
        int reader = 99;
        EXPECT_EQ(eng::detail::parseInteger(c.text, reader), c.whole.has_value());
        if (c.whole) {
            EXPECT_EQ(reader, *c.whole);
        } else {
            EXPECT_EQ(reader, 99) << "a refused text leaves the value alone";
        }

        eng::FieldInput in;
        in.value = c.text;
        int field = 0;
        std::string error;
        EXPECT_EQ(eng::FieldTraits<int>::parse(in, field, {}, error), c.whole.has_value()) << error;
        if (c.whole) {
            EXPECT_EQ(field, *c.whole);
        }

        const CallResult call = readCall(std::string("int=") + quoted(c.text));
        // An ASSERT, because the argument is dereferenced below whenever a whole number is
        // expected.
        ASSERT_EQ(call.argument.has_value(), c.whole.has_value()) << call.error;
        if (c.whole) {
            EXPECT_EQ(std::get<int>(*call.argument), *c.whole);
        } else {
            EXPECT_NE(call.error.find("int argument of Add must be a whole number"), std::string::npos)
                << call.error;
        }

        // Layers run from 0 to 31, so -7 and 2147483647 are good integers but bad layers.
        const bool layer = c.whole && *c.whole >= 0 && *c.whole <= 31;
        auto doc = parseScene(std::string("<object name=\"A\" layer=") + quoted(c.text) + "/>", error);
        ASSERT_EQ(doc != nullptr, layer) << error;
        if (layer) {
            EXPECT_EQ(doc->roots.at(0).layer, *c.whole);
        } else {
            // The attribute also takes names, so a malformed number and one out of range end in
            // the same error.
            EXPECT_NE(error.find("unknown layer"), std::string::npos) << error;
        }
    }
    // A layer's name takes the same white space as its number.
    std::string error;
    auto doc = parseScene(R"(<object name="A" layer=" Water "/>)", error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->roots.at(0).layer, *eng::Layers::nameToLayer("Water"));
}

TEST(NumberTexts, NumbersReadAlikeInFieldsVectorsCallArgumentsAndPositions) {
    for (const NumberText& c : kNumberTexts) {
        SCOPED_TRACE(quoted(c.text));
        const std::optional<float> want =
            c.number ? std::optional<float>(static_cast<float>(*c.number)) : std::nullopt;
        float reader = 99;
        EXPECT_EQ(eng::detail::parseNumber(c.text, reader), want.has_value());
        // Covers both outcomes: an accepted text gives its value, a refused one leaves the 99.
        EXPECT_EQ(reader, want.value_or(99));

        eng::FieldInput in;
        in.value = c.text;
        float field = 0;
        std::string error;
        EXPECT_EQ(eng::FieldTraits<float>::parse(in, field, {}, error), want.has_value()) << error;
        EXPECT_EQ(field, want.value_or(0));

        // The text becomes the x part. For " 7 " this gives " 7 ,0,0", which is accepted; "1,2"
        // gives "1,2,0,0", which has four parts and is refused.
        in.value = std::string(c.text) + ",0,0";
        eng::Vector3 vector;
        EXPECT_EQ(eng::FieldTraits<eng::Vector3>::parse(in, vector, {}, error), want.has_value()) << error;
        EXPECT_EQ(vector.x, want.value_or(0));

        const CallResult call = readCall(std::string("float=") + quoted(c.text));
        ASSERT_EQ(call.argument.has_value(), want.has_value()) << call.error;
        if (want) {
            EXPECT_EQ(std::get<float>(*call.argument), *want);
        } else {
            EXPECT_NE(call.error.find("float argument of Add must be a number"), std::string::npos)
                << call.error;
        }

        auto doc = parseScene(
            "<object name=\"A\" position=" + quoted((std::string(c.text) + ",0,0").c_str()) + "/>", error);
        ASSERT_EQ(doc != nullptr, want.has_value()) << error;
        if (want) {
            EXPECT_EQ(doc->roots.at(0).position.x, *want);
        } else {
            // The error is about the position as a whole and not about the part that failed.
            EXPECT_NE(error.find("position must be \"x,y,z\""), std::string::npos) << error;
        }
    }
}

// The limits move with the type: 1e39 and 1e-50 are refused for a float but fit a double, while
// 1e400 is too large for a double as well. Signs, white space and stray dots are treated as in the
// shared table.
TEST(NumberTexts, ADoubleFieldTakesWhatAFloatCannotHoldAndTheSameGrammar) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    for (const Case& c : {Case{"1e39", 1e39}, Case{"1e-50", 1e-50}, Case{" +0.1 ", 0.1}, Case{"1e400", {}},
                          Case{"nan", {}}, Case{"+-1", {}}, Case{"1.5.", {}}}) {
        double value = 0;
        EXPECT_EQ(eng::detail::parseNumber(c.text, value), c.value.has_value()) << c.text;
        EXPECT_EQ(value, c.value.value_or(0)) << c.text;
    }
}

TEST(StoredCalls, EachArgumentKindIsReadByItsFieldReader) {
    struct Case {
        const char* attributes;
        eng::Value argument;
    };
    // The kind is chosen by a fixed order: int wins over float, and float over bool and string,
    // wherever they stand in the element. White space around a number or bool is dropped, but a
    // string keeps its own.
    const Case cases[] = {
        {"", std::monostate{}},
        {R"(int=" -3 ")", -3},
        {R"(float="2.5")", 2.5f},
        {R"(float="+4")", 4.0f},
        {R"(bool="True")", true},
        {R"(bool=" 0 ")", false},
        {R"(string=" as written ")", std::string(" as written ")},
        {R"(string="")", std::string()},
        {R"(float="9" int="4")", 4},  // int first, whatever the order in the document
        {R"(string="x" bool="false" float="1.5")", 1.5f},
    };
    for (const Case& c : cases) {
        const CallResult call = readCall(c.attributes);
        ASSERT_TRUE(call.argument) << c.attributes << ": " << call.error;
        // Checked apart from the value, so a failure tells a wrong kind from a wrong value.
        EXPECT_EQ(call.argument->index(), c.argument.index()) << c.attributes;
        EXPECT_TRUE(*call.argument == c.argument) << c.attributes;
    }

    struct Bad {
        const char* attributes;
        const char* message;
    };
    // The presence of an attribute picks the kind, not its validity: an empty int is an error even
    // with a good float beside it.
    for (const Bad& bad :
         {Bad{R"(int="2.5")", R"(int argument of Add must be a whole number, got "2.5")"},
          Bad{R"(int="" float="1")", R"(int argument of Add must be a whole number, got "")"},
          Bad{R"(float="1,2")", R"(float argument of Add must be a number, got "1,2")"},
          Bad{R"(bool="yes")", R"(bool argument of Add must be true or false, got "yes")"}}) {
        const CallResult call = readCall(bad.attributes);
        EXPECT_FALSE(call.argument) << bad.attributes;
        // The message must start with the document's path and line, and quote the refused text.
        EXPECT_NE(call.error.find(std::string("scenes/Numbers.xml:1: ") + bad.message), std::string::npos)
            << call.error;
    }
}

}  // namespace
}  // namespace probe
