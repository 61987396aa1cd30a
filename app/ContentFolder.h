#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Picks the folder the game loads its content from, before anything is loaded: ISLAND_CONTENT_DIR when
// set; else an installed copy beside the executable (<its folder>/../share/island/content) when it
// holds the scenes document; else the source folder the build was made from. Returns the folder, or nothing
// with `error` naming it when it does not exist or lacks data/scenes.xml: a game without its content cannot
// start.
std::optional<std::filesystem::path> chooseContentFolder(std::string& error);
