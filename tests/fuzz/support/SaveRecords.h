#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "game/persistence/BalanceDataCollection.h"
#include "game/persistence/PetResurrectionTimersCollection.h"
#include "game/persistence/PetsData.h"
#include "game/persistence/SaveBuildings.h"
#include "game/persistence/SaveChest.h"
#include "game/persistence/SaveDespawnedResources.h"
#include "game/persistence/SaveItems.h"
#include "game/persistence/SavePlayerPosition.h"
#include "game/persistence/SavePlayerStatistic.h"
#include "game/persistence/SavePurchases.h"
#include "game/persistence/SaveStats.h"
#include "game/persistence/SaveTemp.h"
#include "game/persistence/SaveTutorial.h"
#include "game/persistence/SaveUserData.h"
#include "game/services/CurrentUserNews.h"
#include "platform/xml/XmlSerializer.h"

namespace fuzz {

// Every record the game saves as a file of its own, in a fixed order: a seed's selector byte picks one
// by its index, so the order only ever grows at the end.
using SaveRecordTypes =
    std::tuple<Veldrin::Save::BalanceDataCollection, Veldrin::Save::PetResurrectionTimersCollection,
               Veldrin::Save::PetsData, Veldrin::Save::SaveBuildings, Veldrin::Save::SaveChest,
               Veldrin::Save::SaveDespawnedResources, Veldrin::Save::SaveItems,
               Veldrin::Save::SavePlayerPosition, SavePlayerStatistic, Veldrin::Save::SavePurchases,
               Veldrin::Save::SaveStats, Veldrin::Save::SaveTemp, Veldrin::Save::SaveTutorial,
               Veldrin::Save::SaveUserData, CurrentUserNews>;

inline constexpr std::size_t kSaveRecordCount = std::tuple_size_v<SaveRecordTypes>;

// Calls fn.template operator()<T>() for the record type at `index` (modulo the count).
template <class Fn, std::size_t... I>
void withRecordAt(std::size_t index, Fn&& fn, std::index_sequence<I...>) {
    index %= kSaveRecordCount;
    ((index == I ? (fn.template operator()<std::tuple_element_t<I, SaveRecordTypes>>(), 0) : 0), ...);
}

template <class Fn>
void withRecordType(std::size_t index, Fn&& fn) {
    withRecordAt(index, std::forward<Fn>(fn), std::make_index_sequence<kSaveRecordCount>{});
}

// The record's path relative to the data folder ("data/chests").
template <class T>
std::string recordPath() {
    if constexpr (requires { T::Path(); }) {
        return T::Path();
    } else {
        return T::kPath;
    }
}

// The first line where two documents differ, as it reads in each.
inline void printFirstDifference(std::string_view a, std::string_view b) {
    int line = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && a[i] == b[i]; ++i) {
        if (a[i] == '\n') {
            ++line;
            start = i + 1;
        }
    }
    auto lineAt = [start](std::string_view text) {
        return text.substr(start, text.find('\n', start) - start);
    };
    const std::string_view la = lineAt(a), lb = lineAt(b);
    std::fprintf(stderr, "line %d, written first:  %.*s\nline %d, written again: %.*s\n", line,
                 static_cast<int>(la.size()), la.data(), line, static_cast<int>(lb.size()), lb.data());
}

// What a record that read once must do: write, read back and write again to the same text. A
// difference means a value that does not survive a save and a load.
template <class T>
void checkRoundTrip(const T& record) {
    const std::string first = plat::XmlSerializer::write(record, T::xmlType);
    T again{};
    std::string error;
    if (!plat::XmlSerializer::read(first, T::xmlType, again, error)) {
        std::fprintf(stderr, "a written record does not read back: %s\n%s\n", error.c_str(), first.c_str());
        std::abort();
    }
    const std::string second = plat::XmlSerializer::write(again, T::xmlType);
    if (first != second) {
        std::fprintf(stderr, "a %s record changed over a write and a read\n", T::xmlType);
        printFirstDifference(first, second);
        std::abort();
    }
}

}  // namespace fuzz
