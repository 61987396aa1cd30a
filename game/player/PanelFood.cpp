#include "game/player/PanelFood.h"

#include "game/core/ItemCollection.h"
#include "game/core/ParseObjects.h"
#include "game/core/SceneSingleton.h"

ENGINE_REGISTER_COMPONENT(PanelFood, eng::Component)

PanelFood* PanelFood::instance() {
    return SceneSingleton<PanelFood>::find();
}

void PanelFood::SetCurrentFoodByName(const std::string& name) {
    std::shared_ptr<ItemCollection> items = ParseObjects::instance().items();
    CurrentFood = (items && !name.empty()) ? items->GetTemplate(name) : nullptr;
}

std::string PanelFood::GetCurrentFoodName() const {
    return CurrentFood ? CurrentFood->itemName : std::string();
}
