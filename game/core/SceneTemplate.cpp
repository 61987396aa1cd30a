/*
 * Binds a region definition's fields to their XML names: the scalars as attributes, the extra
 * scenes as a flat list.
 */
#include "game/core/SceneTemplate.h"

#include "platform/xml/XmlSerializer.h"

void SceneTemplate::xml(plat::XmlMap<SceneTemplate>& m) {
    m.attribute("name", &SceneTemplate::name);
    m.attribute("use_weather", &SceneTemplate::useWeather);
    m.attribute("use_pet", &SceneTemplate::usePet);
    m.attribute("can_build", &SceneTemplate::canBuild);
    m.flatList("additional_scene", &SceneTemplate::additional_scene);
}
