#include "game/persistence/SavePlayerStatistic.h"

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"

void SavePlayerStatistic::xml(plat::XmlMap<SavePlayerStatistic>& m) {
    m.attribute("time", &SavePlayerStatistic::time);
    m.attribute("days_count", &SavePlayerStatistic::daysCount);
    m.attribute("deads", &SavePlayerStatistic::Deads);
    m.attribute("kills", &SavePlayerStatistic::Kills);
    m.attribute("builds", &SavePlayerStatistic::Builds);
    m.attribute("craft_item", &SavePlayerStatistic::CraftItem);
    m.attribute("get_damage", &SavePlayerStatistic::GetDamage);
    m.attribute("shoot_count", &SavePlayerStatistic::ShootCount);
    m.element("difficult", &SavePlayerStatistic::Difficult);
    m.element("kills_dict", &SavePlayerStatistic::KillsDict);
    m.element("create_dict", &SavePlayerStatistic::CreateDict);
    m.element("resources_dict", &SavePlayerStatistic::ResourcesDict);
}

std::string SavePlayerStatistic::Path() {
    return "data" + QualityManager::prefixScene() + "/statistics";
}

std::shared_ptr<SavePlayerStatistic> SavePlayerStatistic::LoadFromPersistentData() {
    return Veldrin::LoadSaveHelper::LoadExisting<SavePlayerStatistic>(Path(), true);
}

void SavePlayerStatistic::SaveCurrentStatistic(const SavePlayerStatistic& statistic) {
    Veldrin::LoadSaveHelper::SaveWithBackup(xmlType, statistic, Path(), true);
}

void SavePlayerStatistic::DeleteStatistic() {
    Veldrin::LoadSaveHelper::DeleteFile(Veldrin::LoadSaveHelper::currentFile("data/statistics"));
    Veldrin::LoadSaveHelper::DeleteFile(Veldrin::LoadSaveHelper::oldFile("data/statistics"));
}
