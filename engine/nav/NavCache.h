#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/nav/NavBuild.h"

namespace eng {

// The bytes of a cached navigation mesh: a header (magic, format version, the key of its source, a
// checksum of the rest), the tile layout, then each tile as Detour reads it.
constexpr std::uint32_t kNavCacheVersion = 1;

std::string encodeNavCache(const NavMeshData& mesh, std::uint64_t sourceHash);

// Reads bytes written by encodeNavCache for the source `sourceHash`. Every count, offset and value
// Detour would trust is checked first, so hostile bytes are refused, never handed on. False, with
// the reason in `why`, for another version, another source, a damaged or truncated file.
bool decodeNavCache(std::string_view bytes, std::uint64_t sourceHash, NavMeshData& out, std::string& why);

// Checks one tile against the layout it is to join (its place, its sizes, every index it holds).
bool validateNavTile(const NavTileData& tile, const NavMeshLayout& layout, std::string& why);

// The checksum the header keeps; the fuzz target seals its mutations with it to reach the tiles.
std::uint64_t navCacheChecksum(std::string_view payload);
constexpr std::size_t kNavCacheHeaderSize = 32;

}  // namespace eng
