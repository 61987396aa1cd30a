#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "game/quests/AtomicAction.h"

namespace Veldrin::Incendent {

using AtomicList = std::vector<std::shared_ptr<AtomicAction>>;

// The records of one slot's log grouped by kind, and by kind and the name of what they are about,
// each group in log order with the records' times. Matching a quest action then looks only at the
// records of its kind (and name) reported since the quest started, not at the whole log, which grows
// for good. The index follows a log that only grows; any other change to the list is rebuilt from it.
// It describes the records, not the vector holding them: a copy of the list is served as it is.
class AtomicActionIndex {
public:
    // Kept beside the time so that the window, the zone and the amount are read without reaching the
    // record.
    struct Entry {
        std::int64_t ticks;
        float x;
        float z;
        float amount;            // of what the record is about; 0 without one
        std::uint32_t position;  // in the log
    };
    struct Bucket {
        std::vector<Entry> entries;
        bool ordered = true;  // times never go back, so the window's start is found by halving
        // While every amount is a whole number from 0 to 2^24 (counts of things, gold), float sums of
        // a run of them from a whole start are exact as long as they stay within 2^24, so a run is
        // added up by two of these: wholeSums[i] is the sum of the first i amounts.
        bool whole = true;
        std::vector<std::int64_t> wholeSums;
        static constexpr std::int64_t kExact = std::int64_t{1} << 24;

        // The amounts of entries [first, last) added in order to `start`, as float additions give
        // them.
        float addAmounts(float start, std::size_t first, std::size_t last) const;

        // Each entry whose time is at or after `fromTicks`, in log order, from the `first` entry on.
        template <class Fn>
        void forEachFrom(std::int64_t fromTicks, Fn&& fn) const {
            forEachFrom(fromTicks, 0, fn);
        }
        template <class Fn>
        void forEachFrom(std::int64_t fromTicks, std::size_t first, Fn&& fn) const;
    };
    // Names and entity types as small numbers, so that a record's tool and source are compared
    // without reaching the record. 0 is "none"; kUnknown is what no record has.
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    struct Tags {
        std::uint32_t withName = 0;  // of what the record was done with
        std::uint32_t fromName = 0;  // of where its thing came from
        std::uint32_t fromType = 0;  // the source's entity type
    };

    // Brings the index up to date with the list.
    void update(const AtomicList& records);
    // Null when the log holds no such records.
    const Bucket* byKind(std::string_view kind) const;
    const Bucket* byName(std::string_view kind, std::string_view whatName) const;
    // The records of the kind whose what is of that entity kind ("item", "currency") and subtype.
    const Bucket* byCategory(std::string_view kind, std::string_view whatKind, int subtype) const;
    // The tags of the record at that position of the log.
    const Tags& tags(std::uint32_t position) const { return tags_[position]; }
    // The number a name or a source type has in the tags; kUnknown when no record has it.
    std::uint32_t nameId(std::string_view name) const;
    std::uint32_t typeId(const std::type_info& type) const;
    // Changes each time an index is built afresh, which moves or drops its buckets; no two builds of
    // any two indexes share one, so sums kept for one index are never taken for another's.
    std::uint64_t generation() const { return generation_; }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct KindBucket {
        const char* spelling;  // the kind() pointer last seen for it
        std::string name;
        Bucket bucket;
    };

    void rebuild(const AtomicList& records);
    void add(const AtomicAction& record, std::uint32_t position);
    std::uint32_t kindOf(const char* kind);
    std::uint32_t intern(std::string_view name);
    std::uint32_t internType(const std::type_info& type);
    static std::uint64_t categoryKey(std::uint32_t kind, bool currency, int subtype);
    std::uint32_t findKind(std::string_view kind) const;

    std::size_t count_ = 0;
    static std::uint64_t nextGeneration();
    std::uint64_t generation_ = nextGeneration();
    // Held so that their addresses cannot be taken by new records: they tell an appended list from a
    // changed one.
    std::shared_ptr<AtomicAction> first_;
    std::shared_ptr<AtomicAction> last_;
    std::deque<KindBucket> kinds_;  // a deque: the buckets handed out never move
    std::uint32_t lastKind_ = kUnknown;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> names_;
    std::vector<const std::type_info*> types_;
    std::unordered_map<std::uint64_t, Bucket> byName_;      // kind << 32 | name
    std::unordered_map<std::uint64_t, Bucket> categories_;  // kind, sort and subtype
    std::vector<Tags> tags_;
};

template <class Fn>
void AtomicActionIndex::Bucket::forEachFrom(std::int64_t fromTicks, std::size_t first, Fn&& fn) const {
    auto it = entries.begin() + static_cast<std::ptrdiff_t>(std::min(first, entries.size()));
    if (ordered) {
        it = std::lower_bound(it, entries.end(), fromTicks,
                              [](const Entry& e, std::int64_t t) { return e.ticks < t; });
        for (; it != entries.end(); ++it) {
            fn(*it);
        }
        return;
    }
    for (; it != entries.end(); ++it) {
        if (it->ticks >= fromTicks) {
            fn(*it);
        }
    }
}

}  // namespace Veldrin::Incendent
