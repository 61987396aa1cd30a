/*
 * Exercises the reflection layer through which content and code reach component fields and methods
 * by name. Field tests set values from scene XML or setField and read them back with getField, so
 * parsing and formatting are checked as a pair. Method tests go through callMethod and
 * SendMessage. A refused field value returns false, leaves the field as it was and logs the
 * component and object concerned. Both suite names are aliases of one fixture, EngineTest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ReflectionFields = EngineTest;
using ReflectionMethods = EngineTest;

// One field of every kind the reflection reads, beyond what the probe carries.
class FieldKinds : public eng::Component {
    ENGINE_COMPONENT(FieldKinds)
    static void reflect(eng::Reflector& r) {
        // The string is the name that setField and getField use, and it need not match the member:
        // "int" reaches i and "vector2" reaches v2.
        r.field("flag", &FieldKinds::flag)
            .field("int", &FieldKinds::i)
            .field("unsigned", &FieldKinds::u)
            .field("int64", &FieldKinds::i64)
            .field("float", &FieldKinds::f)
            .field("double", &FieldKinds::d)
            .field("mood", &FieldKinds::mood)
            .field("text", &FieldKinds::text)
            .field("object", &FieldKinds::object)
            .field("probe", &FieldKinds::probe)
            .field("vector2", &FieldKinds::v2)
            .field("vector3", &FieldKinds::v3)
            .field("rotation", &FieldKinds::rotation)
            .field("colour", &FieldKinds::colour);
    }
    bool flag = false;
    int i = 0;
    unsigned u = 0;
    std::int64_t i64 = 0;
    float f = 0;
    double d = 0;
    Mood mood = Mood::Calm;
    std::string text;
    eng::Ref<eng::GameObject> object;
    eng::Ref<Probe> probe;
    eng::Vector2 v2;
    eng::Vector3 v3;
    eng::Quaternion rotation;
    eng::Color colour;
};
ENGINE_REGISTER_COMPONENT(FieldKinds, eng::Component)

// Two component classes that claim one content name; registered when a test first asks.
class TwinFirst : public eng::Component {
    ENGINE_COMPONENT(TwinFirst)
    static void reflect(eng::Reflector& r) { r.field("first", &TwinFirst::first); }
    int first = 0;
};
class TwinSecond : public eng::Component {
    ENGINE_COMPONENT(TwinSecond)
    static void reflect(eng::Reflector& r) { r.field("second", &TwinSecond::second); }
    int second = 0;
};
// Written by hand instead of through ENGINE_REGISTER_COMPONENT so that both classes can pass the
// same name. The function-local static runs the registration once, on the first call in the
// process, and later calls return the stored reference.
const eng::TypeInfo& TwinFirst::staticType() {
    static const eng::TypeInfo& info = eng::TypeRegistry::instance().registerType<TwinFirst, eng::Component>("Twin");
    return info;
}
// When TwinFirst has already taken the name, registerType still returns separate information for
// this class, and the static keeps it.
const eng::TypeInfo& TwinSecond::staticType() {
    static const eng::TypeInfo& info =
        eng::TypeRegistry::instance().registerType<TwinSecond, eng::Component>("Twin");
    return info;
}

// One scene covers the ways content can give a value: a value attribute, the body text of the
// element, a ref path and a list of items.
TEST_F(ReflectionFields, ContentSetsEverySupportedFieldTypeByName) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Root">
    <component type="Probe">
      <field name="count" value="-7"/>
      <field name="speed" value="2.5"/>
      <field name="flag" value="true"/>
      <field name="text">hello world</field>
      <field name="offset" value="1, 2.5, -3"/>
      <field name="tint" value="#FF000080"/>
      <field name="mood" value="Sleepy"/>
      <field name="target" ref="Root/Child"/>
      <field name="other" ref="Root/Child"/>
      <field name="list"><item value="1"/><item value="2"/><item value="3"/></field>
    </component>
    <object name="Child"><component type="Probe"><field name="tint" value="0,1,0"/></component></object>
  </object>
</scene>)"));
    Probe* p = probeOn("Root");
    Probe* child = probeOn("Root/Child");
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->text, "hello world");
    EXPECT_EQ(p->offset, eng::Vector3(1, 2.5f, -3));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // The last two hex digits are alpha: 0x80 is 128, so the result is 128 / 255, about 0.502.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(p->mood, Mood::Sleepy);
    // Both fields name the path Root/Child, but target takes the object and other takes the Probe
    // on it. Child comes later in the text than these fields, so references can be resolved only
    // after it has been created.
    EXPECT_EQ(p->target.get(), child->gameObject());
    EXPECT_EQ(p->other.get(), child);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    // The text 0,1,0 gives no alpha, and the colour becomes fully opaque.
    EXPECT_EQ(child->tint, eng::Color::green());

    // Written back as text in the same forms.
    EXPECT_EQ(p->getField("count"), "-7");
    EXPECT_EQ(p->getField("mood"), "Sleepy");
    EXPECT_EQ(p->getField("target"), "Root/Child");
    EXPECT_EQ(p->getField("other"), "Root/Child");
    EXPECT_EQ(p->getField("list"), "1;2;3");
    EXPECT_EQ(p->getField("tint"), "#FF000080");
    // An unknown name reads as an empty string, just like a field whose text is empty, so the
    // result alone cannot tell the two apart.
    EXPECT_EQ(p->getField("nope"), "");
}

TEST_F(ReflectionFields, SetFieldAtRunTimeParsesAndRefusesBadText) {
    Probe* p = eng::GameObject::Create("Solo")->AddComponent<Probe>();
    EXPECT_TRUE(p->setField("mood", "2"));
    EXPECT_EQ(p->mood, Mood::Sleepy) << "a member number is accepted too";
    EXPECT_TRUE(p->setField("target", "Solo"));
    EXPECT_EQ(p->target.get(), p->gameObject());

    struct Bad {
        const char* field;
        const char* text;
    };
    // The pairs fail for different reasons: a fraction for an int, empty text, a wrong number of
    // components, digits that are not hex, an unknown enum name, a path without an object and an
    // unknown field.
    for (const Bad& bad : {Bad{"count", "3.5"}, Bad{"count", ""}, Bad{"speed", "fast"}, Bad{"flag", "yes"},
                           Bad{"offset", "1,2"}, Bad{"offset", "1,2,3,4"}, Bad{"tint", "#GG0000"},
                           Bad{"mood", "Happy"}, Bad{"target", "Nobody"}, Bad{"nope", "1"}}) {
        // Cleared for each pair, so that a message found below belongs to this refusal and not to
        // an earlier one.
        log.clear();
        EXPECT_FALSE(p->setField(bad.field, bad.text)) << bad.field << "=" << bad.text;
        EXPECT_TRUE(log.contains("Probe of Solo")) << bad.field;
    }
    EXPECT_EQ(p->count, 0) << "a refused value leaves the field alone";
    EXPECT_EQ(p->mood, Mood::Sleepy);
}

// Solo carries a Probe so that the probe field can point at it. Bare has none, so its path leads
// to an object but the reference is still refused.
TEST_F(ReflectionFields, EveryFieldKindReadsTextAndWritesItBackOrRefusesIt) {
    eng::GameObject* solo = eng::GameObject::Create("Solo");
    FieldKinds* k = solo->AddComponent<FieldKinds>();
    solo->AddComponent<Probe>();
    eng::GameObject::Create("Bare");

    // In back, an empty string and no value mean different things: "" is accepted text that reads
    // back as empty, {} is a refusal.
    struct Case {
        const char* field;
        const char* text;
        std::optional<const char*> back;  // empty: refused
        bool angles = false;              // Euler angles written back within float rounding
    };
    // Several numbers sit just past a limit: 2147483648 is INT_MAX + 1, 1e39 exceeds the largest
    // float, about 3.4e38, and 1e400 the largest double. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so int64 must not be parsed through one. Outer spaces are ignored for
    // numbers, flags and enums but kept for text. Four numbers for a rotation are read as a
    // quaternion, and 0,0,0,2 comes back as no rotation although its length is 2.
    const Case cases[] = {
        {"flag", "true", "true"},
        {"flag", " False ", "false"},
        {"flag", "1", "true"},
        {"flag", "yes", {}},
        {"int", "-7", "-7"},
        {"int", " 42 ", "42"},
        {"int", "2147483647", "2147483647"},
        {"int", "2147483648", {}},
        {"int", "3.5", {}},
        {"int", "", {}},
        {"int", "12abc", {}},
        {"unsigned", "4294967295", "4294967295"},
        {"unsigned", "-1", {}},
        {"int64", "9007199254740993", "9007199254740993"},
        {"int64", "-9223372036854775808", "-9223372036854775808"},
        {"int64", "9223372036854775808", {}},
        {"float", "0.1", "0.1"},
        {"float", "+2.5", "2.5"},
        {"float", "-0.25", "-0.25"},
        {"float", "1e39", {}},
        {"float", "fast", {}},
        {"float", "1,2", {}},
        {"float", "+-5", {}},
        {"double", "0.1", "0.1"},
        {"double", "16777217", "16777217"},
        {"double", "1e300", "1e+300"},
        {"double", "0.30000000000000004", "0.30000000000000004"},
        {"double", "1e400", {}},
        {"double", "", {}},
        {"mood", "Sleepy", "Sleepy"},
        {"mood", " Angry ", "Angry"},
        {"mood", "0", "Calm"},
        {"mood", "Happy", {}},
        {"text", " spaced words ", " spaced words "},
        {"text", "", ""},
        {"object", "Solo", "Solo"},
        {"object", "", ""},
        {"object", "Nobody", {}},
        {"probe", "Solo", "Solo"},
        {"probe", "", ""},
        {"probe", "Bare", {}},
        {"vector2", "1, -2.5", "1,-2.5"},
        {"vector2", "1", {}},
        {"vector2", "1,2,3", {}},
        {"vector3", "1, 2.5, -3", "1,2.5,-3"},
        {"vector3", "1,,3", {}},
        {"vector3", "1,2", {}},
        {"rotation", "30, 45, 60", "30,45,60", true},
        {"rotation", "0,0,0,2", "0,0,0", true},
        {"rotation", "1,2", {}},
        {"colour", "#FF000080", "#FF000080"},
        {"colour", "0,1,0", "#00FF00FF"},
        {"colour", "#GG0000", {}},
        {"colour", "1,0", {}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Read before the attempt, because the field may still hold the result of an earlier case
        // and not its initial value.
        const std::string before = k->getField(c.field);
        const bool read = k->setField(c.field, c.text);
        if (c.back) {
            EXPECT_TRUE(read) << c.field << "=\"" << c.text << "\"";
            // Angles pass through a quaternion and come back with rounding error, so the text is
            // parsed into numbers and compared within 0.001 per axis.
            if (c.angles) {
                // The check inside is EXPECT and not ASSERT, because a fatal assertion returns
                // without a value and this lambda has to return a vector.
                const auto angles = [](const std::string& text) {
                    eng::FieldInput in;
                    in.value = text;
                    eng::Vector3 v;
                    std::string error;
                    EXPECT_TRUE(eng::FieldTraits<eng::Vector3>::parse(in, v, {}, error)) << text;
                    return v;
                };
                const eng::Vector3 got = angles(k->getField(c.field));
                const eng::Vector3 want = angles(*c.back);
                EXPECT_NEAR(got.x, want.x, 1e-3f) << c.text;
                EXPECT_NEAR(got.y, want.y, 1e-3f) << c.text;
                EXPECT_NEAR(got.z, want.z, 1e-3f) << c.text;
            } else {
                EXPECT_EQ(k->getField(c.field), *c.back) << c.field << "=\"" << c.text << "\"";
            }
        } else {
            EXPECT_FALSE(read) << c.field << "=\"" << c.text << "\"";
            EXPECT_EQ(k->getField(c.field), before) << "a refused value leaves " << c.field << " alone";
            EXPECT_TRUE(log.contains("FieldKinds of Solo")) << c.field << "=\"" << c.text << "\"";
        }
    }
    // Exact at the double's own precision, not a float's.
    ASSERT_TRUE(k->setField("double", "16777217"));
    // 16777217 is 2^24 + 1; a trip through float would give 16777216.
    EXPECT_EQ(k->d, 16777217.0);
    ASSERT_TRUE(k->setField("double", "0.1"));
    // A float on the way would leave about 0.10000000149 here.
    EXPECT_EQ(k->d, 0.1);
}

TEST_F(ReflectionFields, ASecondTypeUnderATakenNameIsRefusedWithAnErrorNamingBoth) {
    // The order matters: TwinFirst registers first and owns the name, so find() gives its type.
    // Registration runs once per process, so the error is logged on the first use of the second
    // type. Another test that used the twins earlier in the same run would leave no new error to
    // find here.
    const eng::TypeInfo& first = TwinFirst::staticType();
    const eng::TypeInfo& second = TwinSecond::staticType();
    EXPECT_EQ(eng::TypeRegistry::instance().find("Twin"), &first);
    EXPECT_NE(&second, &first) << "the second type keeps its own information";
    EXPECT_NE(second.findField("second"), nullptr);
    EXPECT_EQ(second.findField("first"), nullptr);

    bool named = false;
    for (const eng::Log::Line& line : log.lines()) {
        // One line has to hold all three parts. The content name is searched with its quotes
        // because plain Twin is also part of both class names.
        if (line.level == eng::Log::Level::Error && line.text.find("TwinFirst") != std::string::npos &&
            line.text.find("TwinSecond") != std::string::npos && line.text.find("\"Twin\"") != std::string::npos) {
            named = true;
        }
    }
    EXPECT_TRUE(named) << "one error names both types and the content name";

    // Instances of the refused type still behave as themselves.
    TwinSecond* t = eng::GameObject::Create("Solo")->AddComponent<TwinSecond>();
    EXPECT_TRUE(t->setField("second", "3"));
    EXPECT_EQ(t->second, 3);
}

TEST_F(ReflectionFields, TypeInfoKnowsItsFieldsMethodsAndBase) {
    const eng::TypeInfo& info = Probe::staticType();
    // Compares addresses: the registry must return the very object that staticType() refers to,
    // not a copy.
    EXPECT_EQ(eng::TypeRegistry::instance().find("Probe"), &info);
    EXPECT_TRUE(info.isA(eng::Component::staticType()));
    EXPECT_FALSE(info.isA(Other::staticType()));
    // Stops the test on null, before the next line dereferences the result.
    ASSERT_NE(info.findField("other"), nullptr);
    EXPECT_EQ(info.findField("other")->typeName, "reference");
    EXPECT_EQ(info.findField("list")->typeName, "list");
    EXPECT_TRUE(info.findMethod("Add")->takesArgument);
    EXPECT_FALSE(info.findMethod("Ping")->takesArgument);
    EXPECT_EQ(info.findMethod("Update"), nullptr);
}

TEST_F(ReflectionMethods, CallMethodPassesItsArgumentAndRefusesUnknownNames) {
    Probe* p = eng::GameObject::Create("Solo")->AddComponent<Probe>();
    EXPECT_TRUE(p->callMethod("Add", 4));
    EXPECT_TRUE(p->callMethod("Add", 1.9f));  // converted to the parameter's type
    // The 1.9f was cut to 1 and not rounded to 2, so 4 + 1 gives 5.
    EXPECT_EQ(p->count, 5);
    EXPECT_TRUE(p->callMethod("Say", std::string("hi")));
    EXPECT_EQ(p->text, "hi");
    EXPECT_TRUE(p->callMethod("Say", 3));  // a mismatched argument gives the empty value, never garbage
    EXPECT_EQ(p->text, "");
    EXPECT_TRUE(p->callMethod("Ping"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_FALSE(p->callMethod("Pong"));
    EXPECT_TRUE(log.contains("no method Pong on Probe of Solo"));
}

// A message sent through one component goes to its whole object, so the Ping from p reaches Other
// as well as p itself. Sending through the object works the same way, and a message without a
// receiver is logged.
TEST_F(ReflectionMethods, SendMessageReachesEveryComponentThatHasTheMethod) {
    eng::GameObject* o = eng::GameObject::Create("Solo");
    Probe* p = o->AddComponent<Probe>();
    Other* other = o->AddComponent<Other>();
    p->SendMessage("Ping");
    EXPECT_EQ(p->pings, 1);
    EXPECT_EQ(other->pings, 1);
    o->SendMessage("Add", 2);
    EXPECT_EQ(p->count, 2);
    o->SendMessage("Nobody");
    EXPECT_TRUE(log.contains("SendMessage Nobody has no receiver on Solo"));
}

}  // namespace
}  // namespace probe
