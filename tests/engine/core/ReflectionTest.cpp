#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/MathFields.h"
#include "engine/core/Reflection.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

using ReflectionFields = EngineTest;
using ReflectionMethods = EngineTest;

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
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-3);
    EXPECT_EQ(p->mood, Mood::Sleepy);
    EXPECT_EQ(p->target.get(), child->gameObject());
    EXPECT_EQ(p->other.get(), child);
    EXPECT_EQ(p->list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(child->tint, eng::Color::green());

    // Written back as text in the same forms.
    EXPECT_EQ(p->getField("count"), "-7");
    EXPECT_EQ(p->getField("mood"), "Sleepy");
    EXPECT_EQ(p->getField("target"), "Root/Child");
    EXPECT_EQ(p->getField("other"), "Root/Child");
    EXPECT_EQ(p->getField("list"), "1;2;3");
    EXPECT_EQ(p->getField("tint"), "#FF000080");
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
    for (const Bad& bad : {Bad{"count", "3.5"}, Bad{"count", ""}, Bad{"speed", "fast"}, Bad{"flag", "yes"},
                           Bad{"offset", "1,2"}, Bad{"offset", "1,2,3,4"}, Bad{"tint", "#GG0000"},
                           Bad{"mood", "Happy"}, Bad{"target", "Nobody"}, Bad{"nope", "1"}}) {
        log.clear();
        EXPECT_FALSE(p->setField(bad.field, bad.text)) << bad.field << "=" << bad.text;
        EXPECT_TRUE(log.contains("Probe of Solo")) << bad.field;
    }
    EXPECT_EQ(p->count, 0) << "a refused value leaves the field alone";
    EXPECT_EQ(p->mood, Mood::Sleepy);
}

TEST_F(ReflectionFields, TypeInfoKnowsItsFieldsMethodsAndBase) {
    const eng::TypeInfo& info = Probe::staticType();
    EXPECT_EQ(eng::TypeRegistry::instance().find("Probe"), &info);
    EXPECT_TRUE(info.isA(eng::Component::staticType()));
    EXPECT_FALSE(info.isA(Other::staticType()));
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
