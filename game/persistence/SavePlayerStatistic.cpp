/*
 * Converts between the live play statistics and their saved record, and stores that record under a
 * path that depends on the scene prefix. Counters are copied in both directions, whereas the three
 * tables are passed on as shared pointers, so an addition on one side shows on the other. The
 * difficulty belongs to the record alone and does not travel back into the live statistics.
 */
#include "game/persistence/SavePlayerStatistic.h"

#include <utility>

#include "game/core/QualityManager.h"
#include "game/persistence/LoadSaveHelper.h"
#include "game/player/PlayerStatistic.h"

namespace {

// A table that is somehow missing is replaced by an empty one rather than handed on as null.
template <class Table>
std::shared_ptr<Table> shareTable(const std::shared_ptr<Table>& table) {
    // Returns the same pointer, not a copy of the table; the sharing between record and live
    // statistics rests on this.
    return table ? table : std::make_shared<Table>();
}

}  // namespace

// The counters are frozen at this moment, but the tables go on changing with the live statistics.
// `difficult` may be null and is then kept as null.
SavePlayerStatistic::SavePlayerStatistic(const PlayerStatistic& statistic,
                                         std::shared_ptr<GameDifficult> difficult)
    : time(statistic.time),
      daysCount(statistic.daysCount),
      Deads(statistic.Deads),
      Kills(statistic.Kills),
      Builds(statistic.Builds),
      CraftItem(statistic.CraftItem),
      GetDamage(statistic.GetDamage),
      ShootCount(statistic.ShootCount),
      Difficult(std::move(difficult)),
      KillsDict(shareTable(statistic.KillsDict)),
      CreateDict(shareTable(statistic.CreateDict)),
      ResourcesDict(shareTable(statistic.ResourcesDict)) {}

// A caller that needs the difficulty must take it from this record. A null table in the record
// becomes a new empty one that only the returned statistics hold.
std::shared_ptr<PlayerStatistic> SavePlayerStatistic::GetStatistic() const {
    auto statistic = std::make_shared<PlayerStatistic>();
    statistic->time = time;
    statistic->daysCount = daysCount;
    statistic->Deads = Deads;
    statistic->Kills = Kills;
    statistic->Builds = Builds;
    statistic->CraftItem = CraftItem;
    statistic->GetDamage = GetDamage;
    statistic->ShootCount = ShootCount;
    statistic->KillsDict = shareTable(KillsDict);
    statistic->CreateDict = shareTable(CreateDict);
    statistic->ResourcesDict = shareTable(ResourcesDict);
    return statistic;
}

// Single counters become attributes of the record's node; the difficulty and the tables become
// child elements. The names are part of the file format, so renaming one would cut off existing
// saves.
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
    return Veldrin::LoadSaveHelper::LoadExisting<SavePlayerStatistic>(Path(), Veldrin::Encipher::Yes);
}

void SavePlayerStatistic::SaveCurrentStatistic(const SavePlayerStatistic& statistic) {
    Veldrin::LoadSaveHelper::SaveWithBackup(Path(), statistic, xmlType, Veldrin::Encipher::Yes);
}

void SavePlayerStatistic::DeleteStatistic() {
    Veldrin::LoadSaveHelper::DeleteFile(Veldrin::LoadSaveHelper::currentFile("data/statistics"));
    Veldrin::LoadSaveHelper::DeleteFile(Veldrin::LoadSaveHelper::oldFile("data/statistics"));
}
