#pragma once

#include <string>

#include "game/core/OptionTabs.h"

// The HUD's ways into the in-game menu.

// Opens the in-game menu on `tab`; false, with a log line, while the menu's scene is not loaded.
bool OpenMenuTab(OptionTabs tab);
// The shop's page view after a HUD button opened it: its shown page, `place`, and the type its gold
// page shows.
void ReportShopPageView(const std::string& place);
