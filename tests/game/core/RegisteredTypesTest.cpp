// The layout sorts a rect's parts by their registered types: every component type the game and the
// engine register must be registered under the classes it really derives from.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessFixture.h"

namespace {

template <class T>
void expectSortedAsItIs(const eng::TypeInfo& type, const eng::Component& made) {
    EXPECT_EQ(type.isA(T::staticType()), dynamic_cast<const T*>(&made) != nullptr)
        << type.name << " as " << T::staticType().name;
}

class RegisteredTypesTest : public test::HeadlessTest {};

TEST_F(RegisteredTypesTest, EveryComponentTypeIsRegisteredUnderItsOwnBases) {
    int made = 0;
    for (const eng::TypeInfo* type : eng::TypeRegistry::instance().all()) {
        if (!type || !type->create) {
            continue;
        }
        std::unique_ptr<eng::Component> component = type->create();
        ASSERT_TRUE(component) << type->name;
        EXPECT_EQ(&component->typeInfo(), type) << type->name;
        expectSortedAsItIs<eng::RectTransform>(*type, *component);
        expectSortedAsItIs<eng::Canvas>(*type, *component);
        expectSortedAsItIs<eng::LayoutGroup>(*type, *component);
        expectSortedAsItIs<eng::ContentSizeFitter>(*type, *component);
        expectSortedAsItIs<eng::Graphic>(*type, *component);
        expectSortedAsItIs<eng::LayoutElement>(*type, *component);
        ++made;
    }
    EXPECT_GT(made, 0);
}

}  // namespace
