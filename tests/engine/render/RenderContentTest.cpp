/*
 * Loads scenes written as XML text and checks what comes of them: field values reach the
 * components, a frame on the null backend records the draws that result, and an enumeration name
 * the engine does not know makes the load fail with an error that quotes it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/core/EngineProbe.h"

namespace probe {
namespace {

class RenderContent : public EngineTest {};

TEST_F(RenderContent, AScenePlacesTheCameraAndTheRenderersItDraws) {
    ASSERT_TRUE(loadSceneText(R"(<scene>
  <object name="Main Camera" tag="MainCamera">
    <component type="Camera"><field name="farClipPlane" value="200"/><field name="backgroundColor" value="#102030"/>
      <field name="depth" value="-1"/></component>
  </object>
  <object name="Rock" position="0,0,50">
    <component type="MeshFilter"><field name="primitive" value="Box"/><field name="size" value="4,2,4"/></component>
    <component type="MeshRenderer"><field name="color" value="#808080"/><field name="shader" value="Lit"/></component>
  </object>
  <object name="Far rock" position="0,0,400">
    <component type="MeshFilter"><field name="primitive" value="Sphere"/></component>
    <component type="MeshRenderer"/>
  </object>
</scene>)"));
    // The backend has a last frame to inspect only once a frame has run.
    frames(1);
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->farClipPlane, 200);
    EXPECT_FLOAT_EQ(camera->depth, -1);
    const auto& frame =
        dynamic_cast<const eng::NullRenderBackend&>(eng::RenderSystem::instance().backend()).lastFrame();
    ASSERT_EQ(frame.size(), 1u);
    // A colour written without alpha is read as opaque, hence the added FF.
    EXPECT_EQ(frame[0].clearColor.toHex(), "#102030FF");
    // Two renderers were loaded, but the far rock at 400 lies beyond the far clip of 200.
    ASSERT_EQ(frame[0].draws.size(), 1u);
    EXPECT_EQ(frame[0].draws[0].renderer->gameObject()->name(), "Rock");
    EXPECT_EQ(frame[0].draws[0].material.color.toHex(), "#808080FF");
    // Measured to the near face of the box: centre at 50, less half its depth of 4.
    EXPECT_FLOAT_EQ(frame[0].draws[0].distance, 48);
}

TEST_F(RenderContent, AnUnknownPrimitiveOrShaderIsALoadErrorNamingIt) {
    // The box primitive is called Box in content, so Cube must be reported, not quietly replaced
    // by a default.
    EXPECT_NE(loadError(R"(<scene><object name="A">
  <component type="MeshFilter"><field name="primitive" value="Cube"/></component></object></scene>)")
                  .find("unknown enumeration member \"Cube\""),
              std::string::npos);
    EXPECT_NE(loadError(R"(<scene><object name="A">
  <component type="MeshRenderer"><field name="shader" value="Glass"/></component></object></scene>)")
                  .find("unknown enumeration member \"Glass\""),
              std::string::npos);
}

}  // namespace
}  // namespace probe
