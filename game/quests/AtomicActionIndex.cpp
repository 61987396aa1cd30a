#include "game/quests/AtomicActionIndex.h"

#include <algorithm>
#include <atomic>

#include "game/quests/ActionEntityWhatCurrency.h"
#include "game/quests/ActionEntityWhatItem.h"

namespace Veldrin::Incendent {

std::string AtomicActionIndex::nameKey(std::string_view kind, std::string_view whatName) {
    std::string key;
    key.reserve(kind.size() + 1 + whatName.size());
    key.append(kind).push_back('\0');
    key.append(whatName);
    return key;
}

std::string AtomicActionIndex::categoryKey(std::string_view kind, std::string_view whatKind, int subtype) {
    std::string key = nameKey(kind, whatKind);
    key.push_back('\0');
    key.append(std::to_string(subtype));
    return key;
}

std::uint64_t AtomicActionIndex::nextGeneration() {
    static std::atomic<std::uint64_t> builds{0};
    return ++builds;
}

void AtomicActionIndex::update(const AtomicList& records) {
    const bool appended = records.size() >= count_ &&
                          (count_ == 0 || (records.front() == first_ && records[count_ - 1] == last_));
    if (!appended) {
        rebuild(records);
        return;
    }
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
    names_.clear();
    categories_.clear();
    generation_ = nextGeneration();
    count_ = 0;
    first_.reset();
    last_.reset();
    update(records);
}

void AtomicActionIndex::add(const AtomicAction& record, std::uint32_t position) {
    const ActionEntityWhat* what = record.what();
    const Entry entry{record.Time.ticks(), record.Position.X, record.Position.Z, what ? what->Amount : 0.0f,
                      position};
    auto push = [&](Bucket& bucket) {
        if (!bucket.entries.empty() && bucket.entries.back().ticks > entry.ticks) {
            bucket.ordered = false;
        }
        bucket.entries.push_back(entry);
    };
    push(kinds_[record.kind()]);
    if (!what) {
        return;
    }
    push(names_[nameKey(record.kind(), what->Name)]);
    if (const auto* item = dynamic_cast<const ActionEntityWhatItem*>(what)) {
        push(categories_[categoryKey(record.kind(), ActionEntityWhatItem::xmlType,
                                     static_cast<int>(item->Subtype))]);
    } else if (const auto* currency = dynamic_cast<const ActionEntityWhatCurrency*>(what)) {
        push(categories_[categoryKey(record.kind(), ActionEntityWhatCurrency::xmlType,
                                     static_cast<int>(currency->Subtype))]);
    }
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byKind(std::string_view kind) const {
    auto it = kinds_.find(std::string(kind));
    return it == kinds_.end() ? nullptr : &it->second;
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byCategory(std::string_view kind,
                                                               std::string_view whatKind, int subtype) const {
    auto it = categories_.find(categoryKey(kind, whatKind, subtype));
    return it == categories_.end() ? nullptr : &it->second;
}

const AtomicActionIndex::Bucket* AtomicActionIndex::byName(std::string_view kind,
                                                           std::string_view whatName) const {
    auto it = names_.find(nameKey(kind, whatName));
    return it == names_.end() ? nullptr : &it->second;
}

}  // namespace Veldrin::Incendent
