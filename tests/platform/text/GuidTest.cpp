/*
 * Holds Guid to one text form, 32 hex digits split 8-4-4-4-12 by hyphens, and to its use as an
 * attribute of XML records. Reading takes either letter case but writing gives lower case, so a
 * parsed text comes back unchanged only if it was lower case. A default Guid is the all-zero one
 * and counts as empty.
 */
#include "platform/text/Guid.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/xml/XmlSerializer.h"

TEST(GuidTest, ReadsAndWritesTheHyphenatedFormAndRefusesOtherText) {
    const std::string text = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";
    const auto id = plat::Guid::parse(text);
    ASSERT_TRUE(id);
    EXPECT_EQ(id->toString(), text);
    EXPECT_EQ(plat::Guid::parse("3F2504E0-4F89-11D3-9A0C-0305E82C3301"), id) << "either case";
    EXPECT_TRUE(plat::Guid::parse("00000000-0000-0000-0000-000000000000")->isEmpty());
    EXPECT_EQ(plat::Guid().toString(), "00000000-0000-0000-0000-000000000000");
    // An empty text, missing hyphens, one digit short, one digit over, a wrong separator and a
    // letter outside hex are refused with an empty result.
    for (const char* bad : {"", "3f2504e04f8911d39a0c0305e82c3301", "3f2504e0-4f89-11d3-9a0c-0305e82c330",
                            "3f2504e0-4f89-11d3-9a0c-0305e82c33011", "3f2504e0+4f89-11d3-9a0c-0305e82c3301",
                            "3g2504e0-4f89-11d3-9a0c-0305e82c3301"}) {
        EXPECT_FALSE(plat::Guid::parse(bad)) << bad;
    }
}

TEST(GuidTest, NewIdsAreNeverEmptyAndDoNotRepeat) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const plat::Guid id = plat::Guid::newGuid();
        EXPECT_FALSE(id.isEmpty());
        // insert reports false for a text already in the set, so a repeated id fails here.
        EXPECT_TRUE(seen.insert(id.toString()).second);
        EXPECT_EQ(plat::Guid::parse(id.toString()), id);
    }
}

namespace {
struct Stamped {
    plat::Guid id;
    static constexpr const char* xmlType = "stamped";
    static void xml(plat::XmlMap<Stamped>& m) { m.attribute("id", &Stamped::id); }
};
}  // namespace

TEST(GuidTest, IsAnAttributeOfRecords) {
    Stamped s;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(R"(<stamped id="3f2504e0-4f89-11d3-9a0c-0305e82c3301" />)",
                                          "stamped", s, error));
    EXPECT_EQ(s.id.toString(), "3f2504e0-4f89-11d3-9a0c-0305e82c3301");
    EXPECT_NE(plat::XmlSerializer::write(s, "stamped").find(R"(id="3f2504e0-4f89-11d3-9a0c-0305e82c3301")"),
              std::string::npos);
    EXPECT_FALSE(plat::XmlSerializer::read(R"(<stamped id="nope" />)", "stamped", s, error));
    EXPECT_NE(error.find("is not a guid"), std::string::npos) << error;
}
