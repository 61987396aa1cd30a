// The navigation mesh cache over arbitrary bytes. With the selector's low bit clear it is read as the
// game reads it, checksum in force; with it set the header is sealed first (its checksum and key made
// to match the rest), so mutations reach the tile checks and Detour's queries behind them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/nav/NavCache.h"
#include "engine/nav/NavWorld.h"
#include "tests/fuzz/support/FuzzEngine.h"

namespace {

constexpr std::size_t kKeyAt = 16;
constexpr std::size_t kChecksumAt = 24;

std::uint64_t keyOf(const std::string& bytes) {
    std::uint64_t key = 0;
    if (bytes.size() >= kKeyAt + sizeof(key)) {
        std::memcpy(&key, bytes.data() + kKeyAt, sizeof(key));
    }
    return key;
}

void seal(std::string& bytes) {
    if (bytes.size() < eng::kNavCacheHeaderSize) {
        return;
    }
    const std::uint64_t sum = eng::navCacheChecksum(std::string_view(bytes).substr(eng::kNavCacheHeaderSize));
    std::memcpy(bytes.data() + kChecksumAt, &sum, sizeof(sum));
}

// Queries from corners and middle of the mesh's layout.
void ask(const eng::NavMeshInstance& mesh) {
    const eng::NavMeshLayout& l = mesh.data().layout;
    const eng::Vector3 origin{l.origin[0], l.origin[1], l.origin[2]};
    const eng::Vector3 far = origin + eng::Vector3{l.tilesX * l.tileWorldSize, 0, l.tilesZ * l.tileWorldSize};
    const eng::Vector3 middle = eng::Vector3::lerp(origin, far, 0.5f);
    const eng::Vector3 wide{l.tileWorldSize, 50, l.tileWorldSize};
    for (eng::Vector3 p : {origin, far, middle}) {
        mesh.sample(p, 10, eng::NavMesh::AllAreas);
        if (auto spot = mesh.nearest(p, wide, eng::NavMesh::AllAreas)) {
            std::vector<eng::Vector3> corners;
            mesh.path(*spot, far, eng::NavMesh::AllAreas, corners);
            mesh.path(*spot, origin, 1, corners);
            mesh.moveAlong(*spot, middle, eng::NavMesh::AllAreas);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool sealed = (fuzz::takeSelector(data, size) & 1) != 0;
    std::string bytes(fuzz::text(data, size));
    if (sealed) {
        seal(bytes);
    }
    eng::NavMeshData mesh;
    std::string why;
    if (!eng::decodeNavCache(bytes, keyOf(bytes), mesh, why)) {
        return 0;
    }
    eng::NavMeshInstance instance;
    if (instance.load(std::move(mesh), why)) {
        ask(instance);
    }
    return 0;
}
