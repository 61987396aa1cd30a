#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/economy/Sale.h"
#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Sales {

// The player's sale state, one per world type and shared by its save slots: the running sale (kept
// whole, so that it keeps its terms when the definitions change), or the down time until the next.
class CurrentUserSale {
public:
    std::shared_ptr<Sale> ActiveSale;
    // Seconds from CurrentDownTimeStart.
    float CurrentDownTime = 0;
    plat::DateTime CurrentDownTimeStart;

    static constexpr const char* xmlType = "current_user_sales";
    static void xml(plat::XmlMap<CurrentUserSale>& m) {
        m.attribute("current_down_time", &CurrentUserSale::CurrentDownTime)
            .attribute("current_down_time_start", &CurrentUserSale::CurrentDownTimeStart)
            .element("active_sale", &CurrentUserSale::ActiveSale);
    }

    // data{P}/currentSales, enciphered.
    static std::string Path();
    // The current copy, else the Old one; when neither reads, a fresh state (no sale, a down time
    // that ended long ago) is written to the current file and read.
    static std::shared_ptr<CurrentUserSale> LoadFromPersistentData();
    static void NewTestCollections(const std::filesystem::path& path);
    static void SaveCurrentUserSales(const CurrentUserSale& state);
    // data/currentSales.xml and its Old copy; nothing in the game calls it.
    static void DeleteCurrentSales();
};

}  // namespace Veldrin::Interface::Game::Sales
