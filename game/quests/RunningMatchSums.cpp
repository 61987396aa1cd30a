/*
 * Answers a query's amount sum by remembering, per query key, how far each source was read and the
 * float sum entering and leaving each part of the listing. On each call sum() picks a path:
 * plainSum() adds whole runs of entries when nothing filters them, otherwise fresh entries are
 * gathered once and tested per from and with through passes(). Both paths chain the parts, one
 * part's leaving sum entering the next, and share the seen counts, so a query may change path
 * between readings.
 */
#include "game/quests/RunningMatchSums.h"

#include <algorithm>
#include <bit>

namespace Veldrin::Incendent {

namespace {

// Queries asked within about the last few passes are kept; older ones belong to quests that ended,
// started again or changed.
constexpr std::size_t kKept = 4096;

// Compares bits rather than values: with == a NaN sum would differ from itself and be added again
// on each reading, and 0 and -0 would pass as equal.
bool sameBits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

// The with must pass before the from is looked at; a null entity accepts the record. A tag test
// decides without touching the record; where none is given, the query's test function reads it.
bool RunningMatchSums::passes(const Query& query, const AtomicList& records, const AtomicActionIndex& index,
                              std::uint32_t position, std::size_t with, std::size_t from) {
    const AtomicActionIndex::Tags& tags = index.tags(position);
    if (query.withs[with]) {
        if (with < query.withTags.size() && query.withTags[with]) {
            if (tags.withName != query.withTags[with]->name) {
                return false;
            }
        } else if (!query.withTest(*records[position], *query.withs[with])) {
            return false;
        }
    }
    if (query.froms[from]) {
        if (from < query.fromTags.size() && query.fromTags[from]) {
            const Query::TagTest& test = *query.fromTags[from];
            return tags.fromType == test.type && (test.name == 0 || tags.fromName == test.name);
        }
        return query.fromTest(*records[position], *query.froms[from]);
    }
    return true;
}

void RunningMatchSums::forget() {
    if (runs_.size() <= kKept) {
        return;
    }
    // Each reading has its own use number, so at most 2049 runs survive a sweep. With uses_ at
    // 5000, a run last used at 2951 goes and one at 2952 stays.
    std::erase_if(runs_, [&](const auto& run) { return run.second.lastUse + kKept / 2 < uses_; });
}

// One with and one from leave exactly one part per source, which plainSum() relies on when it
// indexes parts by source. Buckets must be ordered because it finds the window by binary search.
bool RunningMatchSums::plain(const Query& query) {
    const auto none = [](const auto* entity) { return entity == nullptr; };
    return !query.zone && std::all_of(query.withs.begin(), query.withs.end(), none) &&
           std::all_of(query.froms.begin(), query.froms.end(), none) && query.withs.size() == 1 &&
           query.froms.size() == 1 &&
           std::all_of(query.sources.begin(), query.sources.end(),
                       [](const AtomicActionIndex::Bucket* bucket) { return !bucket || bucket->ordered; });
}

float RunningMatchSums::plainSum(const Query& query, Running& run) {
    // Every record of the window counts, and each source's window is one run of its entries: the
    // parts are added by runs, as the listing adds them one by one.
    float running = 0;
    for (std::size_t s = 0; s < query.sources.size(); ++s) {
        Part& part = run.parts[s];
        const AtomicActionIndex::Bucket* bucket = query.sources[s];
        const std::size_t size = bucket ? bucket->entries.size() : 0;
        // The first entry at or after the window's start, so an entry logged exactly at fromTicks
        // counts.
        const std::size_t start =
            bucket ? static_cast<std::size_t>(
                         std::lower_bound(bucket->entries.begin(), bucket->entries.end(), query.fromTicks,
                                          [](const AtomicActionIndex::Entry& e, std::int64_t t) {
                                              return e.ticks < t;
                                          }) -
                         bucket->entries.begin())
                   : 0;
        if (sameBits(part.enter, running) || part.count == 0) {
            part.enter = running;
            if (part.count == 0) {
                part.leave = running;
            }
            // Skips both what lies before the window and what was already added: with start 3,
            // seen 10 and size 12, only entries 10 and 11 are added.
            const std::size_t first = std::max(start, std::min(run.seen[s], size));
            if (first < size) {
                part.leave = bucket->addAmounts(part.leave, first, size);
                part.count += static_cast<std::uint32_t>(size - first);
            }
        } else {
            part.enter = running;
            part.leave = bucket ? bucket->addAmounts(running, start, size) : running;
            part.count = static_cast<std::uint32_t>(size - start);
        }
        run.seen[s] = std::max(run.seen[s], size);
        running = part.leave;
    }
    run.total = running;
    return running;
}

float RunningMatchSums::sum(const Query& query, const AtomicList& records, const AtomicActionIndex& index) {
    if (generation_ != index.generation()) {
        runs_.clear();
        generation_ = index.generation();
    }
    // Done before try_emplace, so the sweep cannot erase the run this call is about to use.
    forget();
    const std::size_t sources = query.sources.size();
    const std::size_t withs = query.withs.size();
    const std::size_t froms = query.froms.size();
    auto [it, added] = runs_.try_emplace(query.key);
    Running& run = it->second;
    run.lastUse = ++uses_;
    if (added) {
        run.seen.assign(sources, 0);
        run.parts.assign(sources * withs * froms, Part{});
    }

    if (plain(query)) {
        return plainSum(query, run);
    }

    // What each source took in since the last reading, in the window and the zone.
    fresh_.clear();
    freshFrom_.assign(sources + 1, 0);
    for (std::size_t s = 0; s < sources; ++s) {
        freshFrom_[s] = fresh_.size();
        const AtomicActionIndex::Bucket* bucket = query.sources[s];
        if (!bucket || bucket->entries.size() == run.seen[s]) {
            continue;
        }
        bucket->forEachFrom(query.fromTicks, run.seen[s], [&](const AtomicActionIndex::Entry& entry) {
            if (!query.zone || query.zone->Contains(entry.x, entry.z)) {
                fresh_.push_back({entry.position, entry.amount});
            }
        });
        run.seen[s] = bucket->entries.size();
    }
    freshFrom_[sources] = fresh_.size();
    if (fresh_.empty() && !added) {
        return run.total;
    }

    float running = 0;
    // Advances with the innermost loop, so p equals (from * withs + with) * sources + s. With 2
    // withs and 2 sources, from 1, with 0 and source 1 give part 5.
    std::size_t p = 0;
    for (std::size_t from = 0; from < froms; ++from) {
        for (std::size_t with = 0; with < withs; ++with) {
            // Without a with or a from every record of the window counts: the records are not reached.
            const bool open = !query.withs[with] && !query.froms[from];
            for (std::size_t s = 0; s < sources; ++s, ++p) {
                Part& part = run.parts[p];
                // Say source A sums to 5 and B to 3, so B enters at 5 and leaves at 8. A new 2 in
                // A makes A leave at 7; B's stored 5 no longer matches, and its 3 is added again
                // to give 10.
                if (sameBits(part.enter, running) || part.count == 0) {
                    // Only the new records are added, after the old ones, as the listing has them.
                    part.enter = running;
                    if (part.count == 0) {
                        part.leave = running;
                    }
                    for (std::size_t f = freshFrom_[s]; f < freshFrom_[s + 1]; ++f) {
                        if (open || passes(query, records, index, fresh_[f].position, with, from)) {
                            part.leave += fresh_[f].amount;
                            ++part.count;
                        }
                    }
                } else {
                    // An earlier part took in records: this one is added again from its new start.
                    part.enter = running;
                    part.leave = running;
                    part.count = 0;
                    // Reads from entry 0, which takes in the bucket's fresh entries too, so fresh_
                    // must not be added here as well.
                    query.sources[s]->forEachFrom(
                        query.fromTicks, 0, [&](const AtomicActionIndex::Entry& entry) {
                            if ((!query.zone || query.zone->Contains(entry.x, entry.z)) &&
                                (open || passes(query, records, index, entry.position, with, from))) {
                                part.leave += entry.amount;
                                ++part.count;
                            }
                        });
                }
                running = part.leave;
            }
        }
    }
    run.total = running;
    return running;
}

}  // namespace Veldrin::Incendent
