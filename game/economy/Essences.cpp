/*
 * Tells whether a bonus runs at a given time and which of its award lists applies to a reward.
 */
#include "game/economy/Essences.h"

#include "game/core/MyNetworkTime.h"

bool Essences::IsUpToDate() const {
    return IsUpToDate(MyNetworkTime::Instance().GetTimeUTC());
}

const std::vector<EssencesAwards>* Essences::GetAwards(EssenceSourceEnum source) const {
    // A nameless source wins wherever it stands in the list, so a "shop" source placed before it
    // is passed over.
    for (const EssencesSource& entry : Source) {
        if (entry.Name == EssenceSourceEnum::none) {
            return &entry.Awards;
        }
    }
    for (const EssencesSource& entry : Source) {
        if (entry.Name == source) {
            return &entry.Awards;
        }
    }
    return nullptr;
}

void Essences::xml(plat::XmlMap<Essences>& m) {
    m.attribute("name", &Essences::Name);
    m.attribute("date_start", &Essences::DateStart);
    m.attribute("date_end", &Essences::DateEnd);
    m.flatList("source", &Essences::Source);
}
