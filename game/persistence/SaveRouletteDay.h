#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Save {

// One claimed roulette milestone: its claim key and the end of the roulette day it was claimed in.
struct RouletteDayClaim {
    std::string key;
    std::int64_t until = 0;

    static constexpr const char* xmlType = "claim";
    static void xml(plat::XmlMap<RouletteDayClaim>& m) {
        m.attribute("key", &RouletteDayClaim::key);
        m.attribute("until", &RouletteDayClaim::until);
    }
};

// The roulette milestones claimed in the running days, per world type: the claim's reward is queued
// in the same generation as this record, so a kill cannot leave a claim without its reward or a
// reward without its claim (the preference that also keeps the claim is written after the commit).
class SaveRouletteDay {
public:
    std::vector<RouletteDayClaim> Claims;

    static constexpr const char* xmlType = "roulette_day";
    static void xml(plat::XmlMap<SaveRouletteDay>& m) { m.flatList("claim", &SaveRouletteDay::Claims); }

    // data{P}/rouletteDay
    static std::string Path();
    // The record of the running world type, read on first use (and again after a change of world type).
    static SaveRouletteDay& instance();
    // Forgets the record held in memory: the next instance() reads it again.
    static void forget();

    // Whether `key` was claimed in the day that ends at `until`.
    bool Has(const std::string& key, std::int64_t until) const;
    // Records the claim and saves, in the caller's open generation when there is one.
    void Add(const std::string& key, std::int64_t until);
    // Drops the claim of `key` and saves; nothing when there is none.
    void Clear(const std::string& key);

private:
    void save() const;
    std::string path_;
};

}  // namespace Veldrin::Save
