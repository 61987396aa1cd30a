/*
 * Checks that SerializableQuaternion passes its four components to and from the engine quaternion
 * and XML unchanged. Holder supplies the root element and the member mapping that the serializer
 * needs. The tests use a length other than one and four zeros, values that normalising or
 * substituting the identity would alter.
 */
#include "game/persistence/SerializableQuaternion.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace {

struct Holder {
    SerializableQuaternion rotation;
    static void xml(plat::XmlMap<Holder>& m) { m.element("player_rotation", &Holder::rotation); }
};

TEST(SerializableQuaternionTest, ConvertsComponentByComponentWithoutNormalising) {
    eng::Quaternion zero = SerializableQuaternion();
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);
    EXPECT_EQ(zero.w, 0.0f);  // not the identity

    // The length is the square root of 8, about 2.83, so normalising would turn each 2 into
    // roughly 0.707.
    SerializableQuaternion s(eng::Quaternion(0, 2, 0, 2));
    EXPECT_EQ(s, SerializableQuaternion(0, 2, 0, 2));
    eng::Quaternion q = s;
    EXPECT_EQ(q.y, 2.0f);
    EXPECT_EQ(q.w, 2.0f);
    EXPECT_EQ(s.ToString(), "[0, 2, 0, 2]");
}

TEST(SerializableQuaternionTest, FourZerosSaveAndLoadAsFourZeros) {
    std::string text = plat::XmlSerializer::write(Holder{}, "player_position");
    EXPECT_NE(text.find("  <player_rotation>\n    <x>0</x>\n    <y>0</y>\n    <z>0</z>\n    <w>0</w>\n"
                        "  </player_rotation>\n"),
              std::string::npos)
        << text;
    Holder back;
    // Filled with ones first, so the zeros can come only from the text.
    back.rotation = {1, 1, 1, 1};
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, "player_position", back, error)) << error;
    eng::Quaternion q = back.rotation;
    EXPECT_EQ(q.w, 0.0f);
    EXPECT_EQ(back.rotation, SerializableQuaternion());
}

}  // namespace
