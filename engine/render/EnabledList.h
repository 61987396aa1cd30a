#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace eng {

// The render system's list of one kind of enabled thing, in the order they were enabled. Adding and
// removing take constant time: a removal leaves a gap that the next read closes, so that loading or
// clearing a region of thousands of objects costs what the objects cost, not their square.
template <class T>
class EnabledList {
public:
    void add(T& item) {
        if (slots_.try_emplace(&item, items_.size()).second) {
            items_.push_back(&item);
        }
    }
    void remove(T& item) {
        auto slot = slots_.find(&item);
        if (slot == slots_.end()) {
            return;
        }
        items_[slot->second] = nullptr;
        slots_.erase(slot);
        ++gaps_;
    }
    bool contains(const T& item) const { return slots_.count(&item) != 0; }
    // Without gaps, in the order they were enabled.
    const std::vector<T*>& items() const {
        if (gaps_ != 0) {
            close();
        }
        return items_;
    }

private:
    void close() const {
        std::erase(items_, nullptr);
        for (std::size_t i = 0; i < items_.size(); ++i) {
            slots_[items_[i]] = i;
        }
        gaps_ = 0;
    }

    // Mutable: closing the gaps changes no item or order.
    mutable std::vector<T*> items_;
    mutable std::unordered_map<const T*, std::size_t> slots_;
    mutable std::size_t gaps_ = 0;
};

}  // namespace eng
