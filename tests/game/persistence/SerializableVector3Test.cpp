/*
 * Checks that SerializableVector3 converts to and from the engine vector, prints its components
 * and is stored as x, y and z elements. Holder maps it as a member so that it can be written under
 * a root.
 */
#include "game/persistence/SerializableVector3.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml/XmlSerializer.h"

namespace {

struct Holder {
    SerializableVector3 pos;
    static void xml(plat::XmlMap<Holder>& m) { m.element("player_position", &Holder::pos); }
};

TEST(SerializableVector3Test, ConvertsToTheEngineVectorAndPrints) {
    // 0.1f has no exact binary form, yet ToString() must print 0.1 and not the longer digits of
    // the stored value.
    SerializableVector3 s(eng::Vector3(1.5f, -2, 0.1f));
    EXPECT_EQ(s, SerializableVector3(1.5f, -2, 0.1f));
    eng::Vector3 v = s;
    EXPECT_EQ(v.x, 1.5f);
    EXPECT_EQ(v.y, -2.0f);
    EXPECT_EQ(v.z, 0.1f);
    EXPECT_EQ(s.ToString(), "[1.5, -2, 0.1]");
    EXPECT_EQ(SerializableVector3().ToString(), "[0, 0, 0]");
}

TEST(SerializableVector3Test, IsSavedAsXYZElements) {
    Holder h;
    // Root and member are both called player_position, so the reader must tell the nested element
    // from the root of the same name.
    h.pos = {1, 2.25f, -3};
    const char* text = R"(<?xml version="1.0" encoding="utf-8"?>
<player_position xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema">
  <player_position>
    <x>1</x>
    <y>2.25</y>
    <z>-3</z>
  </player_position>
</player_position>
)";
    EXPECT_EQ(plat::XmlSerializer::write(h, "player_position"), text);
    Holder back;
    std::string error;
    ASSERT_TRUE(plat::XmlSerializer::read(text, "player_position", back, error)) << error;
    EXPECT_EQ(back.pos, h.pos);
}

}  // namespace
