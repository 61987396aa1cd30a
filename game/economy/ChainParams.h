#pragma once

#include <string>

#include "platform/text/DateTime.h"
#include "platform/xml/XmlSerializer.h"

namespace Veldrin::Interface::Game::Offer {

// An offer that starts a while after another one was bought.
struct ChainParams {
    // The offer whose purchase starts this one; empty: not chained.
    std::string ChainName;
    // The wait after that purchase, drawn between the two (exactly TimeMin when TimeMax is 0).
    float TimeMin = 0;
    float TimeMax = 0;
    // State: when the chained offer may start.
    plat::DateTime CurrentChainTime;

    static constexpr const char* xmlType = "chains";
    static void xml(plat::XmlMap<ChainParams>& m) {
        m.attribute("chain", &ChainParams::ChainName)
            .attribute("time_min", &ChainParams::TimeMin)
            .attribute("time_max", &ChainParams::TimeMax)
            .attribute("current_chain_time", &ChainParams::CurrentChainTime);
    }
};

}  // namespace Veldrin::Interface::Game::Offer
