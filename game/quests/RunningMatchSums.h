#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/quests/ActionEntityWhereFrom.h"
#include "game/quests/ActionEntityWhereWith.h"
#include "game/quests/AtomicActionIndex.h"
#include "game/quests/RectCoords.h"

namespace Veldrin::Incendent {

// The amount rule's sum for each query the engine asks, kept over the records already read, so that
// a pass reads only what was logged since the one before. An unmet quest that started long ago would
// otherwise add up the whole log every second. A query is known by everything its answer depends on
// (record kind, zone, entities, window start), so a quest that starts again, or whose action
// changes, asks another query; the sums are dropped when the index is rebuilt. Records are not
// changed once logged (the index already keeps their times and amounts).
class RunningMatchSums {
public:
    using WithTest = bool (*)(const AtomicAction&, const ActionEntityWhereWith&);
    using FromTest = bool (*)(const AtomicAction&, const ActionEntityWhereFrom&);

    // One action's matching: the records of each source in the window and the zone, then through each
    // where-with and each where-from entity (null: every record). The matching lists them per from,
    // then per with, then per source, each part in log order, and the sum follows that order.
    struct Query {
        std::string key;  // all that the answer depends on besides the log
        std::int64_t fromTicks = 0;
        std::optional<RectCoords> zone;
        std::vector<const AtomicActionIndex::Bucket*> sources;  // null: no record (yet)
        std::vector<const ActionEntityWhereWith*> withs;
        std::vector<const ActionEntityWhereFrom*> froms;
        WithTest withTest = nullptr;
        FromTest fromTest = nullptr;
        // Per with and per from (when given): the test as the index's tags answer it, so that the
        // record is not reached. A with is told by its name; a from by its type and its name.
        struct TagTest {
            std::uint32_t name = 0;  // 0: any
            std::uint32_t type = 0;  // 0: any
        };
        std::vector<std::optional<TagTest>> withTags;
        std::vector<std::optional<TagTest>> fromTags;
    };

    // `records` is the list the index was brought up to date with, and the sources its buckets.
    float sum(const Query& query, const AtomicList& records, const AtomicActionIndex& index);

private:
    // One part of the listing (one source, with and from): the sum entering it and leaving it. Float
    // additions are kept in the listing's order, so a part whose entering sum moved is added again.
    struct Part {
        float enter = 0;
        float leave = 0;
        std::uint32_t count = 0;
    };
    struct Running {
        std::vector<std::size_t> seen;  // per source: the entries read
        std::vector<Part> parts;
        float total = 0;
        std::uint64_t lastUse = 0;
    };
    struct Fresh {
        std::uint32_t position;
        float amount;
    };

    static bool passes(const Query& query, const AtomicList& records, const AtomicActionIndex& index,
                       std::uint32_t position, std::size_t with, std::size_t from);
    void forget();
    // Without a zone, a with or a from every record of the window counts.
    static bool plain(const Query& query);
    static float plainSum(const Query& query, Running& run);

    std::unordered_map<std::string, Running> runs_;
    std::optional<std::uint64_t> generation_;
    std::uint64_t uses_ = 0;
    std::vector<Fresh> fresh_;            // records logged since the last reading, all sources
    std::vector<std::size_t> freshFrom_;  // where each source's records begin in fresh_
};

}  // namespace Veldrin::Incendent
