/*
 * Sorts a log's records into buckets so that lookups need not walk the log. An update compares the
 * list with the first and last records it indexed, then either adds the new tail or rebuilds
 * everything. Each added record becomes one small entry that is copied into its kind's bucket and,
 * when it is about something, into a name bucket and perhaps a category bucket. Lookups turn
 * strings into the same numbers and never index anything themselves, so the update must come
 * before them.
 */
#include "game/quests/AtomicActionIndex.h"

#include <atomic>
#include <cmath>

#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatItem.h"

namespace Veldrin::Incendent {

std::uint64_t AtomicActionIndex::nextGeneration() {
    static std::atomic<std::uint64_t> builds{0};
    return ++builds;
}

// Needs last to be no greater than the number of entries. With amounts 2, 3, 5 the sums are 0, 2,
// 5, 10, so start 4 over entries 1 to 3 gives 4 + (10 - 2) = 12.
float AtomicActionIndex::Bucket::addAmounts(float start, std::size_t first, std::size_t last) const {
    if (first >= last) {
        return start;
    }
    if (whole && std::floor(start) == start && start >= 0) {
        const std::int64_t added = wholeSums[last] - wholeSums[first];
        // Past 2^24 a float can't hold every whole number, so the loop below must round addition
        // by addition.
        if (static_cast<std::int64_t>(start) + added <= kExact) {
            return static_cast<float>(static_cast<std::int64_t>(start) + added);
        }
    }
    for (std::size_t i = first; i < last; ++i) {
        start += entries[i].amount;
    }
    return start;
}

// The subtype fills the low 32 bits, bit 32 marks currency and the kind starts at bit 33. Kind 2,
// currency, subtype 5 gives 0x500000005. The unsigned cast keeps a negative subtype from spilling
// into the upper bits.
std::uint64_t AtomicActionIndex::categoryKey(std::uint32_t kind, bool currency, int subtype) {
    return (std::uint64_t{kind} << 33) | (std::uint64_t{currency} << 32) | static_cast<std::uint32_t>(subtype);
}

void AtomicActionIndex::update(const AtomicList& records) {
    // The size test comes first, so an emptied list is never asked for its front. A count of zero
    // accepts any list, which ends the recursion from rebuild.
    const bool appended = records.size() >= count_ &&
                          (count_ == 0 || (records.front() == first_ && records[count_ - 1] == last_));
    if (!appended) {
        rebuild(records);
        return;
    }
    // Must precede add, which writes tags by position. A null record keeps its empty tags, so
    // positions still match the log.
    tags_.resize(records.size());
    for (std::size_t i = count_; i < records.size(); ++i) {
        if (records[i]) {
            add(*records[i], static_cast<std::uint32_t>(i));
        }
    }
    count_ = records.size();
    if (count_ > 0) {
        first_ = records.front();
        last_ = records.back();
    }
}

void AtomicActionIndex::rebuild(const AtomicList& records) {
    kinds_.clear();
    // Would otherwise point into the emptied kinds.
    lastKind_ = kUnknown;
    names_.clear();
    types_.clear();
    byName_.clear();
    categories_.clear();
    tags_.clear();
    generation_ = nextGeneration();
    count_ = 0;
    first_.reset();
    last_.reset();
    update(records);
}

std::uint32_t AtomicActionIndex::kindOf(const char* kind) {
    // A log holds runs of one kind, and each kind names itself with one string: most records are
    // placed by comparing a pointer.
    if (lastKind_ != kUnknown && kinds_[lastKind_].spelling == kind) {
        return lastKind_;
    }
    for (std::uint32_t k = 0; k < kinds_.size(); ++k) {
        if (kinds_[k].spelling == kind || kinds_[k].name == kind) {
            // Remembering the new pointer lets the next record of this kind take the short path
            // above.
            kinds_[k].spelling = kind;
            return lastKind_ = k;
        }
    }
    kinds_.push_back({kind, kind, {}});
    return lastKind_ = static_cast<std::uint32_t>(kinds_.size() - 1);
}

std::uint32_t AtomicActionIndex::findKind(std::string_view kind) const {
    for (std::uint32_t k = 0; k < kinds_.size(); ++k) {
        if (kinds_[k].name == kind) {
            return k;
        }
    }
    return kUnknown;
}

std::uint32_t AtomicActionIndex::intern(std::string_view name) {
    auto it = names_.find(name);
    if (it != names_.end()) {
        return it->second;
    }
    // Numbers start at 1 because 0 in the tags means none.
    const auto id = static_cast<std::uint32_t>(names_.size() + 1);
    names_.emplace(std::string(name), id);
    return id;
}

std::uint32_t AtomicActionIndex::internType(const std::type_info& type) {
    for (std::size_t t = 0; t < types_.size(); ++t) {
        // Compared by value, since one type may have several type_info objects.
        if (*types_[t] == type) {
            return static_cast<std::uint32_t>(t + 1);
        }
    }
    types_.push_back(&type);
    return static_cast<std::uint32_t>(types_.size());
}

std::uint32_t AtomicActionIndex::nameId(std::string_view name) const {
    auto it = names_.find(name);
    // Not 0, which would match records that have no such name.
    return it == names_.end() ? kUnknown : it->second;
}

std::uint32_t AtomicActionIndex::typeId(const std::type_info& type) const {
    for (std::size_t t = 0; t < types_.size(); ++t) {
        if (*types_[t] == type) {
            return static_cast<std::uint32_t>(t + 1);
        }
    }
    return kUnknown;
}

void AtomicActionIndex::add(const AtomicAction& record, std::uint32_t position) {
    const ActionEntityWhat* what = record.what();
    const Entry entry{record.Time.ticks(), record.Position.X, record.Position.Z, what ? what->Amount : 0.0f,
                      position};
    const bool wholeAmount = std::floor(entry.amount) == entry.amount && entry.amount >= 0 &&
                             entry.amount <= static_cast<float>(Bucket::kExact);
    auto push = [&](Bucket& bucket) {
        // Equal times keep the order; times 10, 20, 15 clear the flag until a rebuild.
        if (!bucket.entries.empty() && bucket.entries.back().ticks > entry.ticks) {
            bucket.ordered = false;
        }
        bucket.entries.push_back(entry);
        if (bucket.whole && wholeAmount) {
            if (bucket.wholeSums.empty()) {
                // The leading 0 keeps the sums one longer than the entries.
                bucket.wholeSums.push_back(0);
            }
            bucket.wholeSums.push_back(bucket.wholeSums.back() + static_cast<std::int64_t>(entry.amount));
        } else if (bucket.whole) {
            // One fractional, negative or oversized amount ends whole sums for this bucket;
            // addAmounts checks the flag before reading them.
            bucket.whole = false;
            bucket.wholeSums = {};
        }
    };
    const std::uint32_t kind = kindOf(record.kind());
    push(kinds_[kind].bucket);

    Tags& tags = tags_[position];
    if (const ActionEntityWhereWith* with = record.with()) {
        tags.withName = intern(with->Name);
    }
    if (const ActionEntityWhereFrom* from = record.from()) {
        tags.fromName = intern(from->Name);
        tags.fromType = internType(typeid(*from));
    }
    if (!what) {
        return;
    }
    push(byName_[(std::uint64_t{kind} << 32) | intern(what->Name)]);
    const std::type_info& whatType = typeid(*what);
    // The exact type is compared, which makes the static cast valid; other types get no category
    // bucket.
    if (whatType == typeid(ActionEntityWhatItem)) {
        push(categories_[categoryKey(kind, false,
                                     static_cast<int>(static_cast<const ActionEntityWhatItem*>(what)->Subtype))]);
    } else if (whatType == typeid(ActionEntityWhatCurrency)) {
        push(categories_[categoryKey(
            kind, true, static_cast<int>(static_cast<const ActionEntityWhatCurrency*>(what)->Subtype))]);
    }
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byKind(std::string_view kind) const {
    const std::uint32_t k = findKind(kind);
    return k == kUnknown ? nullptr : &kinds_[k].bucket;
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byCategory(std::string_view kind,
                                                               std::string_view whatKind, int subtype) const {
    const std::uint32_t k = findKind(kind);
    const bool currency = whatKind == ActionEntityWhatCurrency::xmlType;
    // Without this test an unknown sort would be looked up as an item.
    if (k == kUnknown || (!currency && whatKind != ActionEntityWhatItem::xmlType)) {
        return nullptr;
    }
    auto it = categories_.find(categoryKey(k, currency, subtype));
    return it == categories_.end() ? nullptr : &it->second;
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byName(std::string_view kind,
                                                           std::string_view whatName) const {
    const std::uint32_t k = findKind(kind);
    const std::uint32_t name = nameId(whatName);
    if (k == kUnknown || name == kUnknown) {
        return nullptr;
    }
    // Tools and sources share the name numbers, so a known name may still have no bucket here.
    auto it = byName_.find((std::uint64_t{k} << 32) | name);
    return it == byName_.end() ? nullptr : &it->second;
}

}  // namespace Veldrin::Incendent
