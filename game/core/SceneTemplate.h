/*
 * Holds one region's settings; unless set otherwise, pets and building are allowed and weather is
 * off.
 */
#pragma once

#include <string>
#include <vector>

#include "game/core/AdditionalScene.h"

// One region scene's definition (element "scene_template").
class SceneTemplate {
public:
    std::string name;
    bool useWeather = false;
    bool usePet = true;
    bool canBuild = true;
    std::vector<AdditionalScene> additional_scene;

    static void xml(plat::XmlMap<SceneTemplate>& m);
};
